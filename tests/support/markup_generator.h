#pragma once
// Generated markup for tests and benchmarks: random texts made of the
// pieces the conversion passes look for, and pages of a given size and
// number of tags.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace quillon::test {

// A random text of about `pieces` pieces: the strings the passes search
// for in either letter case, fragments of them ("&nb", "sp;", "</"),
// pieces that a deletion joins into one ("&nb&nbsp;sp;"), CR, LF, spaces,
// ordinary words and a few characters outside ASCII. The same seed gives
// the same text.
QString randomMarkup(std::uint32_t seed, int pieces);

// An HTML page of exactly `bytes` bytes (UTF-8, CR LF line ends) with about
// `tags` tags: a head with a title, headings, paragraphs with breaks,
// entities, links with attributes and comments.
QByteArray generateMarkupPage(qsizetype bytes, int tags);

} // namespace quillon::test
