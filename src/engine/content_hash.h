#pragma once
// ContentHash: a fast 128-bit fingerprint of a byte stream, fed in pieces of
// any size, for telling whether a book file is the one seen before. It is
// no protection against a file made to collide on purpose: what it guards
// (a page-break cache entry) is checked against the book text again anyway.
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace quillon {

class ContentHash {
public:
    void add(QByteArrayView bytes);
    // 16 bytes; the same for the same bytes however they were split.
    QByteArray result() const;
    static QByteArray of(QByteArrayView bytes);

private:
    void addWord(std::uint64_t word);

    std::uint64_t m_lanes[2] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
    std::uint64_t m_words = 0;
    std::uint64_t m_length = 0;
    unsigned char m_tail[8] = {};
    int m_tailLength = 0;
};

} // namespace quillon
