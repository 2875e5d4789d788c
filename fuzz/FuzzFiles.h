#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The parsers read files the way the program does: an input is written to a file in a folder of
// the fuzzer's own, made once per process and removed when it ends. It lies in memory where it
// can (the program flushes every file it writes, which on a disk would cost most of the time).
inline QString fuzzFolder() {
    static QTemporaryDir folder((QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm")
                                     : QDir::tempPath()) +
                                QStringLiteral("/dorvane-fuzz-XXXXXX"));
    return folder.path();
}

// Writes bytes to name in the fuzzer's folder (replacing what was there); the file's path.
inline QString writeFuzzFile(const QString& name, const QByteArray& bytes) {
    const QString path = fuzzFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    return path;
}

// What a file holds now; "(none)" when it cannot be read, which no check takes for its bytes.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Ends the run with what was found to differ; libFuzzer then saves the input that showed it.
inline void check(bool condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "mismatch: %s\n", what);
        abort();
    }
}
