#pragma once
// Converting a markup file headless, exactly as the Open command does, and
// the plain reference conversion it is measured against.
#include <QString>

namespace quillon::bench {

struct ConversionRun {
    bool converted = false;
    double milliseconds = 0;       // the whole ConvertFromHTML: read, passes, write
    double passesMilliseconds = 0; // the passes alone, over the same text
};

// Runs ConvertFromHTML from in to out; out is replaced without a question.
ConversionRun convertFile(const QString& in, const QString& out);

// Milliseconds the reference passes (each searching from the start again
// after every replacement) take over the same text.
double referenceMilliseconds(const QString& in);

} // namespace quillon::bench
