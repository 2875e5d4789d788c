#pragma once

#include <QByteArray>
#include <QString>

// HomePage.txt: the address the user saved, as UTF-8 text without a line end. Created empty
// whenever it is read or written and missing.
class HomePageFile {
  public:
    explicit HomePageFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The saved address (see addressFromText); empty when the file is empty, new or unreadable.
    QString GetHomeUrlFromFile() const;
    // Replaces the whole file by sHomeURL, atomically; false when it could not be written.
    bool WriteHomeUrlToFile(const QString& sHomeURL) const;

    // Lines are read from the start for as long as the next character is neither a line end
    // (CR, LF or CR LF) nor the end; the last line read is the address. So an empty first line
    // gives the empty text, and a first line followed by an empty one gives the first line.
    static QString addressFromText(const QByteArray& text);

  private:
    // Creates the file empty when nothing is at its path; false when that failed.
    bool createWhenMissing() const;

    QString m_path;
};
