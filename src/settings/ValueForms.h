#pragma once

#include <optional>

#include <QString>

// How pm.ini writes check boxes ("0", "1", "2") and options ("True", "False"), and how it reads
// them back.
namespace ValueForms {

inline const QString kInvalidPropertyValue = QStringLiteral("Invalid property value");
inline const QString kTypeMismatch = QStringLiteral("Type mismatch");

// The leading decimal number of the text (empty or non-numeric text counts as 0); nothing when
// that number is not a check box state (0 unticked, 1 ticked, 2 greyed).
std::optional<int> checkBoxState(const QString& text);

// "True" or "False" without regard to case, or a number (true when not zero); nothing for any
// other text, the empty text included.
std::optional<bool> boolean(const QString& text);

inline QString booleanText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace ValueForms
