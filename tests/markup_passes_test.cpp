// The conversion passes against their plain reference (each pass searching
// from the start again after every replacement): hand-checked cases, pages
// written like real ones, and many generated texts full of the pieces the
// passes look for. Text and page-label captions must agree exactly.
#include "engine/text_decoding.h"
#include "markup/markup_passes.h"
#include "markup_generator.h"
#include "reference_markup.h"
#include "test_support.h"

#include <QDir>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace quillon;
using namespace quillon::test;

namespace {

struct Conversion {
    QString text;
    QStringList captions;
};

Conversion fast(const QString& workingText)
{
    Conversion result;
    result.text = convertMarkupText(workingText, [&result](const QString& caption) { result.captions << caption; });
    return result;
}

Conversion reference(const QString& workingText)
{
    Conversion result;
    result.text = referenceConvert(workingText, &result.captions);
    result.captions = withoutRepeats(result.captions);
    return result;
}

// Compares text and captions of both, and says where they part.
::testing::AssertionResult agreeWithReference(const QString& workingText)
{
    const Conversion expected = reference(workingText);
    const Conversion actual = fast(workingText);
    if (actual.text == expected.text && actual.captions == expected.captions)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "input:     " << workingText.toStdString() << "\nreference: " << expected.text.toStdString()
        << "\nfast:      " << actual.text.toStdString() << "\nreference captions: "
        << expected.captions.join(u'|').toStdString() << "\nfast captions:      "
        << actual.captions.join(u'|').toStdString();
}

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Each case states what the passes make of a working text; the reference
// must say the same, so the cases check it as well.
TEST(MarkupPassesTest, EdgeCases)
{
    struct Case {
        const char* working;
        const char* book;
    };
    const Case cases[] = {
        {"", ""},
        {" Plain words", " Plain words"}, // no "<": nothing trims the text
        {" <P>One</P>", "\r\nOne\r\n"},   // tags in capitals
        {" <H1>Title</h1>text", " \r\nTitle\r\ntext"},
        // tags with attributes or a slash are not known: pass 18 deletes them
        {" a<p class=\"x\">b<br/>c", "abc"},
        // only the first heading of a level breaks the line
        {" <h2>A</h2> x <h2>B</h2> y", "\r\nA\r\n x B y"},
        // a closing tag before the opening one gets no line break
        {" </h3>a<h3>b</h3>", "a\r\nb\r\n"},
        {" </h4>a", "a"},
        {" a&nbsp;b", " ab"},
        {" &QUOT;x&quot;", " \"x\""},
        {" <head><title>Name</title></head>Body", " \r\n\r\nName\r\n\r\nBody"},
        // a stray "<" takes the text up to the next ">" with it
        {" if a < b then c > d", "if a  d"},
        // a "<" without a ">" after it stops pass 18
        {" a <b> c < d <i", "a  c < d <i"},
        {" x < y", " x < y"},
        // spaces before a new line break go; those after one stay
        {"   one  </p>  two  <br>three", "one\r\n  two\r\nthree"},
        {" a\nb\n", " a b\n"}, // a last LF stays
        {"x\ry\r", "x y\r"},   // so does a last CR
        // deletions join pieces into new occurrences
        {" &nb&nbsp;sp;", " "},
        {" &n&nbspbsp;", " ;"},
        {" nbs&nbsp;p;", " "},
        {" &nbsp&nbsp;;", " "},
        // letters outside ASCII never match and never move a position
        {" \u0130<TITLE>x</title>", " \u0130\r\nx\r\n"},
        {" <t\u0130tle>a", "a"},
        {" nb\u017fp;", " nb\u017fp;"},
        // a tag at position 1 is deleted, not turned into a line break
        {"<p>a", "a"},
        {"</p>a</P>", "a\r\n"},
        {"<br>  x", "  x"},
        // pass 18's three cases
        {"<a>b ", "b"},
        {" b<a>", "b"},
        {" a <b> c", "a  c"},
        {"  <a>  ", ""},
        {" <html><body></body></html>", ""},
    };
    for (const Case& c : cases) {
        const QString working = fromUtf8(c.working);
        EXPECT_EQ(fast(working).text, fromUtf8(c.book)) << c.working;
        EXPECT_EQ(referenceConvert(working), fromUtf8(c.book)) << c.working;
    }
}

// A line ends at CR or CR LF; an LF on its own stays in the line.
TEST(MarkupPassesTest, WorkingTextHasASpaceForEveryLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"a", " a"},
        {"a\r\nb", " a b"},
        {"a\r\nb\r\n", " a b"},
        {"a\rb\r", " a b"},
        {"a\nb", " a\nb"},
        {"a\r\r\nb", " a  b"},
        {"\r\n", " "},
        {"\n\r", " \n"},
        {"a\r\n\r\nb", " a  b"},
    };
    for (const auto& [file, working] : cases) {
        EXPECT_EQ(markupWorkingText(fromUtf8(file)), fromUtf8(working)) << file;
        EXPECT_EQ(referenceWorkingText(fromUtf8(file)), fromUtf8(working)) << file;
    }
}

