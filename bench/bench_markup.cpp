/*
 * Times a markup conversion without a window. convertFile runs MarkupConverter::ConvertFromHTML
 * from start to finish on real files, with a console message box and a caption callback that does
 * nothing. It then times convertMarkupText alone over the working text that workingTextOf builds
 * from the same input. referenceMilliseconds times the reference conversion over that same working
 * text, so the passes and the reference get the same input.
 */
#include "bench_markup.h"

#include "engine/text_decoding.h"
#include "markup/markup_converter.h"
#include "platform/message_box.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_file_system.h"
#include "reference_markup.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace quillon::bench {

namespace {

// Prints every message; a question is answered Yes, as the output file
// named on the command line is meant to be replaced.
class ConsoleMessageBox final : public MessageBox {
public:
    MessageAnswer show(const QString& text, MessageButtons buttons, const QString&, int) override
    {
        // Carriage returns become line breaks, so a message of several lines prints as separate
        // console lines.
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(u'\r', u'\n')));
        // Yes/No questions get Yes and every other button set gets Ok, so no question holds up the
        // run.
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
};

double millisecondsOf(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Returns an empty string when the input cannot be opened; the timed passes then run over nothing.
QString workingTextOf(const QString& in)
{
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return markupWorkingText(decodeText(file.readAll()));
}

} // namespace

ConversionRun convertFile(const QString& in, const QString& out)
{
    QtFileSystem files;
    ConsoleMessageBox messages;
    QtEventPump events;
    // The captions go nowhere: no window observes them.
    MarkupConverter converter(files, messages, events, [](const QString&) {});

    ConversionRun run;
    QElapsedTimer timer;
    timer.start();
    run.converted = converter.ConvertFromHTML(in, out);
    run.milliseconds = millisecondsOf(timer);

    const QString working = workingTextOf(in);
    // The timer restarts after the working text is built, so reading and decoding are left out of
    // passesMilliseconds.
    timer.start();
    convertMarkupText(working, [](const QString&) {});
    run.passesMilliseconds = millisecondsOf(timer);
    return run;
}

double referenceMilliseconds(const QString& in)
{
    const QString working = workingTextOf(in);
    QStringList captions;
    QElapsedTimer timer;
    timer.start();
    test::referenceConvert(working, &captions);
    return millisecondsOf(timer);
}

} // namespace quillon::bench
