#pragma once
// The help topics that F1 opens from a message.

namespace quillon {

namespace HelpContext {
inline constexpr int Contents = 0;         // no topic of its own: the help file's start
inline constexpr int Bookshelf = 4;        // a missing book file, a full shelf, all bookmarks placed
inline constexpr int Greeting = 5;         // the first-run greeting
inline constexpr int OpeningBooks = 8;     // opening, closing and bringing books in; moving a bookmark
inline constexpr int Bookmarks = 11;       // the bookmark dialog
inline constexpr int AddingBookmarks = 12; // adding a bookmark, a page marked twice
inline constexpr int Search = 15;          // the search dialog and its messages
inline constexpr int Unlisting = 20;       // taking a book off the shelf
} // namespace HelpContext

} // namespace quillon
