/*
 * Records every dialog call, then answers it from that dialog's queue of scripted replies. The
 * shared nextReply returns the front reply. On an empty queue it counts the call as unexpected and
 * returns nothing, which each double turns into its harmless answer. A cancel is queued as the
 * empty string, or for fonts as no choice.
 */
#include "platform/scripted_dialogs.h"

namespace quillon {

namespace {

// An OK box takes only Ok; any other button set takes Yes or No.
bool fits(MessageAnswer answer, MessageButtons buttons)
{
    if (buttons == MessageButtons::Ok)
        return answer == MessageAnswer::Ok;
    return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
}

// Ok for an OK box, No for any other.
MessageAnswer harmlessAnswer(MessageButtons buttons)
{
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

// Takes the next scripted reply, or counts the call as unexpected.
template <typename Reply>
std::optional<Reply> nextReply(QQueue<Reply>& replies, int& unexpectedCalls)
{
    if (replies.isEmpty()) {
        ++unexpectedCalls;
        return std::nullopt;
    }
    return replies.dequeue();
}

} // namespace

MessageAnswer ScriptedMessageBox::show(const QString& text, MessageButtons buttons,
                                       const QString& title, int helpContext)
{
    calls.append({text, buttons, title, helpContext});
    const std::optional<MessageAnswer> answer = nextReply(m_answers, unexpectedCalls);
    if (!answer)
        return harmlessAnswer(buttons);
    // The misfitting reply has already been dequeued, so it is used up and the next call gets the
    // one after it.
    if (!fits(*answer, buttons)) {
        ++unexpectedCalls;
        return harmlessAnswer(buttons);
    }
    return *answer;
}

void ScriptedMessageBox::queueAnswer(MessageAnswer answer)
{
    m_answers.enqueue(answer);
}

QString ScriptedInputBox::ask(const QString& prompt, const QString& title,
                              const QString& proposed)
{
    calls.append({prompt, title, proposed});
    // Runs before the reply is taken, so the callback may still queue the answer this call
    // returns.
    if (whileAsking)
        whileAsking();
    return nextReply(m_answers, unexpectedCalls).value_or(QString());
}

void ScriptedInputBox::queueAnswer(const QString& answer)
{
    m_answers.enqueue(answer);
}

void ScriptedInputBox::queueCancel()
{
    m_answers.enqueue(QString());
}

QString ScriptedOpenFileDialog::getOpenFileName(const QStringList& filters,
                                                const QString& startDirectory,
                                                const QString& fileName)
{
    calls.append({filters, startDirectory, fileName});
    return nextReply(m_answers, unexpectedCalls).value_or(QString());
}

void ScriptedOpenFileDialog::queueAnswer(const QString& path)
{
    m_answers.enqueue(path);
}

void ScriptedOpenFileDialog::queueCancel()
{
    m_answers.enqueue(QString());
}

FontChoice ScriptedFontDialog::choose(const FontChoice& preset)
{
    calls.append(preset);
    // An empty outer optional means no reply was queued, an empty inner one a queued cancel; both
    // give back the preset.
    const std::optional<std::optional<FontChoice>> answer = nextReply(m_answers, unexpectedCalls);
    if (!answer || !*answer)
        return preset;
    return **answer;
}

void ScriptedFontDialog::queueAnswer(const FontChoice& choice)
{
    m_answers.enqueue(choice);
}

void ScriptedFontDialog::queueCancel()
{
    m_answers.enqueue(std::nullopt);
}

void RecordingHelpViewer::showContents(const QString& helpFile)
{
    // A contents request is recorded with no context, which tells it apart from showContext.
    calls.append({helpFile, std::nullopt});
}

void RecordingHelpViewer::showContext(const QString& helpFile, int context)
{
    calls.append({helpFile, context});
}

} // namespace quillon
