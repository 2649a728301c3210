// quillon-bench: measures pagination, markup conversion, the index and search.
//
//   quillon-bench paginate FILE --width PX --height PX --font NAME --size PT
//       paginates FILE as the reader does; prints "pages=N ms=T"
//   quillon-bench compare FILE [same options] [--repeat N] [--reference]
//       also times one plain QTextLayout pass over the same paragraphs and,
//       with --reference, the straightforward measuring page
//   quillon-bench reopen FILE [same options] [--cache DIR] [--repeat N]
//       paginates FILE cold, then again from the page breaks it kept in DIR
//       (whose entries are forgotten first; a temporary folder without it);
//       prints "cold_ms=T warm_ms=T pages=N", medians of N runs, and fails
//       unless both give the same pages
//   quillon-bench switch FILE [same options] [--fs-width PX --fs-height PX]
//                        [--max-width PX --max-height PX] [--words WORDFILE] [--repeat N]
//       opens FILE in the reader's session, shelves it, closes and opens it
//       again, then switches to full screen and back N times and maximises
//       and restores the main window N times, with the words of WORDFILE in
//       the index; prints the time of each step
//   quillon-bench memory FILE [same options]
//       peak resident memory while paginating, above the idle footprint
//   quillon-bench search FILE [same options] --text S [--match-case] [--whole-word] [--repeat N]
//       paginates FILE, then runs one search step for S from the first page;
//       prints "page=N ms=T" (N the page found, 0 for none; T the step alone,
//       the median of N steps with --repeat)
//   quillon-bench generate FILE [--bytes N] [--shape SHAPE] [--tags N]
//       writes a benchmark book of about N bytes; SHAPE is hard-wrapped (the
//       default: 72 columns, short paragraphs), one-line (one paragraph of
//       words on a single line), one-word (letters without any space) or
//       markup (an HTML page of exactly N bytes with about --tags tags)
//   quillon-bench convert IN OUT [--repeat N] [--reference]
//       converts the markup file IN into the text file OUT as the Open
//       command does, with no window; prints "ms=T" and the passes' share,
//       and with --reference the time of the plain reference passes
//   quillon-bench index FILE [same options] --words WORDFILE
//       paginates FILE as the reader does, runs the index's Update All for
//       the words of WORDFILE (one a line); prints "ms=T" and each index line
//   quillon-bench suite [Google Benchmark options]
//       the benchmark suite over generated books
#include "bench_index.h"
#include "bench_markup.h"
#include "bench_pagination.h"
#include "bench_search.h"
#include "bench_session.h"
#include "book_generator.h"
#include "markup_generator.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

using namespace quillon;
using namespace quillon::bench;

namespace {

struct Options {
    QString file;
    QString output;
    int tags = 5000;
    QSizeF page{600, 800};
    QString font = QStringLiteral("DejaVu Serif");
    double size = 12;
    qint64 bytes = 4 * 1024 * 1024;
    int repeat = 3;
    int searchRepeat = 1;
    bool reference = false;
    QString shape = QStringLiteral("hard-wrapped");
    QString words;
    QString text;
    CaseRule caseRule = CaseRule::Ignore;
    WordRule wordRule = WordRule::AnyText;
    QString cache;
    QSizeF fullScreenPage{900, 1000};
    QSizeF maximisedPage{900, 940};
};

Options parseOptions(const QStringList& args)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (arg == u"--width")
            options.page.setWidth(value.toDouble()), ++i;
        else if (arg == u"--height")
            options.page.setHeight(value.toDouble()), ++i;
        else if (arg == u"--fs-width")
            options.fullScreenPage.setWidth(value.toDouble()), ++i;
        else if (arg == u"--fs-height")
            options.fullScreenPage.setHeight(value.toDouble()), ++i;
        else if (arg == u"--max-width")
            options.maximisedPage.setWidth(value.toDouble()), ++i;
        else if (arg == u"--max-height")
            options.maximisedPage.setHeight(value.toDouble()), ++i;
        else if (arg == u"--font")
            options.font = value, ++i;
        else if (arg == u"--size")
            options.size = value.toDouble(), ++i;
        else if (arg == u"--bytes")
            options.bytes = value.toLongLong(), ++i;
        else if (arg == u"--words")
            options.words = value, ++i;
        else if (arg == u"--cache")
            options.cache = value, ++i;
        else if (arg == u"--shape")
            options.shape = value, ++i;
        else if (arg == u"--text")
            options.text = value, ++i;
        else if (arg == u"--match-case")
            options.caseRule = CaseRule::Match;
        else if (arg == u"--whole-word")
            options.wordRule = WordRule::WholeWord;
        else if (arg == u"--reference")
            options.reference = true;
        else if (arg == u"--repeat")
            options.repeat = options.searchRepeat = std::max(1, value.toInt()), ++i;
        else if (arg == u"--tags")
            options.tags = value.toInt(), ++i;
        else if (options.file.isEmpty())
            options.file = arg;
        else if (options.output.isEmpty())
            options.output = arg;
    }
    return options;
}

