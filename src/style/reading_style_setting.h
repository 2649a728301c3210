#pragma once
// ReadingStyleSetting: the Reading Style command. It holds the reader's
// style for the session (loaded from the settings at the start), shows the
// dialog that edits it, and takes a new style: kept in the settings, told
// to the windows at once, and, when it changes how the pages are cut (the
// margin, the line spacing, justification or the paragraph rule), the open
// book paginated again at the reader's place.
//
// A style is written only when the reader changes one: a reader who never
// does leaves the settings as they were. QtCore and QtGui only; the dialog
// shows this state and hands the reader's choice back.
#include "engine/reader_state.h"
#include "engine/reading_style.h"
#include "session/command_unit.h"

namespace quillon {

class FileSystem;
class MessageBox;
class SessionRequests;
class SessionView;
class SettingsStore;

class ReadingStyleSetting : public CommandUnit {
public:
    // style is the session's, which this unit alone changes.
    ReadingStyleSetting(ReadingStyle& style, const BookState& book, BookmarkState& bookmarks, FileSystem& files,
                        SessionView& view,
                        SettingsStore& settings, MessageBox& messages, SessionRequests& requests);

    const ReadingStyle& style() const { return m_style; }
    bool dialogShown() const { return m_shown; }

    bool runs(Command command) const override { return command == Command::ReadingStyle; }
    void run(Command command) override;

    // The stored style becomes the session's (at the start).
    void load();
    // The dialog comes up, or goes.
    void showDialog();
    void closeDialog();
    // The reader's new style; its numbers are brought into their ranges.
    // Nothing happens when it is the style held or while long work runs.
    // True when it was taken.
    bool setStyle(const ReadingStyle& style);

private:
    void repaginate(ParagraphRule before);

    ReadingStyle& m_style;
    const BookState& m_book;
    BookmarkState& m_bookmarks;
    FileSystem& m_files;
    SessionView& m_view;
    SettingsStore& m_settings;
    MessageBox& m_messages;
    SessionRequests& m_requests;
    bool m_shown = false;
};

// Whether two styles cut a book into the same pages: they differ at most
// in their colours.
bool sameLayout(const ReadingStyle& a, const ReadingStyle& b);

} // namespace quillon
