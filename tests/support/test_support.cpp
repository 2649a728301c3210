/*
 * Helpers the tests share: fixture paths, file reading and writing, bookmark records, and
 * CommandState turned into short strings for comparison.
 */
#include "test_support.h"

#include <QFile>
#include <QStringList>

namespace quillon::test {

QString dataPath(const QString& name)
{
    return QStringLiteral(QUILLON_TEST_DATA) + QLatin1Char('/') + name;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when the open succeeds and every byte is written.
    return file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A failed open returns this literal placeholder instead of empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

BookmarkRecord bookmark(const QString& name, const QString& notes, qint32 position)
{
    BookmarkRecord record;
    record.Name = name;
    record.Notes = notes;
    record.CharPos = position;
    return record;
}

QString commandLooks(const CommandState& state)
{
    QString result;
    for (Command command : ToolbarCommands) {
        const bool enabled = state.isEnabled(command);
        // E means reacting and enabled, ? reacting but disabled, D not reacting yet enabled, and G
        // neither.
        result += state.isReacting(command) ? (enabled ? u'E' : u'?') : (enabled ? u'D' : u'G');
    }
    return result;
}

QString commandsNotEnabled(const CommandState& state)
{
    QStringList parts;
    for (Command command : AllCommands) {
        const bool enabled = state.isEnabled(command);
        const bool reacts = state.isReacting(command);
        if (enabled && reacts)
            continue;
        // A command that does not react is "held" when enabled and "greyed" otherwise; one that
        // reacts while disabled is "enabled but greyed", named by its commandRow name.
        const char* look = !reacts ? (enabled ? " held" : " greyed") : " enabled but greyed";
        parts.append(QLatin1String(commandRow(command).name) + QLatin1String(look));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace quillon::test
