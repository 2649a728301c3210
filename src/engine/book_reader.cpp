#include "book_reader.h"

#include "platform/file_system.h"

#include <QStringDecoder>

namespace quillon {

namespace {

constexpr qint64 ChunkSize = 256 * 1024;
constexpr int LineFeedTestLines = 50;

// Code points of the bytes 0x80..0x9F in Windows-1252; the five unused bytes
// keep their C1 control value, as the system code page does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Streams the whole file once to tell whether it is valid UTF-8.
bool fileIsUtf8(QIODevice& file)
{
    QByteArray carry;
    while (!file.atEnd()) {
        QByteArray chunk = file.read(ChunkSize);
        if (chunk.isEmpty())
            break;
        chunk.prepend(carry);
        // Hold back an incomplete sequence at the end for the next chunk.
        qsizetype keep = 0;
        for (qsizetype i = chunk.size() - 1; i >= 0 && i >= chunk.size() - 4; --i) {
            const auto b = static_cast<unsigned char>(chunk[i]);
            if ((b & 0xC0) != 0x80) {
                const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
                if (chunk.size() - i < need)
                    keep = chunk.size() - i;
                break;
            }
        }
        carry = chunk.right(keep);
        chunk.chop(keep);
        if (!isValidUtf8(chunk.constData(), chunk.size()))
            return false;
    }
    return carry.isEmpty();
}

} // namespace

QString decodeCp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QString fileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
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

QString GetFileType(const QString& fileName, qint16& fileTypeCode)
{
    const QString name = fileNameOf(fileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QStringLiteral("TXT") : name.mid(dot + 1).toUpper();
    if (extension == u"TXT" || extension == u"HTM" || extension == u"HTML")
        fileTypeCode = FileTypeCode::Text;
    else if (extension == u"RTF")
        fileTypeCode = FileTypeCode::RichText;
    else if (extension == u"QLF")
        fileTypeCode = FileTypeCode::OwnFormat;
    else
        fileTypeCode = FileTypeCode::Other;
    return extension;
}

bool FileExists(FileSystem& files, const QString& path)
{
    return files.exists(path);
}

bool DoWeNeedLineFeeds(FileSystem& files, const QString& NameOfBookFile)
{
    BookLineReader lines(files);
    if (!lines.open(NameOfBookFile))
        return false;
    for (int n = 0; n < LineFeedTestLines && !lines.atEnd(); ++n) {
        const QString line = lines.readLine();
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            return true;
    }
    return false;
}

struct BookLineReader::Decoder {
    bool utf8 = true;
    QStringDecoder utf8Decoder{QStringConverter::Utf8};
};

BookLineReader::BookLineReader(FileSystem& files)
    : m_files(files)
{
}

BookLineReader::~BookLineReader() = default;

bool BookLineReader::open(const QString& path)
{
    // The file is read twice, the first time only to choose its encoding;
    // a file system need not offer seeking, so it is opened twice.
    std::unique_ptr<QIODevice> probe = m_files.openForReading(path);
    if (!probe)
        return false;
    m_decoder = std::make_unique<Decoder>();
    m_decoder->utf8 = fileIsUtf8(*probe);
    probe.reset();
    m_device = m_files.openForReading(path);
    if (!m_device)
        return false;
    m_byteLength = m_files.fileSize(path);
    m_text.clear();
    m_pos = 0;
    m_sourceDone = false;
    m_failed = false;
    fillBuffer();
    return !m_failed;
}

bool BookLineReader::atEnd() const
{
    return m_sourceDone && m_pos >= m_text.size();
}

void BookLineReader::decodeChunk(const QByteArray& bytes, bool last)
{
    if (m_decoder->utf8) {
        m_text += m_decoder->utf8Decoder.decode(bytes);
        if (last)
            m_text += m_decoder->utf8Decoder.decode(QByteArrayView());
    } else {
        m_text += decodeCp1252(bytes);
    }
}

bool BookLineReader::fillBuffer()
{
    if (m_sourceDone)
        return false;
    if (m_pos > 0) {
        m_text.remove(0, m_pos);
        m_pos = 0;
    }
    const QByteArray chunk = m_device->read(ChunkSize);
    if (chunk.isEmpty() && !m_device->atEnd()) {
        m_failed = true;
        m_sourceDone = true;
        return false;
    }
    const bool last = m_device->atEnd();
    decodeChunk(chunk, last);
    if (last) {
        m_sourceDone = true;
        m_device.reset();
    }
    return true;
}

QString BookLineReader::readLine()
{
    for (;;) {
        const qsizetype cr = m_text.indexOf(QLatin1Char('\r'), m_pos);
        // A CR at the very end of the buffer may still be followed by a LF.
        if (cr >= 0 && (cr + 1 < m_text.size() || m_sourceDone)) {
            QString line = m_text.mid(m_pos, cr - m_pos);
            m_pos = cr + 1;
            if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
                ++m_pos;
            if (m_pos >= m_text.size() && !m_sourceDone)
                fillBuffer();
            return line;
        }
        if (m_sourceDone) {
            QString line = m_text.mid(m_pos);
            m_pos = m_text.size();
            return line;
        }
        fillBuffer();
    }
}

QString pieceForLine(const QString& line, bool needLineFeeds)
{
    static const QString paragraphBreak = QStringLiteral("\r\n");
    if (line.isEmpty())
        return paragraphBreak;
    const QChar last = line.back();
    const bool sentenceEnd = last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?');
    if (sentenceEnd && !needLineFeeds)
        return line + paragraphBreak;
    return line + QLatin1Char(' ');
}

bool BookPieceReader::open(const QString& path, bool needLineFeeds)
{
    m_needLineFeeds = needLineFeeds;
    return m_lines.open(path);
}

QString BookPieceReader::nextPiece()
{
    return pieceForLine(m_lines.readLine(), m_needLineFeeds);
}

} // namespace quillon
