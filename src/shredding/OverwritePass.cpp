#include "shredding/OverwritePass.h"

namespace {

// About a megabyte per write, a whole number of passes so that any phase fits.
constexpr std::int64_t kPassesPerBlock = 369;

constexpr std::string_view kMixed95 =
    "11010010101000101110101011010101010101010100101000101010000111101010111010101010101010101000"
    "110";
constexpr std::string_view kMixed93 =
    "11111000001111111110000011111111111111111111101010000100101010101000010111101001000011110101"
    "1";
static_assert(kMixed95.size() == 95 && kMixed93.size() == 93);

std::string passText(PassKind kind) {
    std::string block95;
    std::string block93;
    switch (kind) {
        case PassKind::Ones:
            block95.assign(95, '1');
            block93.assign(93, '1');
            break;
        case PassKind::Zeros:
            block95.assign(95, '0');
            block93.assign(93, '0');
            break;
        case PassKind::Mixed:
            block95 = kMixed95;
            block93 = kMixed93;
            break;
    }
    std::string group;
    for (int i = 0; i < 5; ++i)
        group += block95;
    group += block93;
    std::string text = "\"";
    for (int i = 0; i < 5; ++i)
        text += group;
    text += "\"\r\n";
    return text;
}

}  // namespace

OverwritePass::OverwritePass(PassKind kind) {
    const std::string text = passText(kind);
    m_repeated.reserve((kPassesPerBlock + 1) * kLength);
    for (std::int64_t i = 0; i <= kPassesPerBlock; ++i)
        m_repeated += text;
}

const OverwritePass& OverwritePass::of(PassKind kind) {
    static const OverwritePass ones(PassKind::Ones);
    static const OverwritePass zeros(PassKind::Zeros);
    static const OverwritePass mixed(PassKind::Mixed);
    switch (kind) {
        case PassKind::Ones:
            return ones;
        case PassKind::Zeros:
            return zeros;
        case PassKind::Mixed:
            break;
    }
    return mixed;
}

QByteArray OverwritePass::text() const {
    return QByteArray(m_repeated.data(), kLength);
}

std::string_view OverwritePass::bytesFrom(std::int64_t offset) const {
    return std::string_view(m_repeated).substr(offset % kLength, kPassesPerBlock * kLength);
}
