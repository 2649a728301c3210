#pragma once
// The markup conversion done the plain way, kept as the reference the
// converter must agree with. Each pass finds the first occurrence in a
// lower-cased copy of the whole text (ASCII letters only), rebuilds the
// text around its replacement, and searches again from the start, until
// nothing is found. Slow on purpose: every replacement costs the whole text.
#include <QString>
#include <QStringList>

namespace quillon::test {

// The working text: the file text split at CR and CR LF, one space in front
// of every line.
QString referenceWorkingText(const QString& fileText);

// The passes over the working text. When captions is given, every caption
// the page label would show is appended to it, repeats included.
QString referenceConvert(QString text, QStringList* captions = nullptr);

// captions with every caption equal to the one before it left out: what a
// label shows that is not given the same caption twice.
QStringList withoutRepeats(const QStringList& captions);

} // namespace quillon::test
