#pragma once
// Platform: one of each window-system service, handed as one object to the
// windows and the logic that need them. It refers to services owned
// elsewhere (QtPlatform in the program, ScriptedPlatform in tests).
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/font_dialog.h"
#include "platform/help_viewer.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "platform/open_file_dialog.h"
#include "platform/settings_store.h"

namespace quillon {

struct Platform {
    MessageBox& messageBox;
    InputBox& inputBox;
    OpenFileDialog& openFileDialog;
    FontDialog& fontDialog;
    HelpViewer& helpViewer;
    SettingsStore& settingsStore;
    FileSystem& fileSystem;
    EventPump& eventPump;
};

} // namespace quillon
