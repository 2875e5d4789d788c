#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A Windows-style private profile (INI) file with the semantics its callers rely on: sections
// and keys found without regard to case, existing keys updated in place, new keys appended to
// their section in the order they are written, a missing section appended at the end of the file,
// values seen only up to 254 characters. Text is UTF-8; CR LF, LF and CR alone all end a line.
// Every line that is not written through setValue is saved exactly as it was read, bytes and
// line end alike, so sections and keys of others (even in another encoding) survive a save;
// lines that are written or added end with CR LF.
class ProfileFile {
  public:
    explicit ProfileFile(QString path);

    // Reads the file. A missing file reads as empty and answers false, as does one that cannot
    // be read; the object can then still be filled and saved.
    bool load();
    // After load(): something is at the path but could not be read (no regular file, no
    // permission); saving would destroy it. loadError() says why.
    bool isUnreadable() const { return m_unreadable; }
    const QString& loadError() const { return m_loadError; }
    // After load(): the file holds no byte at all.
    bool isEmptyFile() const { return m_byteOrderMark.isEmpty() && m_lines.isEmpty(); }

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
    struct Line {
        QString text;      // decoded, for finding sections and keys
        QByteArray bytes;  // as read, without the line end
        QByteArray end;    // "\r\n", "\n", "\r", or empty on a last line without one
    };
    QStringList texts() const;
    void setLine(qsizetype index, const QString& text);
    void insertLine(qsizetype index, const QString& text);

    QString m_path;
    QByteArray m_byteOrderMark;
    QList<Line> m_lines;
    bool m_unreadable = false;
    QString m_loadError;
};
