#pragma once
// Shared by the fuzz targets: a check that stops the run with a message, and
// the comparison of a file's lines before and after a rewrite.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>

#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

namespace quillon::fuzz {

// Where a target keeps its files: in memory when the system offers it, as
// every rewrite syncs its file to disk.
inline QString scratchDirectoryTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
        ? memory
        : QDir::tempPath();
    return base + QStringLiteral("/quillon-fuzz-XXXXXX");
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line of before that after holds fewer times than before must be one
// that the rewrite may put afresh (mayChange); any other line was lost.
inline void checkNothingLost(const QStringList& before, const QStringList& after,
                             const std::function<bool(const QString&)>& mayChange)
{
    QHash<QString, int> remaining;
    for (const QString& line : after)
        ++remaining[line];
    for (const QString& line : before) {
        int& count = remaining[line];
        if (count > 0) {
            --count;
            continue;
        }
        if (!mayChange(line)) {
            std::fprintf(stderr, "line lost by the rewrite: \"%s\"\n", qPrintable(line));
            std::abort();
        }
    }
}

} // namespace quillon::fuzz
