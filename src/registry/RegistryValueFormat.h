#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>
#include <optional>

#include "registry/Registry.h"

// How stored registry data become the program's values, and values become stored data. Text
// data are UTF-8 ended by a zero, and REG_MULTI_SZ texts come back joined by NUL characters.
namespace RegistryValueFormat {

// A value as reading gives it: text (REG_SZ, REG_EXPAND_SZ expanded, REG_MULTI_SZ), bytes
// (REG_BINARY) or a 32-bit signed integer (REG_DWORD). Empty texts of these kinds, and other
// types, give fallback.
QVariant forReading(const RegistryValue& value, const QVariant& fallback,
                    const QProcessEnvironment& environment);

// A value as a listing shows it: text, REG_BINARY as upper-case hexadecimal pairs separated by
// blanks, REG_MULTI_SZ texts joined by ",", REG_DWORD as an integer, other types as empty text.
QVariant forListing(const RegistryValue& value, const QProcessEnvironment& environment);

// The data to store for value written as type (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_BINARY
// or REG_DWORD); none for another type or a value that is no 32-bit number for REG_DWORD.
std::optional<QByteArray> toData(const QVariant& value, quint32 type);

// A number or numeric text as a 32-bit signed integer, rounded half to even as Basic's CLng
// does ("00" and "0" give 0); none when it is not a number or out of range.
std::optional<qint32> toInt32(const QVariant& value);

// Text with each %NAME% replaced by that environment variable (found without regard to case
// when no variable has exactly that name); references to unknown names stay as written.
QString expandEnvironment(const QString& text, const QProcessEnvironment& environment);

}  // namespace RegistryValueFormat
