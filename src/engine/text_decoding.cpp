#include "text_decoding.h"

#include <utility>

namespace quillon {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; the five bytes it
// leaves undefined read as the replacement character.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QStringConverter::Encoding qtEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

// Bytes at the end of chunk that begin a sequence the chunk does not finish.
qsizetype incompleteTail(QByteArrayView chunk)
{
    for (qsizetype i = chunk.size() - 1; i >= 0 && i >= chunk.size() - 4; --i) {
        const auto b = static_cast<unsigned char>(chunk[i]);
        if ((b & 0xC0) != 0x80) {
            const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return chunk.size() - i < need ? chunk.size() - i : 0;
        }
    }
    return 0;
}

// Every surrogate that is not half of a pair becomes U+FFFD.
void replaceLoneSurrogates(QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        text[i] = QChar(QChar::ReplacementCharacter);
    }
}

} // namespace

ByteOrderMark byteOrderMarkOf(QByteArrayView head)
{
    if (head.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    if (head.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    return {};
}

bool isValidUtf8(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t cp;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

bool Utf8Validator::add(QByteArrayView chunk)
{
    if (!m_valid || chunk.isEmpty())
        return m_valid;
    QByteArray bytes = m_carry;
    bytes += chunk;
    const qsizetype keep = incompleteTail(bytes);
    m_carry = bytes.right(keep);
    bytes.chop(keep);
    m_valid = isValidUtf8(bytes.constData(), bytes.size());
    return m_valid;
}

QString decodeCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

// The byte-order mark is the caller's to skip, so a second one at the start
// of the text is a character of the text.
TextDecoder::TextDecoder(TextEncoding encoding)
    : m_encoding(encoding)
    , m_decoder(qtEncoding(encoding), QStringConverter::Flag::ConvertInitialBom)
{
}

QString TextDecoder::decode(QByteArrayView chunk, bool last)
{
    if (m_encoding == TextEncoding::Windows1252)
        return decodeCp1252(chunk);
    m_bytes += chunk.size();
    QString text = std::exchange(m_pendingHigh, QString()) + m_decoder.decode(chunk);
    if (!last && !text.isEmpty() && text.back().isHighSurrogate()) {
        m_pendingHigh = text.back();
        text.chop(1);
    }
    replaceLoneSurrogates(text);
    // The decoder keeps a byte that ends a UTF-16 stream half-way through a
    // unit to itself; it stands for a character that was cut off.
    if (last && m_encoding != TextEncoding::Utf8 && m_bytes % 2 != 0)
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

QString decodeText(QByteArrayView bytes)
{
    const ByteOrderMark mark = byteOrderMarkOf(bytes);
    const QByteArrayView body = bytes.sliced(mark.length);
    TextEncoding encoding = mark.encoding;
    if (encoding == TextEncoding::Utf8 && !isValidUtf8(body.data(), body.size()))
        encoding = TextEncoding::Windows1252;
    return TextDecoder(encoding).decode(body, true);
}

} // namespace quillon
