#pragma once
// The program state that the shelf list and the preference files are read
// into and written from, owned in one place for the suites and fuzz targets
// of those files: the directories, the shelf table, the open book, its
// pages, the display font and the bookmarks, with a LibraryContext over
// them. Header only, so that the fuzz targets can use it without the test
// support library.
#include "library/library_context.h"

namespace quillon::test {

struct LibraryState {
    Directories directories;
    ShelfState shelf;
    BookState book;
    PageState pages;
    DisplayFont font;
    BookmarkState bookmarks;

    // A context over this state whose files go through files.
    LibraryContext contextOver(FileSystem& files)
    {
        return {directories, files, shelf, book, pages, font, bookmarks};
    }
};

// The state with a file system of its own and the context over both.
template <typename Files>
struct LibraryWorld : LibraryState {
    Files fileSystem;
    LibraryContext context = contextOver(fileSystem);
};

} // namespace quillon::test
