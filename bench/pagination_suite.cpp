// Google Benchmark suite: pagination of generated books of several shapes
// against one plain layout pass over the same paragraphs.
#include "bench_pagination.h"
#include "book_generator.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quillon;
using namespace quillon::bench;

namespace {

struct GeneratedBook {
    QTemporaryDir dir;
    QString path;

    explicit GeneratedBook(const QByteArray& bytes)
        : path(dir.filePath(QStringLiteral("book.txt")))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

QByteArray bookOfShape(int shape, qint64 bytes)
{
    test::BookShape book;
    book.targetBytes = bytes;
    switch (shape) {
    case 0: // hard-wrapped verse-like paragraphs
        break;
    case 1: // one line per paragraph
        book.columns = 0;
        book.minParagraphLines = book.maxParagraphLines = 1;
        break;
    case 2: // long hard-wrapped paragraphs without sentence breaks
        book.minParagraphLines = 30;
        book.maxParagraphLines = 80;
        book.sentenceEndsAtLineEnd = false;
        break;
    case 3: // the whole book one line of words
        return test::generateOneLine(1, bytes);
    default: // the whole book one word
        return test::generateOneWord(1, bytes);
    }
    return test::generateBook(book);
}

QFont serif()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(12);
    return font;
}

void paginateShape(benchmark::State& state)
{
    const GeneratedBook book(bookOfShape(int(state.range(0)), state.range(1)));
    for (auto _ : state) {
        const PaginationRun run = paginateFile(book.path, QSizeF(600, 800), serif());
        benchmark::DoNotOptimize(run.pages);
    }
    state.SetBytesProcessed(state.iterations() * state.range(1));
}

void layoutPassShape(benchmark::State& state)
{
    const GeneratedBook book(bookOfShape(int(state.range(0)), state.range(1)));
    const QStringList paragraphs = paragraphsOfFile(book.path);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutPassMilliseconds(paragraphs, serif(), 600));
    state.SetBytesProcessed(state.iterations() * state.range(1));
}

} // namespace

BENCHMARK(paginateShape)->ArgsProduct({{0, 1, 2}, {512 * 1024}})->Unit(benchmark::kMillisecond);
// Books that are one paragraph: their bytes per second should stay near those
// of the books above. No plain layout pass for them: laying out a paragraph
// whole is the cost that grows with the square of its length.
BENCHMARK(paginateShape)->ArgsProduct({{3, 4}, {512 * 1024}})->Unit(benchmark::kMillisecond);
BENCHMARK(layoutPassShape)->ArgsProduct({{0, 1, 2}, {512 * 1024}})->Unit(benchmark::kMillisecond);
