/*
 * Loads a book that is plain text: when the book is listed it reads its preferences first, then
 * paginates it through Pagination, and only on success hands the stored index words to the index
 * and recomputes bookmark pages. BookIsOpen records whether the load succeeded.
 */
#include "book_loader.h"

#include "book_reader.h"
#include "pagination.h"

namespace quillon {

BookLoader::BookLoader(BookState& book, Pagination& pagination, EngineHooks& hooks)
    : m_book(book)
    , m_pagination(pagination)
    , m_hooks(hooks)
{
}

bool BookLoader::LoadBookWithPreferences(const QString& path, qint16 fileType, bool ChangeFonts)
{
    if (fileType != FileTypeCode::Text) {
        m_book.BookIsOpen = false;
        return false;
    }
    if (m_book.BookIsListed)
        callHook(m_hooks.readBookPreferences, ChangeFonts);

    qint32 numberOfPages = 0;
    if (!m_pagination.LoadBook(path, fileType, numberOfPages)) {
        m_book.BookIsOpen = false;
        return false;
    }
    m_book.BookIsOpen = true;

    // Index words go to the index only after pagination has succeeded; the list is then cleared,
    // so a later load does not add them twice.
    for (const QString& word : std::as_const(m_book.IndexWords)) {
        if (!word.isEmpty())
            callHook(m_hooks.addIndexWord, word);
    }
    m_book.IndexWords.clear();
    callHook(m_hooks.computeBookmarkPages);
    return true;
}

} // namespace quillon
