/*
 * Reads book files as decoded lines and as text pieces. BookLineReader::open streams the file once
 * through chooseEncoding, optionally hashing it, then opens it again and decodes it chunk by chunk
 * into a buffer from which readLine cuts lines. BookPieceReader turns each line into a piece with
 * pieceForLine or, under the joined rule, looks one line ahead and compares lengths with the
 * median from usualLineLength. bookOffsetUnderRule runs two piece readers in step to carry a
 * position from one paragraph rule to another.
 */
#include "book_reader.h"

#include "content_hash.h"
#include "platform/file_system.h"
#include "text_decoding.h"

#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace quillon {

namespace {

// Each read, both while choosing the encoding and while decoding, takes at most this many bytes; a
// longer line spans several fills.
constexpr qint64 ChunkSize = 256 * 1024;
constexpr int LineFeedTestLines = 50;

// Streams the file once to choose its encoding: a byte-order mark names it,
// else UTF-8 when every byte after a UTF-8 mark is valid UTF-8. With a hash,
// every byte of the file is added to it on the way. Scanning the first chunk
// only, a file valid so far counts as UTF-8.
std::optional<ByteOrderMark> chooseEncoding(QIODevice& file, ContentHash* hash, EncodingScan scan)
{
    QByteArray chunk = file.read(ChunkSize);
    if (hash)
        hash->add(chunk);
    ByteOrderMark mark = byteOrderMarkOf(chunk);
    bool validating = mark.encoding == TextEncoding::Utf8;
    Utf8Validator validator;
    if (validating)
        validating = validator.add(QByteArrayView(chunk).sliced(mark.length));
    if (scan == EncodingScan::FirstChunk && !hash) {
        if (mark.encoding == TextEncoding::Utf8 && !validating)
            mark.encoding = TextEncoding::Windows1252;
        return mark;
    }
    // Reading goes on only while the verdict can still change or the hash needs every byte; an
    // invalid file read without a hash stops here.
    while (!file.atEnd() && (validating || hash)) {
        chunk = file.read(ChunkSize);
        // An empty read before the end is a read failure, and the whole open fails.
        if (chunk.isEmpty())
            return std::nullopt;
        if (hash)
            hash->add(chunk);
        if (validating && !validator.add(chunk))
            validating = false;
    }
    if (mark.encoding == TextEncoding::Utf8 && !validator.finish())
        mark.encoding = TextEncoding::Windows1252;
    return mark;
}

} // namespace

