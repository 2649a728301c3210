#include "markup_generator.h"

#include <QRandomGenerator>
#include <QStringList>

#include <array>

namespace quillon::test {

namespace {

// What the passes search for, their fragments, pieces that turn into an
// occurrence once an inner one is deleted, and plain text.
const QStringList& markupPieces()
{
    static const QStringList pieces = {
        // searched for
        "<p>", "</p>", "<br>", "<head>", "</head>", "<title>", "</title>", "<h1>", "</h1>", "<h2>", "</h2>",
        "<h3>", "</h3>", "<h4>", "</h4>", "<h5>", "</h5>", "<h6>", "</h6>", "&nbsp;", "&nbsp", "nbsp;",
        "&quot;", "<", ">",
        // line ends and spaces
        "\r", "\n", "\r\n", " ", "  ", "   ",
        // fragments
        "&", "&n", "&nb", "&nbs", "nb", "bsp", "sp;", "p;", ";", "</", "<p", "p>", "br>", "<b", "h1", "&quo",
        "quot;", "t;", "/", "head", "title",
        // occurrences that appear when an inner one is deleted
        "&nb&nbsp;sp;", "&n&nbspbsp;", "nbs&nbsp;p;", "&nbsp&nbsp;;", "n&nbsp;bsp;", "&&nbspnbsp",
        "nbsp&nbsp;;", "&nbsnbsp;p", "<<p>p>", "<</p>/p>", "<b<br>r>",
        // other markup
        "<b>", "</b>", "<p class=\"x\">", "<br/>", "<a href=\"x.htm\">", "</a>", "<!-- note -->", "&amp;",
        "&lt;", "&#38;",
        // text
        "word", "Tale", "x", "\"", ".", "\u00e9", "\u0130", "\u212a", "\u017f", "\u00df",
        // letters whose lower case is an ASCII letter of a tag
        "<t\u0130tle>", "</T\u0130TLE>", "<head\u212a>",
    };
    return pieces;
}

// piece with each ASCII letter made a capital with a chance of one in three.
QString shuffleCase(const QString& piece, QRandomGenerator& random)
{
    QString result = piece;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z' && random.bounded(3) == 0)
            c = c.toUpper();
    }
    return result;
}

} // namespace

QString randomMarkup(std::uint32_t seed, int pieces)
{
    QRandomGenerator random(seed);
    const QStringList& all = markupPieces();
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += shuffleCase(all.at(random.bounded(int(all.size()))), random);
    return text;
}

QByteArray generateMarkupPage(qsizetype bytes, int tags)
{
    static const std::array<const char*, 18> tagPieces = {
        "<p>", "</p>", "<br>", "<BR>", "<P>", "<b>", "</b>", "<i>", "</i>", "<a href=\"chapter2.htm#n\">",
        "</a>", "<!-- note -->", "<h2>", "</h2>", "<span class=\"c\">", "</span>", "<br/>", "<td>"};
    static const std::array<const char*, 12> words = {
        "the", "reader", "turned", "a", "page", "and", "&nbsp;", "&quot;quiet&quot;", "lamp", "river",
        "caf\xc3\xa9", "night"};
    const QByteArray head = "<html>\r\n<head>\r\n<title>A Generated Page</title>\r\n</head>\r\n<body>\r\n"
                            "<h1>Chapter One</h1>\r\n";
    const QByteArray tail = "\r\n</body>\r\n</html>\r\n";
    QRandomGenerator random(7);
    const double bytesPerTag = double(bytes) / std::max(1, tags);
    QByteArray body;
    int tagsWritten = 8;
    int column = 0;
    while (head.size() + body.size() + tail.size() + 40 < bytes) {
        const bool tagNext = tagsWritten * bytesPerTag < double(head.size() + body.size());
        const QByteArray piece = tagNext ? QByteArray(tagPieces[random.bounded(int(tagPieces.size()))])
                                         : QByteArray(words[random.bounded(int(words.size()))]) + ' ';
        tagsWritten += tagNext ? 1 : 0;
        body += piece;
        column += int(piece.size());
        if (column > 70) {
            body += "\r\n";
            column = 0;
        }
    }
    body += QByteArray(bytes - head.size() - body.size() - tail.size(), 'x');
    return head + body + tail;
}

} // namespace quillon::test
