/*
 * Paginates a book without a window using the reader's own loader. It then builds a TextSearch
 * over the same pages, display, view and event pump and times FindButtonClick alone, `repeat`
 * times, reporting the median step. Dialogs go to a ScriptedMessageBox.
 */
#include "bench_search.h"

#include "bench_pagination.h"
#include "engine/book_reader.h"
#include "platform/scripted_dialogs.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace quillon::bench {

SearchRun searchFile(const QString& path, const QSizeF& page, const QFont& font, const QString& text,
                     CaseRule caseRule, WordRule wordRule, int repeat)
{
    HeadlessReader reader(font, page);
    SearchRun run;
    qint32 numberOfPages = 0;
    run.loaded = reader.pagination.LoadBook(path, FileTypeCode::Text, numberOfPages);
    if (!run.loaded)
        return run;
    // The "not found" message is answered at once.
    ScriptedMessageBox messages;
    TextSearch search(reader.pages, reader.display, reader.view, reader.events, messages);
    search.setMatchCase(caseRule == CaseRule::Match);
    search.setWholeWordOnly(wordRule == WordRule::WholeWord);

    std::vector<double> times;
    // A repeat below 1 still runs one step, so times is never empty and the median index is valid.
    for (int i = 0; i < std::max(1, repeat); ++i) {
        search.keyPressedInField(); // each step starts from the first page
        QElapsedTimer timer;
        timer.start();
        const qint32 found = search.FindButtonClick(text);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // found + 1 turns the 0-based page into the 1-based one; a miss is reported as 0, so found
        // is -1 then. Only the last step's page is kept.
        run.foundPage = found + 1;
    }
    std::sort(times.begin(), times.end());
    // With 4 steps, index 2 is taken, which is the upper of the two middle values.
    run.milliseconds = times[times.size() / 2];
    return run;
}

} // namespace quillon::bench
