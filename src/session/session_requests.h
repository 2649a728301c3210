#pragma once
// SessionRequests: the few things a unit asks of the reader session that
// owns it. A unit is given this and the state and services it uses, never
// the whole session.
#include <QtGlobal>

namespace quillon {

class SessionRequests {
public:
    // True while a load or the index's search for pages runs: commands that
    // would change the pages wait or are refused.
    virtual bool longWorkRunning() const = 0;
    // Runs work that waited for long work to end.
    virtual void runWaitingWork() = 0;
    // Where the reader is, in book text.
    virtual qint64 readingPlace() const = 0;
    // Paginates again and shows the spread holding bookOffset.
    virtual void repaginateShowing(qint64 bookOffset) = 0;
    // Whether the last load or re-pagination failed (the pages held stayed).
    virtual bool lastPaginationFailed() const = 0;

protected:
    ~SessionRequests() = default;
};

} // namespace quillon
