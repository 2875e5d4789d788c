#pragma once

#include <QByteArray>
#include <QString>

#include "settings/HashLimits.h"

// The password file: one line, ended by CR LF, that exists exactly when a password is stored.
// New passwords are stored as an Argon2id hash (libsodium's crypto_pwhash_str); a line in the
// older scrambled form (a digit first) is still accepted until the next save replaces it.
// The file is owner-only (0600) in an owner-only folder (0700).
//
// A file that is there but cannot be read, is not a regular file, or whose line is in neither
// form counts as a stored password that nothing matches: a damaged file keeps the program
// locked rather than open to anyone. A hash that asks for more memory or passes than save()
// writes, or has other numbers than it writes, is damaged too, and is never computed. Removing
// the file by hand clears it.
class PasswordStore {
  public:
    enum class Form { None, Hashed, Scrambled, Damaged };
    // What became of a password held against the file.
    enum class Check { Matches, DoesNotMatch, NothingStored, Damaged };

    // limits: what a stored hash may ask for; only a fuzzer, which runs each file thousands of
    // times, narrows them.
    explicit PasswordStore(QString path, HashLimits limits = HashLimits::written());

    const QString& path() const { return m_path; }
    // What the login and the command line say of a damaged file.
    static QString damagedText() { return QStringLiteral("The password file is damaged."); }

    // True when anything is at the path (a password is stored, possibly damaged).
    bool isPasswordStored() const;
    // The form of what is stored; None when nothing is.
    Form storedForm() const;
    // Holds text against the file, as every login does: the hash verifies text exactly; the
    // scrambled form compares text exactly with the decoded password, whose end blanks are
    // removed. A damaged file hashes nothing.
    Check check(const QString& text) const;
    // True when check(text) matches.
    bool verify(const QString& text) const { return check(text) == Check::Matches; }
    // Replaces the file with the hash of text as typed; false and *error when it could not be
    // stored, in which case the old file is left as it was.
    bool save(const QString& text, QString* error);

  private:
    struct StoredLine {
        Form form = Form::None;
        QByteArray line;
    };
    StoredLine read() const;
    bool prepareFolder(QString* error) const;

    QString m_path;
    HashLimits m_limits;
};
