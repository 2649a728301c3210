#pragma once
// The reader's own session, without windows, timed on the roads a reader
// waits on: opening a shelved book, switching to full screen and back, and
// resizing the main window and back.
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillon::bench {

struct SwitchSizes {
    QSizeF main;       // a page of the main window
    QSizeF fullScreen; // a page of the full-screen window
    QSizeF maximised;  // a page of the main window maximised
};

struct SwitchRun {
    bool loaded = false;
    int pages = 0;
    double openColdMs = 0;  // the first opening, nothing kept
    double openWarmMs = 0;  // the shelved book opened again
    std::vector<double> fullScreenMs; // to full screen, back, to full screen, back ...
    std::vector<double> resizeMs;     // maximised, restored, maximised ...
};

// Opens the book at path in a session whose page breaks are kept in a
// scratch folder, shelves it, closes and opens it again, then switches to
// full screen and back `switches` times and maximises and restores the main
// window `switches` times, timing each step until its spread is shown. The
// index holds indexWords meanwhile, whose pages every step finds anew.
SwitchRun switchBook(const QString& path, const SwitchSizes& sizes, const QFont& font, int switches,
                     const QStringList& indexWords = {});

} // namespace quillon::bench
