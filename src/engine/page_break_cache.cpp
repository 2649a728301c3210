/*
 * Stores and looks up the book text length of each page of a pagination on disk, keyed by a
 * serialized PageBreakKey. find and store both read the index through readIndex and locate a slot
 * by the hex digest of the key. Both rewrite the index with the slot they used first, so the last
 * listed slot is the least recently used. Each slot file is an encodeEntry record ending in a
 * content hash. decodeEntry checks that hash, the magic, the format, the full key, the page count
 * and the sum of lengths before it returns any length. All file access goes through the FileSystem
 * given to the constructor.
 */
#include "page_break_cache.h"

#include "content_hash.h"
#include "page_layout.h"
#include "platform/file_system.h"
#include "quillon_version.h"

#include <QDataStream>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStandardPaths>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace quillon {

namespace {

constexpr quint32 EntryMagic = 0x51504243; // "QPBC"
// Changes whenever the entries or the way pages are cut change.
constexpr quint32 EntryFormat = 1;
// The number of bytes decodeEntry splits off an entry's end as its ContentHash; index lines hold
// the hex form, so readIndex requires 2 * 16 = 32 characters.
constexpr qsizetype DigestLength = 16;

// Text whose laid-out width tells fonts apart: kerning pairs, ligatures,
// digits and a few letters beyond ASCII.
const QString ProbeText = QStringLiteral("The quick brown fox jumps over the lazy dog. AV To Wa Ye fi ffl "
                                         "0123456789 \u00e9\u00df\u00e6\u2014\u201c\u201d");

QByteArray number(double value)
{
    // 17 significant digits give back the exact double, so two widths that differ only in their
    // last bit make different keys.
    return QByteArray::number(value, 'g', 17);
}

// The font as this system resolves it, and how wide it lays out the probe.
QByteArray resolvedFont(const QFont& font)
{
    const QFontInfo info(font);
    const QFontMetricsF metrics(font);
    QTextLayout probe(ProbeText);
    configurePageLayout(probe, font);
    // A width of 1e6 keeps the probe on one line, so lineAt(0)'s natural width measures the whole
    // probe; with no line the width is 0.
    breakPageLines(probe, 1e6, font);
    const double probeWidth = probe.lineCount() > 0 ? probe.lineAt(0).naturalTextWidth() : 0;
    return info.family().toUtf8() + '|' + info.styleName().toUtf8() + '|' + number(info.pointSizeF()) + '|'
        + QByteArray::number(info.pixelSize()) + '|' + QByteArray::number(info.weight()) + '|'
        + QByteArray::number(int(info.style())) + '|' + number(metrics.lineSpacing()) + '|'
        + number(metrics.averageCharWidth()) + '|' + number(probeWidth);
}

QByteArray encodeEntry(const QByteArray& key, const QList<qint32>& pageLengths)
{
    QByteArray entry;
    QDataStream out(&entry, QIODevice::WriteOnly);
    // A fixed stream version keeps the encoding the same whatever version Qt uses by default.
    out.setVersion(QDataStream::Qt_6_0);
    // The sum is stored next to the lengths so that decodeEntry can cross-check them. In 64 bits
    // it cannot overflow, even for 2^32 lengths of at most 2^32 each.
    quint64 total = 0;
    for (const qint32 length : pageLengths)
        total += quint64(length);
    out << EntryMagic << EntryFormat << key << quint32(pageLengths.size()) << total;
    for (const qint32 length : pageLengths)
        out << quint32(length);
    // The hash covers every byte before it: magic, format, length-prefixed key, count, total and
    // lengths.
    return entry + ContentHash::of(entry);
}

// The page lengths of a sound entry made for key. Every page took some text:
// a length of 0 cannot come from a pagination.
std::optional<QList<qint32>> decodeEntry(const QByteArray& entry, const QByteArray& key, qint32 maxPages)
{
    if (entry.size() < DigestLength)
        return std::nullopt;
    const QByteArray body = entry.first(entry.size() - DigestLength);
    if (ContentHash::of(body) != entry.last(DigestLength))
        return std::nullopt;
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, format = 0, count = 0;
    quint64 total = 0;
    QByteArray storedKey;
    in >> magic >> format >> storedKey >> count >> total;
    // After the header, exactly 4 bytes per page must remain. For example, a count of 3 needs 12
    // bytes left, so a short or padded body fails before any length is read. A negative maxPages
    // allows no pages.
    if (in.status() != QDataStream::Ok || magic != EntryMagic || format != EntryFormat || storedKey != key
        || count > quint32(std::max(0, maxPages)) || in.device()->bytesAvailable() != qint64(count) * 4)
        return std::nullopt;
    QList<qint32> lengths;
    lengths.reserve(count);
    quint64 sum = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        in >> length;
        // Lengths above the qint32 maximum are rejected because they would turn negative when
        // cast.
        if (length == 0 || length > quint32(std::numeric_limits<qint32>::max()))
            return std::nullopt;
        sum += length;
        lengths.append(qint32(length));
    }
    if (in.status() != QDataStream::Ok || sum != total)
        return std::nullopt;
    return lengths;
}

