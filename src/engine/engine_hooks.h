#pragma once
// Calls from the book text engine into units that are built around it (the
// preference file, the index, bookmarks, the window caption, the toolbar).
// Each hook is optional; an unset hook does nothing.
#include <QString>

#include <functional>

namespace quillon {

struct EngineHooks {
    // Reads the open book's preference file; changeFonts is true when opening.
    std::function<void(bool changeFonts)> readBookPreferences;
    // Hands one index word to the index, which finds its pages.
    std::function<void(const QString& word)> addIndexWord;
    // Recomputes the page of every bookmark from its character position.
    std::function<void()> computeBookmarkPages;
    // Empties both lists of the index dialog.
    std::function<void()> clearIndexLists;
    // Reloads the index entries of a listed book.
    std::function<void()> loadPreviousIndex;
    // Gives the window its book caption (the shelf title or the path).
    std::function<void()> showBookCaption;
    // Enables or greys one toolbar command.
    std::function<void(int element, bool enable)> setButtonState;
};

template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace quillon
