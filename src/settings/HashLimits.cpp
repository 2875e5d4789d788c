#include "settings/HashLimits.h"

#include <sodium.h>
#include <QList>
#include <optional>

namespace {

constexpr std::uint32_t kVersion = 19;
constexpr std::uint32_t kLanes = 1;
constexpr qsizetype kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr qsizetype kHashBytes = 32;  // what crypto_pwhash_str makes
constexpr std::uint32_t kMinMemoryKiB = crypto_pwhash_MEMLIMIT_MIN / 1024;
constexpr std::uint32_t kMinPasses = crypto_pwhash_OPSLIMIT_MIN;

// A decimal number as libsodium writes it: digits only, no leading zero, at most 32 bits.
std::optional<std::uint32_t> decimal(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > UINT32_MAX)
        return std::nullopt;
    return std::uint32_t(value);
}

// "name=<number>"; nothing when the name differs or the number is not one.
std::optional<std::uint32_t> named(QByteArrayView field, QByteArrayView name) {
    if (!field.startsWith(name) || field.size() <= name.size() || field.at(name.size()) != '=')
        return std::nullopt;
    return decimal(field.sliced(name.size() + 1));
}

// Unpadded standard base64 of exactly bytes bytes.
bool isBase64Of(QByteArrayView text, qsizetype bytes) {
    if (text.size() != (4 * bytes + 2) / 3)
        return false;
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok)
            return false;
    }
    return true;
}

QString outside(const char* what, std::uint32_t value, std::uint32_t low, std::uint32_t high) {
    return QStringLiteral("%1 %2 is outside %3 to %4")
        .arg(QLatin1String(what))
        .arg(value)
        .arg(low)
        .arg(high);
}

}  // namespace

HashLimits HashLimits::written() {
    return {std::uint32_t(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024),
            std::uint32_t(crypto_pwhash_OPSLIMIT_INTERACTIVE)};
}

QString HashLimits::refusal(const QByteArray& line) const {
    // "", "argon2id", "v=19", "m=M,t=T,p=P", salt, hash
    const QList<QByteArray> parts = line.split('$');
    if (parts.size() != 6 || !parts[0].isEmpty())
        return QStringLiteral("not an Argon2 string");
    if (parts[1] != "argon2id")
        return QStringLiteral("not Argon2id");
    const std::optional<std::uint32_t> version = named(parts[2], "v");
    if (!version)
        return QStringLiteral("no version");
    if (*version != kVersion)
        return QStringLiteral("version %1 is not %2").arg(*version).arg(kVersion);
    const QList<QByteArray> cost = parts[3].split(',');
    const std::optional<std::uint32_t> memory =
        cost.size() == 3 ? named(cost[0], "m") : std::nullopt;
    const std::optional<std::uint32_t> passes =
        cost.size() == 3 ? named(cost[1], "t") : std::nullopt;
    const std::optional<std::uint32_t> lanes =
        cost.size() == 3 ? named(cost[2], "p") : std::nullopt;
    if (!memory || !passes || !lanes)
        return QStringLiteral("no cost in the form m=M,t=T,p=P");
    if (*memory < kMinMemoryKiB || *memory > maxMemoryKiB)
        return outside("memory (KiB)", *memory, kMinMemoryKiB, maxMemoryKiB);
    if (*passes < kMinPasses || *passes > maxPasses)
        return outside("passes", *passes, kMinPasses, maxPasses);
    if (*lanes != kLanes)
        return outside("parallelism", *lanes, kLanes, kLanes);
    if (!isBase64Of(parts[4], kSaltBytes))
        return QStringLiteral("the salt is not %1 bytes").arg(kSaltBytes);
    if (!isBase64Of(parts[5], kHashBytes))
        return QStringLiteral("the hash is not %1 bytes").arg(kHashBytes);
    return {};
}
