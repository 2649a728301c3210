/*
 * Times the reader session on the paths a reader waits on. switchBook builds a session without
 * windows over a ScriptedPlatform in a temporary root. It opens the book cold, shelves it, closes
 * it and reopens it, then fills the index and updates it. It then times each full-screen toggle
 * and each main-window resize. timed wraps one step in a nanosecond timer and returns
 * milliseconds.
 */
#include "bench_session.h"

#include "bench_index.h"
#include "platform/scripted_platform.h"
#include "session/reader_session.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace quillon::bench {

namespace {

template <typename Step>
double timed(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

SwitchRun switchBook(const QString& path, const SwitchSizes& sizes, const QFont& font, int switches,
                     const QStringList& indexWords)
{
    SwitchRun run;
    QTemporaryDir root;
    ScriptedPlatform platform;
    ReaderSession session(platform.platform(), root.filePath(QStringLiteral("program")));
    session.start();
    // The page-break cache lives inside the temporary root, so the first open starts with no
    // entries and the reopen can use what it stored.
    session.pagination().setPageBreakCacheDirectory(root.filePath(QStringLiteral("cache")));
    DisplayFont displayFont;
    displayFont.name = font.family();
    displayFont.size = font.pointSizeF();
    session.setDisplayFont(displayFont);
    session.setPageSize(ReadingWindow::Main, sizes.main);
    session.setPageSize(ReadingWindow::FullScreen, sizes.fullScreen);

    bool opened = false;
    run.openColdMs = timed([&] { opened = session.openBook(path); });
    // Queued before addToShelf, which asks for the shelf title through the scripted input box.
    platform.inputBox.queueAnswer(QStringLiteral("Benchmark"));
    if (!opened || session.addToShelf() != AddToShelfResult::Added)
        return run;
    session.closeBook(CloseQuestion::DontAsk);
    run.openWarmMs = timed([&] { opened = session.openBook(path); });
    if (!opened)
        return run;
    run.loaded = true;
    run.pages = session.pages().PageCount;
    listIndexWords(session, indexWords);
    session.bookIndex().UpdateAllWords();

    // 2 * switches toggles: each switch is one step to full screen and one step back.
    for (int i = 0; i < 2 * switches; ++i)
        run.fullScreenMs.push_back(timed([&] { session.ToggleFullScreen(); }));
    for (int i = 0; i < 2 * switches; ++i) {
        // Even steps set the maximised size and odd steps the main size; with switches = 2 the
        // sizes go maximised, main, maximised, main. Only pageSizeSettled is timed.
        session.setPageSize(ReadingWindow::Main, i % 2 == 0 ? sizes.maximised : sizes.main);
        run.resizeMs.push_back(timed([&] { session.pageSizeSettled(); }));
    }
    return run;
}

} // namespace quillon::bench
