#pragma once
// Filling the index of a listed book from its preference file, and keeping
// IndexList in alphabetical order.
#include "engine/reader_state.h"
#include "library/library_context.h"

#include <QString>

namespace quillon {

// Puts line into IndexList at its place in alphabetical order, ignoring
// case; a line equal to others goes after them.
void addIndexLine(IndexState& index, const QString& line);

// Adds every word of the index section of the open book's preference file,
// followed by " - ", to IndexList. Nothing when the book has no preference
// file. Returns the number of words added.
int LoadPreviousIndex(const LibraryContext& context, IndexState& index);

} // namespace quillon
