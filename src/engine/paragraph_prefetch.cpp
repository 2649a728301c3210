/*
 * Splits the appended stream into paragraphs at CR, LF or U+2029 and queues each complete,
 * non-empty one within the length limit as a job keyed by its stream start. Workers and the
 * paginator's thread take up jobs in order through layOutNextJob; m_nextQueued marks the first job
 * no one took up. take hands over a job's lines only for an exact stretch. One mutex guards the
 * queue, counters and states, and layout runs with it released.
 */
#include "paragraph_prefetch.h"

#include <algorithm>

namespace quillon {

ParagraphPrefetch::ParagraphPrefetch(const QFont& font, qreal width, int threads, int maxLength,
                                     qsizetype startLength)
    : m_font(font)
    , m_fontDescription(font.toString())
    , m_threadCount(std::max(1, threads))
    , m_width(width)
    , m_maxLength(maxLength)
    , m_startLength(startLength)
{
}

ParagraphPrefetch::~ParagraphPrefetch()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so a worker cannot miss it between its check and its wait; each
        // worker finishes its job in hand, then returns.
        m_ending = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ParagraphPrefetch::append(const QString& piece)
{
    qsizetype from = 0; // where the piece's text of the current paragraph starts
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c != u'\r' && c != u'\n' && c != 0x2029)
            continue;
        const int position = m_end + int(i);
        // A LF that opens the paragraph a CR started completes a CRLF, so no empty paragraph is
        // submitted: "a\r\nb" submits "a" at 0 and starts "b" at 3.
        const bool secondHalfOfCrLf = c == u'\n' && m_afterCr && position == m_paragraphStart;
        if (!secondHalfOfCrLf) {
            addToParagraph(QStringView(piece).sliced(from, i - from));
            submit();
        }
        m_paragraphStart = position + 1;
        m_afterCr = c == u'\r';
        from = i + 1;
    }
    addToParagraph(QStringView(piece).sliced(from));
    m_end += int(piece.size());
}

void ParagraphPrefetch::addToParagraph(QStringView text)
{
    if (m_tooLong)
        return;
    // The text is dropped and the rest ignored until submit, so the paginator lays this paragraph
    // out itself.
    if (m_paragraph.size() + text.size() > m_maxLength) {
        m_tooLong = true;
        m_paragraph.clear();
        return;
    }
    m_paragraph += text;
}

// Queues the completed paragraph, and starts the workers once enough wait.
void ParagraphPrefetch::submit()
{
    if (!m_paragraph.isEmpty() && !m_tooLong) {
        auto job = std::make_shared<Job>();
        job->start = m_paragraphStart;
        job->text = m_paragraph;
        qsizetype waiting = 0;
        {
            const std::lock_guard lock(m_mutex);
            m_waitingCharacters += job->text.size();
            waiting = m_waitingCharacters;
            m_jobs.push_back(std::move(job));
        }
        m_queued.notify_one();
        // Workers start only once, when waiting characters first reach m_startLength; before that,
        // take lays jobs out here.
        if (m_threads.empty() && waiting >= m_startLength) {
            while (int(m_threads.size()) < m_threadCount)
                m_threads.emplace_back([this] { work(); });
        }
    }
    m_paragraph.clear();
    m_tooLong = false;
}

std::optional<QList<LineSpan>> ParagraphPrefetch::take(int start, int end)
{
    std::unique_lock lock(m_mutex);
    // Popping a job shifts every index, so m_nextQueued follows when that job was taken up; a
    // worker running it keeps its own pointer.
    while (!m_jobs.empty() && m_jobs.front()->start < start) {
        m_waitingCharacters -= m_jobs.front()->text.size();
        m_jobs.pop_front();
        if (m_nextQueued > 0)
            --m_nextQueued;
    }
    // Exact match only: a job at 100 of 50 characters answers take(100, 150), not take(100, 140).
    if (m_jobs.empty() || m_jobs.front()->start != start || start + m_jobs.front()->text.size() != end)
        return std::nullopt;
    const std::shared_ptr<Job> job = m_jobs.front();
    m_jobs.pop_front();
    m_waitingCharacters -= job->text.size();
    if (m_nextQueued == 0) {
        // No worker took it up yet: laid out here rather than waited for.
        lock.unlock();
        return layoutParagraphStretch(job->text, m_font, m_width, {});
    }
    --m_nextQueued;
    // While a worker lays it out, this thread lays out the next ones.
    while (job->state != Job::State::Done) {
        if (m_nextQueued < m_jobs.size())
            layOutNextJob(lock, m_font);
        else
            m_finished.wait(lock);
    }
    return std::move(job->lines);
}

// Lays out the first queued job; the lock is let go meanwhile.
void ParagraphPrefetch::layOutNextJob(std::unique_lock<std::mutex>& lock, const QFont& font)
{
    // Advanced under the lock, so no other thread takes the same job.
    const std::shared_ptr<Job> job = m_jobs[m_nextQueued++];
    job->state = Job::State::Running;
    lock.unlock();
    QList<LineSpan> lines = layoutParagraphStretch(job->text, font, m_width, {});
    lock.lock();
    job->lines = std::move(lines);
    job->state = Job::State::Done;
    m_finished.notify_all();
}

qsizetype ParagraphPrefetch::waitingCharacters() const
{
    const std::lock_guard lock(m_mutex);
    return m_waitingCharacters;
}

void ParagraphPrefetch::work()
{
    QFont font;
    // Built here, so this worker's font shares no caches or engines with other threads.
    font.fromString(m_fontDescription);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_ending || m_nextQueued < m_jobs.size(); });
        if (m_ending)
            return;
        layOutNextJob(lock, font);
    }
}

} // namespace quillon