// Each pass shows its name when it finds something, then its progress: the
// position replaced or the next one found, against the length of the text.
TEST(MarkupPassesTest, ProgressCaptions)
{
    struct Case {
        QString working;
        QStringList captions;
    };
    const QString spaces(21, u' ');
    const Case cases[] = {
        {" x\ny<p>z</p>", {"vbLf", "Lf (25%)", "<p>", "<p> (45%)", "</p>", "</p> (100%)"}},
        // the next one, and 0 once none is left
        {" a&nbsp;b&nbsp;", {"&nbsp;", "&nbsp; (44%)", "&nbsp; (0%)"}},
        {" a<br>b<br>", {"<br>", "<br> (62%)", "<br> (0%)"}}, // 5 of 8
        {" <i>a<b>cd", {"<", "< (33%)", "< (0%)"}},
        // 3 of 24 is 12.5, which goes to the even 12; 3 of 8 is 37.5, up to 38
        {" x\n" + spaces, {"vbLf", "Lf (12%)"}},
        {" x\n     ", {"vbLf", "Lf (38%)"}},
        // 201 of 995 and 202 of 990 both show 20%: once
        {QString(200, u'x') + "&quot;&quot;" + QString(788, u'y'), {"&quot;", "&quot; (20%)"}},
        // a text that ends empty has no percentage to show
        {" <a>", {"<"}},
        // an LF at the very end is found, and stays
        {" a\n", {"vbLf"}},
        {" <", {"<"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fast(c.working).captions, c.captions) << c.working.toStdString();
        EXPECT_TRUE(agreeWithReference(c.working));
    }
    EXPECT_EQ(progressPercentage(1, 8), 12);
    EXPECT_EQ(progressPercentage(3, 8), 38);
    EXPECT_EQ(progressPercentage(5, 8), 62);
    EXPECT_EQ(progressPercentage(2, 3), 67);
    EXPECT_EQ(progressPercentage(3, 2), 150);
}

// Pages written like those found on the web: every file in tests/data/markup,
// in the encoding and with the line ends it was saved with.
TEST(MarkupPassesTest, RealWorldPagesAgreeWithTheReference)
{
    const QDir pages(dataPath(QStringLiteral("markup")));
    const QStringList names = pages.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(names.size(), 6);
    for (const QString& name : names) {
        const QString fileText = decodeText(readBytes(pages.filePath(name)));
        const QString working = markupWorkingText(fileText);
        EXPECT_EQ(working, referenceWorkingText(fileText)) << name.toStdString();
        EXPECT_TRUE(agreeWithReference(working)) << name.toStdString();
    }
}

// What a page becomes, kept beside it: story.htm gives story.txt.
TEST(MarkupPassesTest, StoryPageGivesItsBook)
{
    const QString page = decodeText(readBytes(dataPath(QStringLiteral("markup/story.htm"))));
    const QByteArray book = readBytes(dataPath(QStringLiteral("markup/story.txt")));
    EXPECT_EQ(convertMarkupText(markupWorkingText(page)).toUtf8() + "\r\n", book);
}

// Random texts of the pieces the passes look for, their fragments and
// pieces that deletions join: the same text and captions as the reference,
// as a file's text and as a working text that need not start with a space.
TEST(MarkupPassesTest, GeneratedTextsAgreeWithTheReference)
{
    int failures = 0;
    for (std::uint32_t seed = 1; seed <= 6000 && failures < 5; ++seed) {
        const QString text = randomMarkup(seed, int(1 + seed % 40));
        const QString working = markupWorkingText(text);
        const bool sameWorking = working == referenceWorkingText(text);
        EXPECT_TRUE(sameWorking) << "seed " << seed;
        const ::testing::AssertionResult asFile = agreeWithReference(working);
        const ::testing::AssertionResult asWorking = agreeWithReference(text);
        EXPECT_TRUE(asFile) << "seed " << seed;
        EXPECT_TRUE(asWorking) << "seed " << seed;
        failures += (sameWorking && asFile && asWorking) ? 0 : 1;
    }
}

// A generated page of the benchmark's size and density of tags.
TEST(MarkupPassesTest, LargeGeneratedPageAgreesWithTheReference)
{
    const QByteArray page = generateMarkupPage(64000, 5000);
    ASSERT_EQ(page.size(), 64000);
    EXPECT_TRUE(agreeWithReference(markupWorkingText(decodeText(page))));
}
