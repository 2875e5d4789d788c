#pragma once

#include <QString>
#include <QStringList>

// A Windows-style private profile (INI) file with the semantics its callers rely on: sections
// and keys found without regard to case, existing keys updated in place, new keys appended to
// their section in the order they are written, a missing section appended at the end of the file,
// values seen only up to 254 characters. Lines the reader does not understand are kept as they are.
// Text is UTF-8; lines are written with CR LF, and both CR LF and LF are read.
class ProfileFile {
  public:
    explicit ProfileFile(QString path);

    // Reads the file. A missing file reads as empty and answers false, as does one that cannot
    // be read; the object can then still be filled and saved.
    bool load();

    // The value of key in section with surrounding blanks removed, cut to 254 characters
    // (never splitting a character); empty when the section or key is missing.
    QString value(const QString& section, const QString& key) const;
    // Sets a value in memory; save() writes it.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Replaces the file atomically with the current content; false when that failed, in which
    // case the old file is left whole.
    bool save(QString* error = nullptr) const;

    const QString& path() const { return m_path; }

    // One-shot helpers in the manner of GetPrivateProfileString / WritePrivateProfileString.
    static QString read(const QString& path, const QString& section, const QString& key);
    static bool write(const QString& path, const QString& section, const QString& key,
                      const QString& value);

    static constexpr int kValueRoom = 254;

  private:
    QString m_path;
    QStringList m_lines;
};
