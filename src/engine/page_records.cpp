/*
 * Builds stored page texts and keeps two running-total arrays for a PageRecords, so that each
 * position query is a binary search. The constructor and append fill both totals page by page. The
 * stored total adds each text's size; the book total adds that size less pageDecorationLength for
 * the page's number and the geometry's SpaceString. Every query that takes a pageLimit clips the
 * search to limitTo(pageLimit) pages.
 */
#include "page_records.h"

#include <algorithm>
#include <limits>

namespace quillon {

namespace {

const QString PageBreak = QStringLiteral("\r\n\r\n");

} // namespace

QString storedPageText(const QString& bookText, const QString& SpaceString, qint32 number)
{
    return PageBreak + bookText + PageBreak + SpaceString + QString::number(number);
}

qsizetype pageDecorationLength(const QString& SpaceString, qint32 number)
{
    // With a 5-character SpaceString, page 12 adds 2 × 4 + 5 + 2 = 15 characters, matching what
    // storedPageText puts around its book text.
    return 2 * PageBreak.size() + SpaceString.size() + QString::number(number).size();
}

Spread spreadOf(qint32 page)
{
    // Page 4 gives {3, 1}; page 3 gives {3, 0}.
    if (page % 2 == 0)
        return {page - 1, 1};
    return {page, 0};
}

PageRecords::PageRecords(QStringList texts, PageGeometry geometry)
    : m_texts(std::move(texts))
    , m_geometry(std::move(geometry))
{
    m_storedEnds.reserve(m_texts.size());
    m_bookEnds.reserve(m_texts.size());
    qint64 stored = 0;
    qint64 book = 0;
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        const qsizetype length = m_texts.at(i).size();
        stored += length;
        // The page number is i + 1, so the decoration grows by one each time page numbers gain a
        // digit.
        book += length - pageDecorationLength(m_geometry.SpaceString, qint32(i) + 1);
        m_storedEnds.append(stored);
        m_bookEnds.append(book);
    }
}

PageRecords::PageRecords(const QStringList& texts)
    : PageRecords(texts, PageGeometry{})
{
}

PageRecords::PageRecords(std::initializer_list<QString> texts)
    : PageRecords(QStringList(texts), PageGeometry{})
{
}

void PageRecords::clear()
{
    m_texts.clear();
    m_storedEnds.clear();
    m_bookEnds.clear();
}

void PageRecords::append(const QString& storedText)
{
    const qint32 number = qint32(m_texts.size()) + 1;
    const qint64 stored = m_storedEnds.isEmpty() ? 0 : m_storedEnds.last();
    const qint64 book = m_bookEnds.isEmpty() ? 0 : m_bookEnds.last();
    m_texts.append(storedText);
    m_storedEnds.append(stored + storedText.size());
    m_bookEnds.append(book + storedText.size() - pageDecorationLength(m_geometry.SpaceString, number));
}

void PageRecords::squeeze()
{
    m_texts.squeeze();
    m_storedEnds.squeeze();
    m_bookEnds.squeeze();
}

qint32 PageRecords::limitTo(qint32 pageLimit) const
{
    // Clamps pageLimit to 0 .. the page count.
    return std::max<qint32>(0, std::min<qint32>(pageLimit, qint32(m_texts.size())));
}

qint32 PageRecords::positionOfPage(qint32 page) const
{
    // For page 3, before is 2 and the result is m_storedEnds[1], the stored length of pages 1 and
    // 2. Page 1 or lower gives 0.
    const qint32 before = std::min<qint32>(page - 1, qint32(m_texts.size()));
    if (before <= 0)
        return 0;
    return qint32(std::min<qint64>(m_storedEnds.at(before - 1), std::numeric_limits<qint32>::max()));
}

qint32 PageRecords::pageHoldingPosition(qint64 position, qint32 pageLimit) const
{
    if (position < 0)
        return 0;
    const auto first = m_storedEnds.cbegin();
    const auto last = first + limitTo(pageLimit);
    // The first page that ends after the position starts at or before it.
    const auto holding = std::upper_bound(first, last, position);
    // With ends {10, 25}, position 10 finds 25 and gives page 2; position 25 reaches last and
    // gives 0.
    return holding == last ? 0 : qint32(holding - first) + 1;
}

qint32 PageRecords::pageReachingPosition(qint64 position, qint32 pageLimit) const
{
    const qint32 count = limitTo(pageLimit);
    if (position < 0)
        return count;
    const auto first = m_storedEnds.cbegin();
    const auto last = first + count;
    // With ends {10, 25}, position 10 finds 10 and gives page 1, so a boundary belongs to the
    // earlier page; a position beyond 25 gives the count.
    const auto reaching = std::lower_bound(first, last, position);
    return reaching == last ? count : qint32(reaching - first) + 1;
}

qint64 PageRecords::bookOffsetOfPage(qint32 page) const
{
    const qint32 before = std::min<qint32>(page - 1, qint32(m_texts.size()));
    return before <= 0 ? 0 : m_bookEnds.at(before - 1);
}

qint32 PageRecords::pageOfBookOffset(qint64 offset, qint32 pageLimit) const
{
    const qint32 count = limitTo(pageLimit);
    const auto first = m_bookEnds.cbegin();
    const auto last = first + count;
    // An offset equal to a page's book end belongs to the next page; an offset past every end
    // gives the count.
    const auto holding = std::upper_bound(first, last, offset);
    return holding == last ? count : qint32(holding - first) + 1;
}

} // namespace quillon
