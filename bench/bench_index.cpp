#include "bench_index.h"

#include "platform/scripted_platform.h"
#include "session/reader_session.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace quillon::bench {

void listIndexWords(ReaderSession& session, const QStringList& words)
{
    // As the reader adds a word selected on a page: the index's own
    // command, which tells the windows of each new entry.
    for (const QString& word : words)
        session.bookIndex().BackGroundAddAWord(word);
}

IndexRun updateIndexOfFile(const QString& path, const QSizeF& page, const QFont& font, const QStringList& words)
{
    IndexRun run;
    QTemporaryDir root;
    ScriptedPlatform platform;
    ReaderSession session(platform.platform(), root.filePath(QStringLiteral("program")));
    session.start();
    DisplayFont displayFont;
    displayFont.name = font.family();
    displayFont.size = font.pointSizeF();
    session.setDisplayFont(displayFont);
    session.setPageSize(ReadingWindow::Main, page);
    // The book stays where it is; it goes on the shelf under a title.
    if (!session.openBook(path))
        return run;
    platform.inputBox.queueAnswer(QStringLiteral("Benchmark"));
    if (session.addToShelf() != AddToShelfResult::Added)
        return run;
    run.loaded = true;
    run.pages = session.pages().PageCount;

    listIndexWords(session, words);
    QElapsedTimer timer;
    timer.start();
    session.bookIndex().UpdateAllWords();
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    run.lines = session.index().IndexList;
    return run;
}

} // namespace quillon::bench
