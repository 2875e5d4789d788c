#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// What an Argon2id string of the password file may ask for. The string carries its own cost,
// and verifying a password spends the memory and the passes it names: one that asks for more
// than the program itself writes is refused before anything is hashed, so that a file left by
// someone else cannot make a login take seconds or gigabytes.
struct HashLimits {
    std::uint32_t maxMemoryKiB = 0;
    std::uint32_t maxPasses = 0;

    // The cost PasswordStore::save writes, and so the most a stored string may ask for.
    static HashLimits written();

    // Empty when line is "$argon2id$v=19$m=M,t=T,p=1$<salt>$<hash>" as libsodium writes it:
    // version 19, one lane, a 16-byte salt and a 32-byte hash, M and T from the Argon2 minimum
    // up to these limits. Otherwise why not, naming only the numbers (never salt or hash).
    QString refusal(const QByteArray& line) const;
};