QFont fontOf(const Options& options)
{
    QFont font(options.font);
    font.setPointSizeF(options.size);
    return font;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int paginate(const Options& options)
{
    const PaginationRun run = paginateFile(options.file, options.page, fontOf(options));
    if (!run.loaded) {
        std::fprintf(stderr, "cannot paginate %s\n", qPrintable(options.file));
        return 1;
    }
    std::printf("pages=%d ms=%.0f\n", run.pages, run.milliseconds);
    return 0;
}

int compare(const Options& options)
{
    const QFont font = fontOf(options);
    const QStringList paragraphs = paragraphsOfFile(options.file);
    std::vector<double> paginationTimes, layoutTimes;
    int pages = 0;
    for (int i = 0; i < options.repeat; ++i) {
        const PaginationRun run = paginateFile(options.file, options.page, font);
        if (!run.loaded)
            return 1;
        pages = run.pages;
        paginationTimes.push_back(run.milliseconds);
        layoutTimes.push_back(layoutPassMilliseconds(paragraphs, font, options.page.width()));
    }
    const double pagination = median(paginationTimes);
    const double layout = median(layoutTimes);
    std::printf("pages=%d pagination_ms=%.0f layout_pass_ms=%.0f ratio=%.2f\n", pages, pagination, layout,
                pagination / layout);
    if (options.reference) {
        int referencePages = 0;
        const double reference = referenceMilliseconds(options.file, options.page, font, &referencePages);
        std::printf("reference_pages=%d reference_ms=%.0f reference_ratio=%.2f\n", referencePages, reference,
                    reference / layout);
    }
    return 0;
}

int reopen(const Options& options)
{
    const QFont font = fontOf(options);
    QTemporaryDir scratch;
    const QString cache = options.cache.isEmpty() ? scratch.filePath(QStringLiteral("page-breaks")) : options.cache;
    std::vector<double> coldTimes, warmTimes;
    int pages = 0;
    for (int i = 0; i < options.repeat; ++i) {
        // Without its index the cache holds no entry: the first run measures.
        QFile::remove(cache + QStringLiteral("/index"));
        const PaginationRun cold = paginateFile(options.file, options.page, font, cache);
        const PaginationRun warm = paginateFile(options.file, options.page, font, cache);
        if (!cold.loaded || !warm.loaded) {
            std::fprintf(stderr, "cannot paginate %s\n", qPrintable(options.file));
            return 1;
        }
        if (cold.pageArray != warm.pageArray) {
            std::fprintf(stderr, "the pages from the cache differ from the pages measured\n");
            return 1;
        }
        pages = cold.pages;
        coldTimes.push_back(cold.milliseconds);
        warmTimes.push_back(warm.milliseconds);
    }
    std::printf("cold_ms=%.0f warm_ms=%.1f pages=%d\n", median(coldTimes), median(warmTimes), pages);
    return 0;
}

// The words of a file, one a line; none for no file, nothing when the file
// cannot be read.
std::optional<QStringList> wordsOf(const QString& path)
{
    QStringList words;
    if (path.isEmpty())
        return words;
    QFile wordFile(path);
    if (!wordFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the words in %s\n", qPrintable(path));
        return std::nullopt;
    }
    for (const QByteArray& line : wordFile.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QString joined(const std::vector<double>& times)
{
    QStringList parts;
    for (double time : times)
        parts.append(QString::number(time, 'f', 1));
    return parts.join(QLatin1Char(','));
}

int switchWindows(const Options& options)
{
    const SwitchSizes sizes{options.page, options.fullScreenPage, options.maximisedPage};
    const std::optional<QStringList> words = wordsOf(options.words);
    if (!words)
        return 1;
    const SwitchRun run = switchBook(options.file, sizes, fontOf(options), options.repeat, *words);
    if (!run.loaded) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(options.file));
        return 1;
    }
    std::printf("pages=%d open_cold_ms=%.0f open_warm_ms=%.1f\n", run.pages, run.openColdMs, run.openWarmMs);
    std::printf("full_screen_ms=%s\n", qPrintable(joined(run.fullScreenMs)));
    std::printf("resize_ms=%s\n", qPrintable(joined(run.resizeMs)));
    return 0;
}

int memory(const Options& options)
{
    const QFont font = fontOf(options);
    // Idle: the application, the font and the layout machinery warmed up.
    layoutPassMilliseconds({QStringLiteral("warm up the font and the layout engine")}, font, options.page.width());
    const long idle = peakResidentKib();
    const PaginationRun run = paginateFile(options.file, options.page, font);
    const long peak = peakResidentKib();
    const qint64 bookBytes = QFile(options.file).size();
    std::printf("pages=%d book_kib=%lld idle_kib=%ld peak_kib=%ld above_idle_kib=%ld ratio=%.2f\n", run.pages,
                bookBytes / 1024, idle, peak, peak - idle, double(peak - idle) * 1024.0 / double(bookBytes));
    return run.loaded ? 0 : 1;
}

int index(const Options& options)
{
    const std::optional<QStringList> words = wordsOf(options.words);
    if (!words)
        return 1;
    const IndexRun run = updateIndexOfFile(options.file, options.page, fontOf(options), *words);
    if (!run.loaded) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(options.file));
        return 1;
    }
    std::printf("pages=%d words=%lld ms=%.0f\n", run.pages, static_cast<long long>(words->size()), run.milliseconds);
    for (const QString& line : run.lines)
        std::printf("%s\n", qPrintable(line));
    return 0;
}