QString fileNameOf(const QString& path)
{
    // With neither separator both searches give -1, so cut + 1 is 0 and the whole path is kept;
    // "C:\books/a.txt" gives "a.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString GetFileType(const QString& fileName, qint16& fileTypeCode)
{
    const QString name = fileNameOf(fileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "notes" counts as "TXT", "a.tar.gz" gives "GZ" and so Other, and "book." gives an empty
    // extension, also Other.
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

QString notAnOrdinaryFileMessage(const QString& path)
{
    return QStringLiteral("'") + path
        + QStringLiteral("' is not an ordinary file (a pipe or a device, for example),")
        + QStringLiteral(" so it cannot be read as a book.");
}

bool DoWeNeedLineFeeds(FileSystem& files, const QString& NameOfBookFile)
{
    BookLineReader lines(files);
    if (!lines.open(NameOfBookFile, ContentHashing::Skip, EncodingScan::FirstChunk))
        return false;
    for (int n = 0; n < LineFeedTestLines && !lines.atEnd(); ++n) {
        const QString line = lines.readLine();
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            return true;
    }
    return false;
}

BookLineReader::BookLineReader(FileSystem& files)
    : m_files(files)
{
}

BookLineReader::~BookLineReader() = default;

bool BookLineReader::open(const QString& path, ContentHashing hashing, EncodingScan scan)
{
    // The file is read twice, the first time only to choose its encoding;
    // a file system need not offer seeking, so it is opened twice.
    m_decoder.reset();
    // Both are dropped first, so a failed open leaves nothing from an earlier book.
    m_device.reset();
    std::unique_ptr<QIODevice> probe = m_files.openForReading(path);
    if (!probe)
        return false;
    ContentHash hash;
    const std::optional<ByteOrderMark> mark =
        chooseEncoding(*probe, hashing == ContentHashing::Compute ? &hash : nullptr, scan);
    probe.reset();
    if (!mark)
        return false;
    m_device = m_files.openForReading(path);
    if (!m_device)
        return false;
    m_decoder = std::make_unique<TextDecoder>(mark->encoding);
    m_byteLength = m_files.fileSize(path);
    m_contentHash = hashing == ContentHashing::Compute ? hash.result() : QByteArray();
    m_text.clear();
    m_pos = 0;
    m_scanned = 0;
    m_sourceDone = false;
    m_failed = false;
    // The mark's bytes are read and thrown away so they are not decoded as text; a short read
    // fails the open.
    if (m_device->read(mark->length).size() != mark->length) {
        m_failed = true;
        m_sourceDone = true;
        return false;
    }
    fillBuffer();
    return !m_failed;
}

bool BookLineReader::atEnd() const
{
    return m_sourceDone && m_pos >= m_text.size();
}

bool BookLineReader::fillBuffer()
{
    if (m_sourceDone)
        return false;
    // Consumed text is dropped before appending, and m_scanned moves by the same amount: m_pos 100
    // and m_scanned 150 become 0 and 50.
    if (m_pos > 0) {
        m_text.remove(0, m_pos);
        m_scanned -= m_pos;
        m_pos = 0;
    }
    const QByteArray chunk = m_device->read(ChunkSize);
    if (chunk.isEmpty() && !m_device->atEnd()) {
        m_failed = true;
        m_sourceDone = true;
        return false;
    }
    // The decoder is told which chunk is the last; after it the device is released.
    const bool last = m_device->atEnd();
    m_text += m_decoder->decode(chunk, last);
    if (last) {
        m_sourceDone = true;
        m_device.reset();
    }
    return true;
}

QString BookLineReader::readLine()
{
    for (;;) {
        // m_scanned keeps a long line from being searched again from its
        // start each time another chunk arrives.
        qsizetype end = std::max(m_scanned, m_pos);
        const qsizetype size = m_text.size();
        const QChar* text = m_text.constData();
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        m_scanned = end;
        // A CR at the very end of the buffer may still be followed by a LF.
        const bool breakSettled = end + 1 < size || (end < size && text[end] == u'\n') || m_sourceDone;
        if (end < size && breakSettled) {
            // CR LF takes two characters and a lone CR or LF one: in "ab\r\ncd" end is 2 and next
            // is 4.
            const qsizetype next = end + (text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n' ? 2 : 1);
            QString line = takeLine(end, next);
            // A buffer used up is refilled now, so a file whose last break falls at a chunk
            // boundary reports atEnd instead of giving one more empty line.
            if (m_pos >= m_text.size() && !m_sourceDone)
                fillBuffer();
            return line;
        }
        // The last line has no break and is the rest of the text; an empty buffer gives an empty
        // line.
        if (m_sourceDone)
            return takeLine(size, size);
        // A failed fill sets m_sourceDone, so the next pass ends the loop.
        fillBuffer();
    }
}

// The text from the read position to end; reading goes on at next. A line
// that is most of the buffer takes the buffer itself, so that a book of one
// huge line is not held twice.
QString BookLineReader::takeLine(qsizetype end, qsizetype next)
{
    QString line;
    // A line starting at 0 and ending at 900 of a 1000-character buffer takes the buffer itself,
    // and only the 100 characters after it are copied back.
    if (m_pos == 0 && end > m_text.size() / 2) {
        line = std::exchange(m_text, QString());
        m_text = line.mid(next);
        line.truncate(end);
        m_pos = 0;
    } else {
        line = m_text.mid(m_pos, end - m_pos);
        m_pos = next;
    }
    m_scanned = m_pos;
    return line;
}

QString pieceForLine(QString line, bool needLineFeeds)
{
    static const QString paragraphBreak = QStringLiteral("\r\n");
    if (line.isEmpty())
        return paragraphBreak;
    const QChar last = line.back();
    const bool sentenceEnd = last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?');
    // "He left." becomes "He left.\r\n", or "He left. " when the file needs line feeds; "and then"
    // always becomes "and then ".
    if (sentenceEnd && !needLineFeeds)
        return line += paragraphBreak;
    return line += QLatin1Char(' ');
}

namespace {

// The line without the blanks at its end.
QStringView withoutTrailingBlanks(QStringView line)
{
    qsizetype end = line.size();
    // Only spaces and tabs count as blanks.
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.first(end);
}

bool isBlank(QStringView line)
{
    return withoutTrailingBlanks(line).isEmpty();
}

bool isIndented(QStringView line)
{
    return !line.isEmpty() && (line.front() == u' ' || line.front() == u'\t');
}

} // namespace

qint64 bookOffsetUnderRule(FileSystem& files, const QString& path, bool needLineFeeds, qint64 offset,
                           ParagraphRule from, ParagraphRule to)
{
    if (from == to)
        return offset;
    BookPieceReader fromReader(files);
    BookPieceReader toReader(files);
    if (!fromReader.open(path, needLineFeeds, ContentHashing::Skip, from)
        || !toReader.open(path, needLineFeeds, ContentHashing::Skip, to))
        return 0;
    // Both readers take one book line a piece, so their pieces pair up.
    qint64 fromStart = 0, toStart = 0;
    while (!fromReader.atEnd() && !toReader.atEnd()) {
        const QString fromPiece = fromReader.nextLinePiece();
        const QString toPiece = toReader.nextLinePiece();
        // Example: fromPiece "He left.\r\n" (10) and toPiece "He left. " (9) from 0; offset 9
        // gives min(9, 8) = 8 in the target text.
        if (offset < fromStart + fromPiece.size()) {
            const qint64 inLine = std::min<qint64>(offset - fromStart, toPiece.size() - 1);
            // An empty target piece (a blank line the joined rule drops) makes size - 1 equal to
            // -1; clamping to 0 maps to the start of the next piece.
            return toStart + std::max<qint64>(0, inLine);
        }
        fromStart += fromPiece.size();
        toStart += toPiece.size();
    }
    // An offset past the last piece maps to the total length of the target text.
    return toStart;
}

int usualLineLength(FileSystem& files, const QString& path)
{
    BookLineReader lines(files);
    if (!lines.open(path, ContentHashing::Skip, EncodingScan::FirstChunk))
        return 0;
    QList<int> lengths;
    for (int n = 0; n < JoinedLines::SampleLines && !lines.atEnd(); ++n) {
        const QString line = lines.readLine();
        const qsizetype length = withoutTrailingBlanks(line).size();
        if (length > 0)
            lengths.append(int(std::min<qsizetype>(length, 1 << 20)));
    }
    if (lengths.isEmpty())
        return 0;
    // nth_element finds the median without a full sort; with an even count it is the upper middle:
    // 60, 62, 70, 20 gives 62.
    const auto middle = lengths.begin() + lengths.size() / 2;
    std::nth_element(lengths.begin(), middle, lengths.end());
    return *middle;
}

bool BookPieceReader::open(const QString& path, bool needLineFeeds, ContentHashing hashing, ParagraphRule rule)
{
    m_needLineFeeds = needLineFeeds;
    m_rule = rule;
    m_hasNext = false;
    m_next.clear();
    m_afterBlank = false;
    // The usual length is read only for the joined rule, which costs one more pass over the file's
    // start.
    m_usualLength = rule == ParagraphRule::Joined ? usualLineLength(m_files, path) : 0;
    return m_lines.open(path, hashing);
}

QString BookPieceReader::nextPiece()
{
    QString piece = nextLinePiece();
    // Skips the empty pieces of blank lines the joined rule drops; the result can still be empty
    // at the end of the book.
    while (piece.isEmpty() && !atEnd())
        piece = nextLinePiece();
    return piece;
}

QString BookPieceReader::nextLinePiece()
{
    if (m_rule == ParagraphRule::Joined)
        return joinedPieceOfNextLine();
    return pieceForLine(m_lines.readLine(), m_needLineFeeds);
}

QString BookPieceReader::takeLine()
{
    if (m_hasNext) {
        m_hasNext = false;
        // A line already read ahead is handed out first, so lines keep their order.
        return std::exchange(m_next, QString());
    }
    return m_lines.readLine();
}

QString BookPieceReader::joinedPieceOfNextLine()
{
    static const QString paragraphBreak = QStringLiteral("\r\n");
    QString line = takeLine();
    // A run of blank lines is one paragraph break: the first one.
    if (isBlank(line)) {
        // Only the first blank of a run gives a break; the ones after it give empty pieces.
        if (m_afterBlank)
            return {};
        m_afterBlank = true;
        return paragraphBreak;
    }
    m_afterBlank = false;
    // Reading one line ahead lets the break rule look at the next line.
    if (!m_lines.atEnd()) {
        m_next = m_lines.readLine();
        m_hasNext = true;
    }
    const qsizetype length = withoutTrailingBlanks(line).size();
    // With a usual length of 70, a line under 42 characters keeps its break (40 * 100 = 4000 <
    // 4200); a usual length of 120 keeps every break; a usual length of 0 joins unless the next
    // line is blank, indented or missing.
    const bool keepsBreak = !m_hasNext || isBlank(m_next) || isIndented(m_next)
        || length * 100 < qsizetype(m_usualLength) * JoinedLines::ShortPercent
        || m_usualLength > JoinedLines::UnwrappedLength;
    // Trailing blanks are cut so that joined lines meet with exactly one space.
    line.truncate(length);
    return line += keepsBreak ? paragraphBreak : QStringLiteral(" ");
}

} // namespace quillon
