/*
 * Hashes a byte stream in two 64-bit lanes that take eight-byte little-endian words in turn. Bytes
 * that do not fill a word wait in m_tail until a later add completes it, so how the input is split
 * does not change the result. result folds both lanes, the leftover bytes and the total length
 * through avalanche into 16 bytes without changing the state.
 */
#include "content_hash.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {

constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t Prime3 = 0x165667B19E3779F9ull;

std::uint64_t rotateLeft(std::uint64_t x, int bits)
{
    // Only rotations of 31 and 17 are used, so neither shift is by 0 or 64.
    return (x << bits) | (x >> (64 - bits));
}

// Spreads every input bit over the whole word.
std::uint64_t avalanche(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return x;
}

std::uint64_t littleEndianWord(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    // Built from bytes[7] down, so bytes[0] lands in the lowest byte on any host: 01 02 … 08 gives
    // 0x0807060504030201.
    for (int i = 7; i >= 0; --i)
        word = (word << 8) | bytes[i];
    return word;
}

} // namespace

void ContentHash::addWord(std::uint64_t word)
{
    // Words go to the two lanes in turn, so that the lanes run side by side.
    std::uint64_t& lane = m_lanes[m_words & 1];
    lane = rotateLeft(lane + word * Prime2, 31) * Prime1;
    ++m_words;
}

void ContentHash::add(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return; // its data may be null, which memcpy must not see
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype size = bytes.size();
    // The length counts every byte and goes into result, so "abc" and "abc" plus a zero byte,
    // whose tails read alike, still differ.
    m_length += std::uint64_t(size);
    if (m_tailLength > 0) {
        // Completes the word that the last bytes began.
        const qsizetype taken = std::min<qsizetype>(8 - m_tailLength, size);
        std::memcpy(m_tail + m_tailLength, data, std::size_t(taken));
        m_tailLength += int(taken);
        data += taken;
        size -= taken;
        // Still short of a full word: the bytes wait for the next add.
        if (m_tailLength < 8)
            return;
        addWord(littleEndianWord(m_tail));
        m_tailLength = 0;
    }
    for (; size >= 8; data += 8, size -= 8)
        addWord(littleEndianWord(data));
    if (size > 0)
        std::memcpy(m_tail + m_tailLength, data, std::size_t(size));
    // m_tailLength is 0 whenever this line is reached, so it becomes the count of leftover bytes,
    // 0 to 7.
    m_tailLength += int(size);
}

QByteArray ContentHash::result() const
{
    std::uint64_t last = 0;
    // Leftover bytes are read little-endian like full words, the missing high bytes being zero.
    for (int i = m_tailLength - 1; i >= 0; --i)
        last = (last << 8) | m_tail[i];
    const std::uint64_t first = avalanche(m_lanes[0] ^ (last * Prime3) ^ m_length);
    const std::uint64_t second = avalanche(m_lanes[1] + rotateLeft(first, 17) + (m_length * Prime1));
    QByteArray digest(16, Qt::Uninitialized);
    // The digest is little-endian: first fills bytes 0 to 7 and second bytes 8 to 15.
    for (int i = 0; i < 8; ++i) {
        digest[i] = char(first >> (8 * i));
        digest[8 + i] = char(second >> (8 * i));
    }
    return digest;
}

QByteArray ContentHash::of(QByteArrayView bytes)
{
    ContentHash hash;
    hash.add(bytes);
    return hash.result();
}

} // namespace quillon
