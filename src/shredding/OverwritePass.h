#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>

// The three kinds of overwrite pass, in the order a shred cycle writes them.
enum class PassKind { Ones, Zeros, Mixed };

// One pass's text as it lies on disk: a double quote, 2840 digit characters built from a
// 95-character and a 93-character block of the kind, a double quote, CR and LF. A file is
// covered by that text repeated from its first byte on.
class OverwritePass {
  public:
    static constexpr std::int64_t kLength = 2844;

    static const OverwritePass& of(PassKind kind);

    // The 2844 bytes of one pass.
    QByteArray text() const;
    // The repeated text as it lies from file offset on, a large block of it for one write.
    std::string_view bytesFrom(std::int64_t offset) const;

  private:
    explicit OverwritePass(PassKind kind);

    std::string m_repeated;
};
