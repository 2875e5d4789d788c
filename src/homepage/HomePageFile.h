#pragma once

#include <QByteArray>
#include <QString>

// HomePage.txt: the address the user saved, as UTF-8 text without a line end. Created empty
// whenever it is read or written and missing.
//
// Only a regular file is ever read or replaced: a symbolic link, a folder or a pipe at the path
// is left exactly as it is. A link is not written through either: where it points is not ours to
// judge, and checking the target first and writing it afterwards leaves a gap in which the link
// can be turned elsewhere. The user who put it there can put a file there instead.
class HomePageFile {
  public:
    explicit HomePageFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The saved address (see addressFromText); empty when the file is empty, new or cannot be
    // read, and in the last case *error, when given, says why.
    QString GetHomeUrlFromFile(QString* error = nullptr) const;
    // Replaces the whole file by sHomeURL, atomically; false when it could not be written or
    // something other than a regular file is at the path, with the reason in *error when given.
    bool WriteHomeUrlToFile(const QString& sHomeURL, QString* error = nullptr) const;

    // Lines are read from the start for as long as the next character is neither a line end
    // (CR, LF or CR LF) nor the end; the last line read is the address. So an empty first line
    // gives the empty text, and a first line followed by an empty one gives the first line.
    static QString addressFromText(const QByteArray& text);

  private:
    // Creates the file empty when nothing is at its path; false when that failed.
    bool createWhenMissing() const;

    QString m_path;
};