QByteArray keyDigest(const QByteArray& key)
{
    // The index keeps the hex digest rather than the key itself. A serialized key holds newlines
    // and spaces, which would break the index's space- and line-separated fields.
    return ContentHash::of(key).toHex();
}

} // namespace

QByteArray PageBreakKey::serialized() const
{
    // One field per line. The font line is the font as it resolves here, so one QFont that
    // resolves differently on another system makes another key. The "|" after the spaces marks
    // where a SpaceString that ends in spaces ends.
    return "quillon page breaks " + QByteArray::number(EntryFormat) + "\nprogram" + QByteArray(ProductVersion.data(), ProductVersion.size())
        + "\nqt " + QByteArray(qVersion()) + "\nbook " + bookHash.toHex() + "\nline feeds "
        + QByteArray::number(int(needLineFeeds)) + "\nfont " + resolvedFont(font) + "\nwidth " + number(width)
        + "\nlines " + QByteArray::number(allowableLines) + "\nspaces " + spaceString.toUtf8() + "|\n"
        + styleLines();
}

QByteArray PageBreakKey::styleLines() const
{
    QByteArray lines;
    // Either value off its default writes both lines; for example, margin 0 with line spacing 120
    // writes "margin 0" and "line spacing 120".
    if (margin != 0 || lineSpacing != 100)
        lines += "margin " + QByteArray::number(margin) + "\nline spacing " + QByteArray::number(lineSpacing) + "\n";
    if (paragraphs == ParagraphRule::Joined)
        lines += "paragraphs joined\n";
    return lines;
}

PageBreakCache::PageBreakCache(FileSystem& files, const QString& directory)
    : m_files(files)
    , m_directory(directory)
{
}

QString PageBreakCache::standardDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An empty result turns the cache off when passed to the constructor.
    return base.isEmpty() ? QString() : base + QStringLiteral("/page-breaks");
}

QString PageBreakCache::slotPath(int number) const
{
    return m_directory + QStringLiteral("/slot-%1.breaks").arg(number);
}

QString PageBreakCache::indexPath() const
{
    return m_directory + QStringLiteral("/index");
}

// The index's entries, the most recently used first. Lines that do not read
// as a slot, and entries or keys listed twice, are left out.
QList<PageBreakCache::Slot> PageBreakCache::readIndex()
{
    QList<Slot> entries;
    // A missing or unreadable index file gives no entries.
    const std::optional<QByteArray> index = m_files.readFile(indexPath());
    if (!index)
        return entries;
    // Each line is "number digest bytes"; the empty piece after the final newline fails the
    // three-field check.
    for (const QByteArray& line : index->split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        bool numberOk = false, bytesOk = false;
        const Slot slot{fields[0].toInt(&numberOk), fields[1], fields[2].toLongLong(&bytesOk)};
        // Duplicates are checked only against lines already accepted, so the first listing of a
        // number or digest wins.
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const Slot& other) {
            return other.number == slot.number || other.digest == slot.digest;
        });
        // A slot number must be in 0 .. MaxEntries - 1, so the index never names a slot file
        // outside that range.
        if (numberOk && bytesOk && slot.number >= 0 && slot.number < MaxEntries && slot.bytes >= 0
            && slot.digest.size() == 2 * DigestLength && !listed)
            entries.append(slot);
    }
    return entries;
}

