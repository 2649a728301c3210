#pragma once
// Scripted dialogs: test doubles for the message box, input box, open-file
// dialog, font dialog and help viewer. Each records every call with all its
// arguments and answers from a queue of replies the test sets up. A call that
// finds the queue empty gets the harmless answer (OK, No, the empty string,
// the preset font) and is counted in unexpectedCalls, so a test can assert
// that the code under test asked nothing it was not scripted for.
#include "platform/font_dialog.h"
#include "platform/help_viewer.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillon {

struct ShownMessage {
    QString text;
    MessageButtons buttons;
    QString title;
    int helpContext;

    bool operator==(const ShownMessage&) const = default;
};

class ScriptedMessageBox final : public MessageBox {
public:
    MessageAnswer show(const QString& text, MessageButtons buttons, const QString& title,
                       int helpContext) override;

    // An answer that does not fit the box's buttons (Yes for an OK box) is
    // used up, counted as unexpected and replaced by the harmless answer.
    void queueAnswer(MessageAnswer answer);

    QList<ShownMessage> calls;
    int unexpectedCalls = 0;

private:
    QQueue<MessageAnswer> m_answers;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString proposed;

    bool operator==(const InputRequest&) const = default;
};

class ScriptedInputBox final : public InputBox {
public:
    QString ask(const QString& prompt, const QString& title, const QString& proposed) override;

    void queueAnswer(const QString& answer);
    // The user cancels: the answer is the empty string.
    void queueCancel();

    QList<InputRequest> calls;
    int unexpectedCalls = 0;
    // Runs while the box is up, before it answers: what the window system
    // does meanwhile (another window becomes active, say).
    std::function<void()> whileAsking;

private:
    QQueue<QString> m_answers;
};

struct OpenFileRequest {
    QStringList filters;
    QString startDirectory;
    QString fileName;

    bool operator==(const OpenFileRequest&) const = default;
};

class ScriptedOpenFileDialog final : public OpenFileDialog {
public:
    QString getOpenFileName(const QStringList& filters, const QString& startDirectory,
                            const QString& fileName) override;

    void queueAnswer(const QString& path);
    void queueCancel();

    QList<OpenFileRequest> calls;
    int unexpectedCalls = 0;

private:
    QQueue<QString> m_answers;
};

class ScriptedFontDialog final : public FontDialog {
public:
    FontChoice choose(const FontChoice& preset) override;

    void queueAnswer(const FontChoice& choice);
    // The user cancels: the answer is the preset.
    void queueCancel();

    // The preset of every call.
    QList<FontChoice> calls;
    int unexpectedCalls = 0;

private:
    QQueue<std::optional<FontChoice>> m_answers;
};

struct HelpRequest {
    QString helpFile;
    std::optional<int> context; // none for the contents

    bool operator==(const HelpRequest&) const = default;
};

class RecordingHelpViewer final : public HelpViewer {
public:
    void showContents(const QString& helpFile) override;
    void showContext(const QString& helpFile, int context) override;

    QList<HelpRequest> calls;
};

} // namespace quillon
