#include "registry/RegistryValueFormat.h"

#include <QStringList>
#include <cmath>
#include <limits>

using namespace Registry;

namespace RegistryValueFormat {

namespace {

// The bytes before one terminating zero; data without one are taken whole, so that a
// character is never cut.
QString terminatedText(const QByteArray& data) {
    return QString::fromUtf8(data.endsWith('\0') ? data.chopped(1) : data);
}

QString beforeFirstNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// The texts of REG_MULTI_SZ data, still separated by NUL characters: the data without the
// final zeros (at most two).
QString multiText(const QByteArray& data) {
    QByteArray texts = data;
    for (int i = 0; i < 2 && texts.endsWith('\0'); ++i)
        texts.chop(1);
    return QString::fromUtf8(texts);
}

qint32 dwordOf(const QByteArray& data) {
    quint32 number = 0;
    for (int i = 0; i < 4 && i < data.size(); ++i)
        number |= quint32(quint8(data[i])) << (8 * i);
    return qint32(number);
}

std::optional<QString> variable(const QString& name, const QProcessEnvironment& environment) {
    if (name.isEmpty())
        return std::nullopt;
    if (environment.contains(name))
        return environment.value(name);
    // Windows programs write %windir% and %SystemRoot% in any case.
    const QStringList names = environment.keys();
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return environment.value(candidate);
    }
    return std::nullopt;
}

}  // namespace

QVariant forReading(const RegistryValue& value, const QVariant& fallback,
                    const QProcessEnvironment& environment) {
    switch (value.type) {
        case REG_SZ:
            return value.data.isEmpty() ? fallback : QVariant(terminatedText(value.data));
        case REG_EXPAND_SZ:
            return value.data.isEmpty()
                       ? fallback
                       : QVariant(expandEnvironment(beforeFirstNul(terminatedText(value.data)),
                                                    environment));
        case REG_BINARY:
            return value.data;
        case REG_DWORD:
            return dwordOf(value.data);
        case REG_MULTI_SZ: {
            const QString texts = multiText(value.data);
            // An empty first text means no texts at all.
            return texts.isEmpty() || texts.front() == QChar(0) ? fallback : QVariant(texts);
        }
        default:
            return fallback;
    }
}

QVariant forListing(const RegistryValue& value, const QProcessEnvironment& environment) {
    switch (value.type) {
        case REG_SZ:
            return terminatedText(value.data);
        case REG_EXPAND_SZ:
            return beforeFirstNul(
                expandEnvironment(beforeFirstNul(terminatedText(value.data)), environment));
        case REG_BINARY:
            return QString::fromLatin1(value.data.toHex(' ').toUpper());
        case REG_DWORD:
            return dwordOf(value.data);
        case REG_MULTI_SZ:
            return multiText(value.data).replace(QChar(0), QLatin1Char(','));
        default:
            return QString();
    }
}

std::optional<QByteArray> toData(const QVariant& value, quint32 type) {
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ:
            return textData(value.toString());
        case REG_BINARY:
            return value.toByteArray();
        case REG_DWORD:
            if (const std::optional<qint32> number = toInt32(value))
                return dwordData(quint32(*number));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<qint32> toInt32(const QVariant& value) {
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray
            ? value.toString().toDouble(&ok)
            : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(rounded);
}

QString expandEnvironment(const QString& text, const QProcessEnvironment& environment) {
    QString expanded;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('%'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) {
            expanded += text.mid(from);
            break;
        }
        expanded += text.mid(from, open - from);
        const std::optional<QString> found =
            variable(text.mid(open + 1, close - open - 1), environment);
        expanded += found ? *found : text.mid(open, close - open + 1);
        from = close + 1;
    }
    return expanded;
}

}  // namespace RegistryValueFormat
