#pragma once
// The text work of markup conversion: the working text that a markup file's
// lines make, and the eighteen passes that turn it into the text of a book.
// It is no markup parser but a fixed sequence of substitutions over the
// whole text: a few tags and entities become line breaks or characters,
// every other span from a "<" to the next ">" is deleted.
//
// Each pass gives exactly the text that finding the first occurrence,
// replacing it and searching again from the start of the text would give,
// occurrences that a deletion joins together included ("&nb&nbsp;sp;"
// loses both). Yet every pass walks its text once, so a conversion takes
// time linear in the length of the text. Searches that ignore case fold
// the ASCII letters only, so no position ever moves.
#include <QString>
#include <QStringView>

#include <functional>

namespace quillon {

// Receives each new caption of the page label while the passes run: the
// name of a pass when it finds its first occurrence, then its progress
// ("&nbsp; (40%)") after each replacement. A caption equal to the one sent
// last is not sent again.
using MarkupProgress = std::function<void(const QString& caption)>;

// The working text of a markup file's decoded text: for every line one
// space and the line. A line ends at CR or CR LF; an LF anywhere else stays
// in the line. An empty file has no line and gives the empty text.
QString markupWorkingText(QStringView fileText);

// Runs the passes over workingText and returns the text of the book.
QString convertMarkupText(const QString& workingText, const MarkupProgress& progress = {});

// The percentage that progress shows for position in a text of length:
// 100 * position / length, rounded to the nearest whole number, a half to
// the even one. length must not be 0.
qint64 progressPercentage(qint64 position, qint64 length);

} // namespace quillon
