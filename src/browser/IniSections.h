#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The sections of a freedesktop or Mozilla INI file (profiles.ini, installs.ini, mimeapps.list),
// read only: each section's name as written and its keys, without regard to case, to values
// with surrounding blanks removed. Comment lines and lines outside a section are skipped.
struct IniSection {
    QString name;
    QHash<QString, QString> values;  // keys in lower case

    QString value(const QString& key) const { return values.value(key.toLower()); }
};

namespace IniSections {

QList<IniSection> parse(const QByteArray& text);

}  // namespace IniSections
