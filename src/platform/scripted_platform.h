#pragma once
// ScriptedPlatform: owns one test double of every platform service, for
// tests of windows and logic. The file system is a FaultyFileSystem over the
// real disk, so tests work in temporary directories and can inject failures.
#include "platform/faulty_file_system.h"
#include "platform/memory_settings_store.h"
#include "platform/platform.h"
#include "platform/scripted_dialogs.h"
#include "platform/scripted_event_pump.h"

namespace quillon {

class ScriptedPlatform {
public:
    Platform platform();

    // Calls that found no scripted reply, summed over all dialogs.
    int unexpectedCalls() const;

    ScriptedMessageBox messageBox;
    ScriptedInputBox inputBox;
    ScriptedOpenFileDialog openFileDialog;
    ScriptedFontDialog fontDialog;
    RecordingHelpViewer helpViewer;
    MemorySettingsStore settingsStore;
    FaultyFileSystem fileSystem;
    ScriptedEventPump eventPump;
};

} // namespace quillon
