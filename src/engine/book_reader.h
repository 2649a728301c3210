#pragma once
// Turns a book file into the running text that pagination breaks into pages.
// A line ends at CR LF, at a lone CR or at a lone LF, so a book reads the
// same whatever its line ends. Each line becomes one
// text piece: an empty line a paragraph break, a sentence end a line break
// (unless the file carries its breaks inside its lines), anything else the
// line and one space. The file is streamed, never held whole in memory.
//
// With the joined paragraph rule the lines between blank lines make one
// paragraph instead, joined with one space, whatever they end in; a run of
// blank lines is one paragraph break. A line clearly not prose keeps its
// break (see JoinedLines below).
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include "reading_style.h"

#include <memory>

namespace quillon {

class FileSystem;
class TextDecoder;

// File-type codes of GetFileType.
namespace FileTypeCode {
constexpr qint16 RichText = 0;
constexpr qint16 Text = 1; // plain text, or markup read after conversion
constexpr qint16 OwnFormat = 2;
constexpr qint16 Other = 100;
} // namespace FileTypeCode

// Returns the upper-cased extension of fileName and sets fileTypeCode.
// Both "/" and "\" separate directories; a name without "." is "TXT".
QString GetFileType(const QString& fileName, qint16& fileTypeCode);

// True when a file exists at path; any error counts as false.
bool FileExists(FileSystem& files, const QString& path);

// What the user is told when path, asked for as a book, names something
// other than an ordinary file (FileSystem::Kind::Other).
QString notAnOrdinaryFileMessage(const QString& path);

// True when one of the first 50 lines of the file holds a CR or LF of its
// own. Every CR and LF ends a line, so only a file whose lines cannot be
// told apart could answer true; a file that cannot be read gives false.
bool DoWeNeedLineFeeds(FileSystem& files, const QString& NameOfBookFile);

// The file name of a path without its directory; both "/" and "\\"
// separate.
QString fileNameOf(const QString& path);

// Whether opening a book also fingerprints its bytes (see content_hash.h).
// The bytes are read once anyway to choose the encoding; hashing them then
// costs little more.
enum class ContentHashing { Skip, Compute };

// How much of the file open() reads to tell UTF-8 from Windows-1252: all of
// it, or only its first chunk, which is enough for a reader that looks only
// at where lines break (both encodings write CR and LF as the same bytes).
enum class EncodingScan { WholeFile, FirstChunk };

// Reads the lines of a book file as decoded text (see text_decoding.h for
// how its encoding is chosen).
class BookLineReader {
public:
    // files opens the book; it must outlive the reader.
    explicit BookLineReader(FileSystem& files);
    ~BookLineReader();

    bool open(const QString& path, ContentHashing hashing = ContentHashing::Skip,
              EncodingScan scan = EncodingScan::WholeFile);
    bool atEnd() const;
    // The next line without its break. Call only when !atEnd().
    QString readLine();
    // True once a read from the device failed.
    bool failed() const { return m_failed; }
    qint64 byteLength() const { return m_byteLength; }
    // The fingerprint of the file's bytes when open() computed one.
    const QByteArray& contentHash() const { return m_contentHash; }

private:
    bool fillBuffer();
    QString takeLine(qsizetype end, qsizetype next);

    FileSystem& m_files;
    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<TextDecoder> m_decoder;
    QString m_text;          // decoded text not yet handed out
    qsizetype m_pos = 0;     // read position in m_text
    qsizetype m_scanned = 0; // m_text up to here holds no line end after m_pos
    bool m_sourceDone = false;
    bool m_failed = false;
    qint64 m_byteLength = 0;
    QByteArray m_contentHash;
};

// How the joined rule tells prose lines from the rest. A hard-wrapped
// book's lines are about as long as one another: its usual line is the
// median length (trailing blanks left out) of the non-empty lines among its
// first SampleLines. The break after a line is kept when
//   - the next line is blank, indented or missing (the paragraph ends, or a
//     block of indented lines - verse, a letter, a list - goes on), or
//   - the line is short: under ShortPercent of the usual line (verse, a
//     heading, a contents entry, a paragraph's last line), or
//   - the usual line is longer than UnwrappedLength: the book is not hard
//     wrapped, each line is a paragraph of its own.
// Every other line is joined to the next with one space.
namespace JoinedLines {
constexpr int SampleLines = 2000;
constexpr int ShortPercent = 60;
constexpr int UnwrappedLength = 100;
} // namespace JoinedLines

// The usual line length of the book file at path (see JoinedLines); 0 when
// it has no non-empty line or cannot be read.
int usualLineLength(FileSystem& files, const QString& path);

// The text pieces of a book, in order, as the loader appends them.
class BookPieceReader {
public:
    explicit BookPieceReader(FileSystem& files)
        : m_files(files)
        , m_lines(files)
    {
    }
    // needLineFeeds is DoWeNeedLineFeeds' answer for the file (the joined
    // rule does not look at it).
    bool open(const QString& path, bool needLineFeeds, ContentHashing hashing = ContentHashing::Skip,
              ParagraphRule rule = ParagraphRule::Design);
    bool atEnd() const { return m_lines.atEnd() && !m_hasNext; }
    QString nextPiece();
    // The piece of exactly one book line: empty for a blank line the joined
    // rule leaves out (nextPiece never gives an empty piece but at the end).
    QString nextLinePiece();
    bool failed() const { return m_lines.failed(); }
    qint64 byteLength() const { return m_lines.byteLength(); }
    const QByteArray& contentHash() const { return m_lines.contentHash(); }

private:
    QString joinedPieceOfNextLine();
    QString takeLine();

    FileSystem& m_files;
    BookLineReader m_lines;
    bool m_needLineFeeds = false;
    ParagraphRule m_rule = ParagraphRule::Design;
    int m_usualLength = 0;
    QString m_next;        // the joined rule looks one line ahead
    bool m_hasNext = false;
    bool m_afterBlank = false; // the last piece was a paragraph break
};

// The book offset, in the text the book file at path reads as with rule
// `to`, of the character at offset in the text it reads as with rule
// `from`: the same place of the same book line, or the nearest the line's
// other piece has (the start of the next piece for a blank line left out).
// A change of paragraph rule keeps the reader's place with it. Reads the
// book up to offset; an offset beyond the book maps to the end of the text.
// With the same rule both ways, offset itself, without reading.
qint64 bookOffsetUnderRule(FileSystem& files, const QString& path, bool needLineFeeds, qint64 offset,
                           ParagraphRule from, ParagraphRule to);

// The piece that one book line becomes.
QString pieceForLine(QString line, bool needLineFeeds);

} // namespace quillon