int search(const Options& options)
{
    const SearchRun run = searchFile(options.file, options.page, fontOf(options), options.text, options.caseRule,
                                     options.wordRule, options.searchRepeat);
    if (!run.loaded) {
        std::fprintf(stderr, "cannot paginate %s\n", qPrintable(options.file));
        return 1;
    }
    std::printf("page=%d ms=%.2f\n", run.foundPage, run.milliseconds);
    return 0;
}

int generate(const Options& options)
{
    QByteArray book;
    if (options.shape == u"hard-wrapped") {
        test::BookShape shape;
        shape.targetBytes = options.bytes;
        shape.columns = 72;
        shape.minParagraphLines = 1;
        shape.maxParagraphLines = 6;
        book = test::generateBook(shape);
    } else if (options.shape == u"one-line") {
        book = test::generateOneLine(1, options.bytes);
    } else if (options.shape == u"one-word") {
        book = test::generateOneWord(1, options.bytes);
    } else if (options.shape == u"markup") {
        book = test::generateMarkupPage(options.bytes, options.tags);
    } else {
        std::fprintf(stderr, "unknown shape %s\n", qPrintable(options.shape));
        return 2;
    }
    QFile file(options.file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    file.write(book);
    return 0;
}

int convert(const Options& options)
{
    if (options.output.isEmpty()) {
        std::fprintf(stderr, "usage: quillon-bench convert IN OUT [--repeat N] [--reference]\n");
        return 2;
    }
    std::vector<double> times, passTimes, referenceTimes;
    for (int i = 0; i < options.repeat; ++i) {
        // Every run writes the file anew; one that is already there with the
        // same text would not be written again.
        QFile::remove(options.output);
        const ConversionRun run = convertFile(options.file, options.output);
        if (!run.converted)
            return 1;
        times.push_back(run.milliseconds);
        passTimes.push_back(run.passesMilliseconds);
        if (options.reference)
            referenceTimes.push_back(referenceMilliseconds(options.file));
    }
    std::printf("ms=%.2f passes_ms=%.2f\n", median(times), median(passTimes));
    if (options.reference)
        std::printf("reference_ms=%.2f\n", median(referenceTimes));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QStringLiteral("suite") : args.takeFirst();
    const Options options = parseOptions(args);
    if (command == u"paginate")
        return paginate(options);
    if (command == u"compare")
        return compare(options);
    if (command == u"memory")
        return memory(options);
    if (command == u"search")
        return search(options);
    if (command == u"reopen")
        return reopen(options);
    if (command == u"switch")
        return switchWindows(options);
    if (command == u"generate")
        return generate(options);
    if (command == u"index")
        return index(options);
    if (command == u"convert")
        return convert(options);
    if (command != u"suite") {
        std::fprintf(stderr, "usage: quillon-bench paginate|compare|reopen|switch|memory|index|search|generate|convert|suite ...\n");
        return 2;
    }
    int benchArgc = argc - 1;
    std::vector<char*> benchArgv(argv + 1, argv + argc);
    benchArgv[0] = argv[0];
    benchmark::Initialize(&benchArgc, benchArgv.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
