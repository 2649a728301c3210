#pragma once
// How the bytes of a text file become text. A file that begins with a UTF-16
// byte-order mark is UTF-16 of that byte order. Otherwise a UTF-8 mark is
// dropped and the rest is UTF-8 when all of it is valid UTF-8, else
// Windows-1252, whose five undefined bytes become U+FFFD. Books, converted
// books and the program's own files are all read this way.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace quillon {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// What the first bytes of a file say: the encoding a byte-order mark names
// (Utf8 when there is none) and how many bytes the mark takes.
struct ByteOrderMark {
    TextEncoding encoding = TextEncoding::Utf8;
    int length = 0;
};
ByteOrderMark byteOrderMarkOf(QByteArrayView head);

// True when bytes are valid UTF-8: no overlong form, no surrogate, nothing
// past U+10FFFF, no sequence cut short.
bool isValidUtf8(const char* data, qsizetype size);

// Checks UTF-8 validity of a stream handed over in chunks of any size.
class Utf8Validator {
public:
    // False once the bytes so far cannot be valid UTF-8.
    bool add(QByteArrayView chunk);
    // The verdict once every byte was added.
    bool finish() const { return m_valid && m_carry.isEmpty(); }

private:
    QByteArray m_carry; // an incomplete sequence at the end of the last chunk
    bool m_valid = true;
};

// Bytes read as Windows-1252.
QString decodeCp1252(QByteArrayView bytes);

// Decodes a stream of bytes (after its byte-order mark) in chunks of any
// size; a character cut between two chunks comes out whole. UTF-16 units
// that cannot stand for a character (a surrogate without its partner, a
// byte left over at the end) become U+FFFD, so the text holds only what can
// be written back as UTF-8.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    // The text of chunk; last flushes what an incomplete end leaves.
    QString decode(QByteArrayView chunk, bool last);

private:
    TextEncoding m_encoding;
    QStringDecoder m_decoder;
    qint64 m_bytes = 0;     // bytes decoded so far
    QString m_pendingHigh;  // a high surrogate whose partner may come next
};

// The text of a whole file's bytes.
QString decodeText(QByteArrayView bytes);

} // namespace quillon
