#pragma once
// MarkupConverter: turns a markup book into a plain-text book
// (ConvertFromHTML). It refuses a file larger than MarkupSizeLimit, reads
// the file as text, runs the passes of markup_passes.h and writes the
// result, UTF-8 and ended by one CR LF. It shows the progress of the
// passes through a callback (the page label, in the reader) and lets the
// window's events through at most every 20 ms; it opens no window and can
// run without one.
//
// Nothing is ever left half written: the text file is written beside its
// place and renamed over it. A text file of that name that holds a
// different text is only replaced when the reader agrees. Every refusal
// and failure is told through the message box, naming the file and why.
#include "markup/markup_passes.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillon {

class EventPump;
class FileSystem;
class MessageBox;

// The largest markup file converted, in bytes.
inline constexpr qint64 MarkupSizeLimit = 64000;

class MarkupConverter {
public:
    // files, messages and events must outlive the converter; progress
    // receives the page label's captions.
    MarkupConverter(FileSystem& files, MessageBox& messages, EventPump& events, MarkupProgress progress);

    // Converts the markup file OldFileName into the text file NewFileName.
    // True when NewFileName holds the converted text; false after telling
    // the reader why not, with NewFileName as it was.
    bool ConvertFromHTML(QString OldFileName, QString NewFileName);

private:
    // The converted text of the markup file, or nothing after telling why.
    std::optional<QString> readAndConvert(const QString& markupPath, const MarkupProgress& progress);
    enum class TargetDecision { Write, AlreadyWritten, Keep };
    // Whether contents are written to target: a file there that holds a
    // different text is replaced only when the reader says so.
    TargetDecision decideTarget(const QString& target, const QByteArray& contents);
    void tellTooLarge();

    FileSystem& m_files;
    MessageBox& m_messages;
    EventPump& m_events;
    MarkupProgress m_progress;
};

} // namespace quillon
