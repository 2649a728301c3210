#pragma once
// CommandUnit: a unit of the reader session that runs commands of its own,
// each with its row in CommandTable. The session hands such a command to
// the first unit on its list that runs it, so a new command needs no
// dispatch written for it anywhere.
#include "session/command_table.h"

namespace quillon {

class CommandUnit {
public:
    virtual bool runs(Command command) const = 0;
    virtual void run(Command command) = 0;

protected:
    ~CommandUnit() = default;
};

} // namespace quillon
