#pragma once
// Opens a book file: reads the book's preferences when it is on the shelf,
// paginates it, and re-attaches its index words and bookmarks.
#include "engine_hooks.h"
#include "reader_state.h"

#include <QString>

namespace quillon {

class Pagination;

class BookLoader {
public:
    BookLoader(BookState& book, Pagination& pagination, EngineHooks& hooks);

    // True when the book was loaded and is shown. changeFonts is true when a
    // book is opened, false when the open book is formatted anew.
    bool LoadBookWithPreferences(const QString& path, qint16 fileType, bool ChangeFonts);

private:
    BookState& m_book;
    Pagination& m_pagination;
    EngineHooks& m_hooks;
};

} // namespace quillon
