/*
 * Converts one markup file to a text file in three steps: ConvertFromHTML checks the size,
 * readAndConvert reads, decodes and runs the passes, and decideTarget chooses whether to write.
 * The event pump and the caller's progress callback are joined into one callback, so every caption
 * the passes send also gives pending window events a chance to run. Writing goes through
 * replaceFileAtomically, so a failed save leaves NewFileName as it was.
 */
#include "markup/markup_converter.h"

#include "engine/text_decoding.h"
#include "platform/file_system.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/time_sliced_pump.h"

namespace quillon {

MarkupConverter::MarkupConverter(FileSystem& files, MessageBox& messages, EventPump& events,
                                 MarkupProgress progress)
    : m_files(files)
    , m_messages(messages)
    , m_events(events)
    , m_progress(std::move(progress))
{
}

bool MarkupConverter::ConvertFromHTML(QString OldFileName, QString NewFileName)
{
    const qint64 size = m_files.fileSize(OldFileName);
    // A negative size is refused like an oversized one, with the same too-large message.
    if (size < 0 || size > MarkupSizeLimit) {
        tellTooLarge();
        return false;
    }
    TimeSlicedPump events(m_events);
    // The callback refers to the local TimeSlicedPump, so it is only valid during this call and
    // must not be kept after it returns.
    const MarkupProgress progress = [this, &events](const QString& caption) {
        if (m_progress)
            m_progress(caption);
        events.maybeProcess();
    };
    // Events already pending are handled once before the read and the passes begin.
    events.processNow();
    const std::optional<QString> text = readAndConvert(OldFileName, progress);
    if (!text)
        return false;

    progress(QStringLiteral("Save"));
    // decideTarget compares these exact bytes, trailing CR LF included, so an identical earlier
    // result is recognised byte for byte.
    const QByteArray contents = text->toUtf8() + "\r\n";
    switch (decideTarget(NewFileName, contents)) {
    case TargetDecision::AlreadyWritten:
        return true;
    case TargetDecision::Keep:
        return false;
    case TargetDecision::Write:
        break;
    }
    QString error;
    if (!m_files.replaceFileAtomically(NewFileName, contents, &error)) {
        m_messages.show(QStringLiteral("The converted book could not be saved.") + QLatin1Char('\r') + error,
                        MessageButtons::Ok, ProgramName, HelpContext::MarkupConversion);
        return false;
    }
    return true;
}

std::optional<QString> MarkupConverter::readAndConvert(const QString& markupPath, const MarkupProgress& progress)
{
    QString error;
    const std::optional<QByteArray> bytes = m_files.readFile(markupPath, &error);
    if (!bytes) {
        m_messages.show(QStringLiteral("The markup book could not be converted.") + QLatin1Char('\r') + error,
                        MessageButtons::Ok, ProgramName, HelpContext::MarkupConversion);
        return std::nullopt;
    }
    // The file may have grown since its size was read.
    if (bytes->size() > MarkupSizeLimit) {
        tellTooLarge();
        return std::nullopt;
    }
    // Decodes the bytes, rebuilds the working text with each line preceded by a space, then runs
    // the passes with the wrapped progress callback.
    return convertMarkupText(markupWorkingText(decodeText(*bytes)), progress);
}

MarkupConverter::TargetDecision MarkupConverter::decideTarget(const QString& target,
                                                              const QByteArray& contents)
{
    if (!m_files.exists(target))
        return TargetDecision::Write;
    // An earlier conversion of the same file: nothing to write, nothing lost.
    if (m_files.fileSize(target) == contents.size()) {
        const std::optional<QByteArray> existing = m_files.readFile(target);
        if (existing && *existing == contents)
            return TargetDecision::AlreadyWritten;
    }
    const QString question = QStringLiteral("The file ") + target + QStringLiteral(" already holds a different book.")
        + QLatin1Char('\r') + QStringLiteral("Shall I replace it?");
    const MessageAnswer answer =
        m_messages.show(question, MessageButtons::YesNo, ProgramName, HelpContext::MarkupConversion);
    // Any answer other than Yes keeps the existing file.
    return answer == MessageAnswer::Yes ? TargetDecision::Write : TargetDecision::Keep;
}

void MarkupConverter::tellTooLarge()
{
    m_messages.show(QStringLiteral("This HTML file is too large to be viewed by the 16-bit version on Quillon."),
                    MessageButtons::Ok, ProgramName, HelpContext::MarkupConversion);
}

} // namespace quillon
