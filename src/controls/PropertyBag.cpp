#include "controls/PropertyBag.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

QString folded(const QString& name) {
    return name.toCaseFolded();
}

bool isPicture(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QPixmap || type == QMetaType::QIcon || type == QMetaType::QImage;
}

// No value at all and an empty picture both mean "no picture".
bool isNoPicture(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QPixmap:
            return value.value<QPixmap>().isNull();
        case QMetaType::QIcon:
            return value.value<QIcon>().isNull();
        case QMetaType::QImage:
            return value.value<QImage>().isNull();
        default:
            return !value.isValid();
    }
}

qint64 pictureKey(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QPixmap:
            return value.value<QPixmap>().cacheKey();
        case QMetaType::QIcon:
            return value.value<QIcon>().cacheKey();
        default:
            return value.value<QImage>().cacheKey();
    }
}

}  // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const auto found = m_values.constFind(folded(name));
    return found == m_values.cend() ? defaultValue : found->value;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
    if (sameValue(value, defaultValue)) {
        m_values.remove(folded(name));
        return;
    }
    m_values.insert(folded(name), Entry{name, value});
}

bool PropertyBag::contains(const QString& name) const {
    return m_values.contains(folded(name));
}

QStringList PropertyBag::names() const {
    QStringList result;
    for (const Entry& entry : m_values) {
        result << entry.name;
    }
    return result;
}

bool PropertyBag::sameValue(const QVariant& a, const QVariant& b) {
    if (isPicture(a) || isPicture(b)) {
        if (isNoPicture(a) || isNoPicture(b)) {
            return isNoPicture(a) && isNoPicture(b);
        }
        return a.metaType() == b.metaType() && pictureKey(a) == pictureKey(b);
    }
    if (!a.isValid() || !b.isValid()) {
        return a.isValid() == b.isValid();
    }
    return a == b;
}
