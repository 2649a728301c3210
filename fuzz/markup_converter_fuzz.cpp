// Fuzz target for the markup conversion: the input is a markup file's bytes.
// The fast passes must give the same working text, the same book text and
// the same page-label captions as the plain reference that searches from
// the start again after every replacement: once over the file's working
// text, and once over the decoded bytes themselves, which need not start
// with a space.
#include "fuzz_check.h"

#include "engine/text_decoding.h"
#include "markup/markup_passes.h"
#include "reference_markup.h"

#include <cstdint>
#include <cstdio>

namespace {

using namespace quillon;

// The reference takes time that grows with the square of the text.
constexpr std::size_t LargestInput = 8192;

void checkAgainstReference(const QString& working)
{
    QStringList fastCaptions;
    const QString fast =
        convertMarkupText(working, [&fastCaptions](const QString& caption) { fastCaptions << caption; });
    QStringList referenceCaptions;
    const QString reference = test::referenceConvert(working, &referenceCaptions);
    if (fast != reference) {
        std::fprintf(stderr, "text differs\ninput:     %s\nreference: %s\nfast:      %s\n", qPrintable(working),
                     qPrintable(reference), qPrintable(fast));
        std::abort();
    }
    FUZZ_CHECK(fastCaptions == test::withoutRepeats(referenceCaptions));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > LargestInput)
        return 0;
    const QString fileText = decodeText(QByteArrayView(data, qsizetype(size)));
    const QString working = markupWorkingText(fileText);
    FUZZ_CHECK(working == test::referenceWorkingText(fileText));
    checkAgainstReference(working);
    checkAgainstReference(fileText);
    return 0;
}
