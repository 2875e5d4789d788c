#include "settings/PasswordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

#include "fs/AtomicFile.h"
#include "settings/PasswordScramble.h"

// Silent unless enabled; never carries the password or its hash, only what became of the file.
Q_LOGGING_CATEGORY(lcPassword, "dorvane.password", QtWarningMsg)

namespace {

// Far more than any line of either form; a bigger file is damaged.
constexpr qsizetype kMaxFileSize = 64 * 1024;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isScrambledLine(const QByteArray& line) {
    // <D><characters><blank><K2>: at least the two digits and the blank.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    return line.size() >= 3 && isDigit(line.front()) && isDigit(line.back()) &&
           line.at(line.size() - 2) == ' ';
}

// An Argon2id string with the numbers save() writes, which libsodium can parse too.
bool isHashedLine(const QByteArray& line, const HashLimits& limits) {
    if (!line.startsWith("$argon2") || line.size() >= qsizetype(crypto_pwhash_STRBYTES) ||
        line.contains('\0') || !sodiumReady())
        return false;
    const QString refusal = limits.refusal(line);
    if (!refusal.isEmpty()) {
        qCInfo(lcPassword) << "The password file's hash is refused:" << refusal;
        return false;
    }
    return crypto_pwhash_str_needs_rehash(line.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

// Reads at most limit + 1 bytes of the regular file at path, without following a symbolic
// link and without blocking on a pipe; false when it is no regular file or cannot be read.
bool readSmallFile(const QByteArray& path, qsizetype limit, QByteArray* bytes) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bytes->clear();
    while (ok && bytes->size() <= limit) {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        else if (got == 0)
            break;
        else
            bytes->append(buffer, got);
    }
    ::close(fd);
    return ok;
}

// Creates the missing folders of path (owner-only) and leaves the last one owner-only.
bool makeOwnerOnlyFolder(const QString& folder, QString* error) {
    QStringList missing;
    for (QString current = QDir::cleanPath(folder); !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& name : missing) {
        const QByteArray encoded = QFile::encodeName(name);
        if (::mkdir(encoded.constData(), 0700) == 0) {
            // The umask may have narrowed 0700 further, even below what we need to write.
            ::chmod(encoded.constData(), 0700);
        } else if (errno != EEXIST) {
            const int code = errno;
            *error = QStringLiteral("Cannot create %1: %2").arg(name, qt_error_string(code));
            return false;
        }
    }
    // The folder itself, not what a symbolic link in its place points to.
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & 07777) != 0700 && ::chmod(encoded.constData(), 0700) != 0)
        qCInfo(lcPassword) << "Cannot make the password folder owner-only:"
                           << qt_error_string(errno);
    return true;
}

}  // namespace

PasswordStore::PasswordStore(QString path, HashLimits limits)
    : m_path(std::move(path)), m_limits(limits) {}

bool PasswordStore::isPasswordStored() const {
    // Anything at the path counts, a dangling symbolic link too: it is read as damaged.
    struct stat info {};
    return ::lstat(QFile::encodeName(m_path).constData(), &info) == 0;
}

PasswordStore::StoredLine PasswordStore::read() const {
    if (!isPasswordStored())
        return {};
    QByteArray bytes;
    if (!readSmallFile(QFile::encodeName(m_path), kMaxFileSize, &bytes) ||
        bytes.size() > kMaxFileSize) {
        qCInfo(lcPassword) << "The password file cannot be read; nothing will match it.";
        return {Form::Damaged, {}};
    }
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.first(end);
    if (line.endsWith('\r'))
        line.chop(1);
    if (isScrambledLine(line))
        return {Form::Scrambled, line};
    if (isHashedLine(line, m_limits))
        return {Form::Hashed, line};
    qCInfo(lcPassword) << "The password file holds no password form; nothing will match it.";
    return {Form::Damaged, {}};
}

PasswordStore::Form PasswordStore::storedForm() const {
    return read().form;
}

PasswordStore::Check PasswordStore::check(const QString& text) const {
    const StoredLine stored = read();
    switch (stored.form) {
        case Form::Hashed: {
            if (!sodiumReady())
                return Check::Damaged;
            QByteArray utf8 = text.toUtf8();
            const bool matches =
                crypto_pwhash_str_verify(stored.line.constData(), utf8.constData(),
                                         static_cast<unsigned long long>(utf8.size())) == 0;
            sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
            return matches ? Check::Matches : Check::DoesNotMatch;
        }
        case Form::Scrambled: {
            QString decoded = PasswordScramble::Decript(QString::fromLatin1(stored.line));
            const bool matches = decoded == text;
            sodium_memzero(decoded.data(), static_cast<size_t>(decoded.size()) * sizeof(QChar));
            return matches ? Check::Matches : Check::DoesNotMatch;
        }
        case Form::None:
            return Check::NothingStored;
        case Form::Damaged:
            break;
    }
    return Check::Damaged;
}

bool PasswordStore::save(const QString& text, QString* error) {
    if (!sodiumReady()) {
        *error = QStringLiteral("The hashing library could not be started.");
        return false;
    }
    QByteArray utf8 = text.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const HashLimits cost = HashLimits::written();
    const int hashed =
        crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          cost.maxPasses, static_cast<size_t>(cost.maxMemoryKiB) * 1024);
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    if (hashed != 0) {
        *error = QStringLiteral("There is not enough memory to hash the password.");
        return false;
    }
    if (!prepareFolder(error))
        return false;
    if (!writeFileAtomically(m_path, QByteArray(hash) + "\r\n", error))
        return false;
    // A new file is made with the usual mode and a replacing one takes the old file's mode;
    // the owner-only folder keeps others out until the file itself is narrowed. The password
    // is stored by now either way, so a failure here is only reported.
    if (::chmod(QFile::encodeName(m_path).constData(), 0600) != 0)
        qCInfo(lcPassword) << "Cannot make the password file owner-only:" << qt_error_string(errno);
    return true;
}

bool PasswordStore::prepareFolder(QString* error) const {
    return makeOwnerOnlyFolder(QFileInfo(m_path).absolutePath(), error);
}
