#pragma once
// The help topics that F1 opens from a message.

namespace quillon {

namespace HelpContext {
inline constexpr int Contents = 0;          // no topic of its own: the help file's start
inline constexpr int Bookshelf = 4;         // a missing book file, a full shelf
inline constexpr int Greeting = 5;          // the first-run greeting
inline constexpr int OpeningBooks = 8;      // opening, closing and bringing books in
inline constexpr int Unlisting = 20;        // taking a book off the shelf
inline constexpr int MarkupConversion = 22; // converting a markup book into a text book
} // namespace HelpContext

} // namespace quillon
