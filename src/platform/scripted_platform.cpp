/*
 * Builds a Platform from the owned doubles and sums the dialogs' unexpected-call counts.
 */
#include "platform/scripted_platform.h"

namespace quillon {

Platform ScriptedPlatform::platform()
{
    return {messageBox, inputBox,      openFileDialog, fontDialog,
            helpViewer, settingsStore, fileSystem,     eventPump};
}

int ScriptedPlatform::unexpectedCalls() const
{
    // The help viewer is left out because it keeps no such count.
    return messageBox.unexpectedCalls + inputBox.unexpectedCalls
        + openFileDialog.unexpectedCalls + fontDialog.unexpectedCalls;
}

} // namespace quillon
