#pragma once
// PageRecords: the pages one pagination made, as a plain value. It holds the
// stored page texts, the running totals of their stored lengths and of their
// book text (decorations left out), and the geometry they were cut for, and
// answers the questions the reader asks of pages (which page holds a
// position, where a page starts, which spread shows it) by binary search.
//
// The texts are a QStringList, shared on copy, so keeping copies of a
// pagination (kept pages, the main window's pages while the full-screen
// window reads) costs next to nothing.
#include "page_layout.h"
#include "reading_style.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace quillon {

// The stored text of page `number`: two empty lines, the book text, two line
// breaks, then SpaceString and the page number as the last line.
QString storedPageText(const QString& bookText, const QString& SpaceString, qint32 number);

// The characters storedPageText adds around the book text of page `number`.
qsizetype pageDecorationLength(const QString& SpaceString, qint32 number);

// What the pages of a pagination are cut for.
struct PageGeometry {
    PageGeometry() = default;
    // The program's own page: no margin, lines one font line height apart.
    PageGeometry(QSizeF size, QFont pageFont, qint16 lines, QString spaces)
        : pageSize(size)
        , font(std::move(pageFont))
        , AllowableLines(lines)
        , SpaceString(std::move(spaces))
    {
    }

    QSizeF pageSize;           // the page of the reading window
    QFont font;                // the display font
    qint16 AllowableLines = 0; // display lines of book text on one page
    QString SpaceString;       // brings a two-digit page number to mid-page
    // How the text sits inside the page (margin, line spacing, justified
    // lines) and how book lines make paragraphs. The defaults are the
    // program's own page.
    PageTextLayout layout;
    ParagraphRule paragraphs = ParagraphRule::Design;

    // The width the text is broken at: the page less its margins.
    double textWidth() const { return pageSize.width() - 2.0 * layout.margin; }
};

// The spread that shows a page: odd pages are left pages, an even page is
// the right page of the spread that starts one before it.
struct Spread {
    qint32 left = 0; // the spread's left page
    qint16 pane = 0; // 0: the page is the left one, 1: the right one
};
Spread spreadOf(qint32 page);

class PageRecords {
public:
    PageRecords() = default;
    // Pages cut for geometry; their book text is their stored text less the
    // decorations geometry's SpaceString gives.
    PageRecords(QStringList texts, PageGeometry geometry);
    // Pages put together by hand, for no geometry in particular (an empty
    // SpaceString).
    PageRecords(const QStringList& texts); // NOLINT: stands where a list of texts did
    PageRecords(std::initializer_list<QString> texts);

    const PageGeometry& geometry() const { return m_geometry; }
    const QStringList& texts() const { return m_texts; }
    operator const QStringList&() const { return m_texts; } // NOLINT: reads as the list of texts

    // The texts, read as a QStringList: element k is page k + 1.
    qsizetype size() const { return m_texts.size(); }
    bool isEmpty() const { return m_texts.isEmpty(); }
    const QString& at(qsizetype index) const { return m_texts.at(index); }
    const QString& operator[](qsizetype index) const { return m_texts.at(index); }
    QString value(qsizetype index) const { return m_texts.value(index); }
    QStringList mid(qsizetype position, qsizetype length = -1) const { return m_texts.mid(position, length); }
    QStringList::const_iterator begin() const { return m_texts.cbegin(); }
    QStringList::const_iterator end() const { return m_texts.cend(); }
    friend bool operator==(const PageRecords& a, const QStringList& b) { return a.m_texts == b; }
    friend bool operator==(const QStringList& a, const PageRecords& b) { return a == b.m_texts; }
    friend bool operator==(const PageRecords& a, const PageRecords& b) { return a.m_texts == b.m_texts; }

    // Changes for pages put together by hand; the geometry stays.
    void clear();
    void append(const QString& storedText);
    void squeeze();

    // Position arithmetic. A position counts stored page text from the start
    // of page 1; a book offset counts book text alone. Queries that take a
    // pageLimit look at the first pageLimit pages only (PageCount is 0 while
    // a load runs).

    // Stored text of pages 1 .. page - 1, at most the int32 range.
    qint32 positionOfPage(qint32 page) const;
    // The page whose stored text holds position (its start included, its
    // end not), or 0 for none.
    qint32 pageHoldingPosition(qint64 position, qint32 pageLimit) const;
    // The first page whose stored text reaches position, its end included
    // (a position on the boundary belongs to the page before it); the last
    // page for a position outside the pages, 0 without pages.
    qint32 pageReachingPosition(qint64 position, qint32 pageLimit) const;
    // Book text of pages 1 .. page - 1.
    qint64 bookOffsetOfPage(qint32 page) const;
    // The page whose book text holds the character at offset, or the last
    // page for an offset beyond the book; 0 without pages.
    qint32 pageOfBookOffset(qint64 offset, qint32 pageLimit) const;

private:
    qint32 limitTo(qint32 pageLimit) const;

    QStringList m_texts;
    QList<qint64> m_storedEnds; // element k: stored text of pages 1 .. k + 1
    QList<qint64> m_bookEnds;   // element k: book text of pages 1 .. k + 1
    PageGeometry m_geometry;
};

} // namespace quillon
