#pragma once
// ParagraphPrefetch: lays out whole paragraphs of the book on worker threads
// ahead of the paginator, which stays sequential and takes their lines in
// order.
//
// A paragraph's display lines depend only on its text, the font and the
// width, and the stream offsets of a book's text never change once it is
// appended. So a paragraph is known by where it starts and ends in the
// stream, and the paginator takes its lines only when it would lay out
// exactly that stretch, with no item cuts of its own, itself: through the
// same function, giving the same lines. Anything else it lays out itself.
//
// Each worker lays out with a QFont of its own, made on its thread from the
// paginator's font's description and let go there: copies of one QFont
// share caches that each thread would fill, and a thread's font engines
// belong to that thread.
#include "page_layout.h"

#include <QFont>
#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillon {

class ParagraphPrefetch {
public:
    // Lays out paragraphs of up to maxLength characters on `threads` workers
    // (at least one). The workers start once paragraphs of startLength
    // characters wait: a short book is laid out sooner than threads start
    // and load their fonts.
    ParagraphPrefetch(const QFont& font, qreal width, int threads, int maxLength, qsizetype startLength);
    // Waits for the paragraphs being laid out; drops the others.
    ~ParagraphPrefetch();
    ParagraphPrefetch(const ParagraphPrefetch&) = delete;
    ParagraphPrefetch& operator=(const ParagraphPrefetch&) = delete;

    // The next piece of the stream; each paragraph it completes is laid out.
    void append(const QString& piece);
    // The lines of the paragraph submitted as [start, end), waiting for them
    // if a worker is laying it out and laying it out here if none started
    // yet; nothing when no such paragraph is waiting. Paragraphs that start
    // before start are let go.
    std::optional<QList<LineSpan>> take(int start, int end);
    // Characters of the paragraphs submitted and not yet taken or let go.
    qsizetype waitingCharacters() const;

private:
    struct Job {
        enum class State { Queued, Running, Done };
        int start = 0;
        QString text;
        State state = State::Queued;
        QList<LineSpan> lines;
    };

    void addToParagraph(QStringView text);
    void submit();
    void layOutNextJob(std::unique_lock<std::mutex>& lock, const QFont& font);
    void work();

    const QFont m_font; // for paragraphs laid out on the calling thread
    const QString m_fontDescription;
    const int m_threadCount;
    const qreal m_width;
    const int m_maxLength;
    const qsizetype m_startLength;
    std::vector<std::thread> m_threads;

    // The paragraph that the pieces appended so far end in.
    int m_end = 0;             // stream offset after the last piece
    int m_paragraphStart = 0;
    QString m_paragraph;       // its text so far
    bool m_tooLong = false;    // longer than maxLength: not laid out here
    bool m_afterCr = false;    // it starts after a CR, so a LF there is part of that break

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;   // a job was queued, or the end came
    std::condition_variable m_finished; // a job is done
    std::deque<std::shared_ptr<Job>> m_jobs; // in stream order
    std::size_t m_nextQueued = 0;            // index in m_jobs of the first job no one took up
    qsizetype m_waitingCharacters = 0;
    bool m_ending = false;
};

} // namespace quillon