void PageBreakCache::writeIndex(const QList<Slot>& entries)
{
    QByteArray index;
    for (const Slot& slot : entries)
        index += QByteArray::number(slot.number) + ' ' + slot.digest + ' ' + QByteArray::number(slot.bytes) + '\n';
    // The result of the replace is not checked.
    m_files.replaceFileAtomically(indexPath(), index, nullptr);
}

int PageBreakCache::freeSlotNumber(const QList<Slot>& entries)
{
    // Returns the lowest unused number; for example, with slots 0, 1 and 3 in use it returns 2. It
    // returns -1 when all MaxEntries are taken.
    for (int number = 0; number < MaxEntries; ++number) {
        if (std::none_of(entries.begin(), entries.end(), [number](const Slot& slot) { return slot.number == number; }))
            return number;
    }
    return -1;
}

std::optional<QList<qint32>> PageBreakCache::find(const QByteArray& key, qint32 maxPages)
{
    if (m_directory.isEmpty())
        return std::nullopt;
    QList<Slot> entries = readIndex();
    const QByteArray digest = keyDigest(key);
    const auto slot = std::find_if(entries.begin(), entries.end(), [&](const Slot& s) { return s.digest == digest; });
    if (slot == entries.end())
        return std::nullopt;
    const std::optional<QByteArray> entry = m_files.readFile(slotPath(slot->number));
    // A missing slot file or an entry that fails to decode is a miss. Its index line stays, and
    // the next store for the same key writes into that slot again.
    std::optional<QList<qint32>> lengths = entry ? decodeEntry(*entry, key, maxPages) : std::nullopt;
    if (lengths && slot != entries.begin()) {
        // Most recently used first; the index is only written when that
        // changes, so opening the same book again writes nothing.
        const Slot used = *slot;
        entries.erase(slot);
        entries.prepend(used);
        writeIndex(entries);
    }
    return lengths;
}

void PageBreakCache::store(const QByteArray& key, const QList<qint32>& pageLengths)
{
    // The directory is made before anything is read, and nothing is stored when it cannot be made.
    if (m_directory.isEmpty() || !m_files.makeDirectory(m_directory))
        return;
    QList<Slot> entries = readIndex();
    const QByteArray digest = keyDigest(key);
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const Slot& s) { return s.digest == digest; });
    int number = -1;
    // A key already listed is rewritten in its own slot.
    if (same != entries.end()) {
        number = same->number;
        entries.erase(same);
    } else if (entries.size() >= MaxEntries) {
        number = entries.takeLast().number; // the least recently used makes room
    } else {
        number = freeSlotNumber(entries);
    }
    const QByteArray entry = encodeEntry(key, pageLengths);
    // If the slot cannot be written, the index is left as it was on disk.
    if (number < 0 || !m_files.replaceFileAtomically(slotPath(number), entry, nullptr))
        return;
    // The new entry goes first as the most recently used.
    entries.prepend({number, digest, entry.size()});
    qint64 bytes = 0;
    // The sizes are summed from the newest entry. The first entry is always kept. At the first
    // later entry that takes the sum over MaxBytes, that entry and every older one are deleted.
    // For example, sizes of 3, 0.5 and 1 MiB sum to 4.5 MiB at the third entry, so it and any
    // after it go.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        bytes += entries[i].bytes;
        if (i > 0 && bytes > MaxBytes) {
            for (qsizetype j = i; j < entries.size(); ++j)
                m_files.removeFile(slotPath(entries[j].number));
            entries.resize(i);
            break;
        }
    }
    writeIndex(entries);
}

} // namespace quillon
