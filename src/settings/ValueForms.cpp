#include "settings/ValueForms.h"

#include <QLocale>

namespace ValueForms {

std::optional<int> checkBoxState(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+'))
        ++end;
    const qsizetype digitsStart = end;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    if (end == digitsStart)
        return 0;
    bool ok = false;
    const long long number = trimmed.left(end).toLongLong(&ok);
    if (!ok || number < 0 || number > 2)
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<bool> boolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return number != 0.0;
}

}  // namespace ValueForms
