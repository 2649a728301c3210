#pragma once
// The help topics that F1 opens from a message.

namespace quillon {

namespace HelpContext {
inline constexpr int Contents = 0;          // no topic of its own: the help file's start
inline constexpr int Reading = 1;           // the main window: reading and turning pages
inline constexpr int Bookshelf = 4;         // a missing book file, a full shelf, all bookmarks placed
inline constexpr int About = 4;             // the About box, beside the bookshelf's topic
inline constexpr int Greeting = 5;          // the first-run greeting
inline constexpr int OpeningBooks = 8;      // opening, closing and bringing books in; moving a bookmark
inline constexpr int Summary = 10;          // the notes on a book
inline constexpr int Bookmarks = 11;        // the bookmark dialog
inline constexpr int AddingBookmarks = 12;  // adding a bookmark, a page marked twice
inline constexpr int ClearBookmark = 12;    // starting a book over from its summary
inline constexpr int Search = 15;           // the search dialog and its messages
inline constexpr int Index = 16;            // the book's index
inline constexpr int IndexAdd = 17;         // adding a word to the index
inline constexpr int Unlisting = 20;        // taking a book off the shelf
inline constexpr int MarkupConversion = 22; // converting a markup book into a text book
// Every context above: each has its topic in the help file.
inline constexpr int All[] = {Contents, Reading, Bookshelf, Greeting, OpeningBooks, Summary, Bookmarks, AddingBookmarks,
                              Search, Index, IndexAdd, Unlisting, MarkupConversion};
} // namespace HelpContext

} // namespace quillon
