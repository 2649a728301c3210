#pragma once
// Small helpers shared by the tests: fixture paths and file writing.
#include "session/commands.h"

#include <QByteArray>
#include <QString>

namespace quillon::test {

// Path of a file under tests/data.
QString dataPath(const QString& name);

// Writes bytes to a file, creating it; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// The whole content of a file; "<unreadable>" when it cannot be read.
QByteArray readBytes(const QString& path);

// A bookmark with a name, notes and a character position.
BookmarkRecord bookmark(const QString& name, const QString& notes, qint32 position);

// Each command's state in toolbar order: "E" enabled, "G" greyed, "D" not
// reacting with its normal look.
QString commandLooks(const CommandState& state);

// The commands that are not simply enabled, by the names the reader sees on
// the toolbar, each with its look: "Add greyed, Mark greyed, Index held"
// ("held": its normal look, but it does not react). Empty when every
// command is enabled.
QString commandsNotEnabled(const CommandState& state);

} // namespace quillon::test
