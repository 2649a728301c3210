#pragma once
// LibraryContext: the program state and the services that the preference
// files and the bookshelf list are read into and written from. It refers to
// objects owned elsewhere (the application, or a test).
#include "engine/reader_state.h"
#include "library/directories.h"
#include "library/shelf_state.h"

namespace quillon {

class FileSystem;

struct LibraryContext {
    const Directories& directories;
    FileSystem& fileSystem;
    ShelfState& shelf;
    BookState& book;
    PageState& pages;         // BookmarkPosition
    DisplayFont& font;        // the font of the page controls
    BookmarkState& bookmarks;
};

} // namespace quillon
