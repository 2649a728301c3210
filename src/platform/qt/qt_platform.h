#pragma once
// QtPlatform: owns the program's real platform services (Qt dialogs, the
// help window, QSettings, the disk and the Qt event loop) and hands them out
// as one Platform.
#include "platform/platform.h"
#include "platform/qt/qt_font_dialog.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_open_file_dialog.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_file_system.h"
#include "platform/qt_settings_store.h"

namespace quillon {

class QtPlatform {
public:
    // helpFile is the help file that F1 in a message box opens.
    explicit QtPlatform(const QString& helpFile = {});

    Platform platform();

    void setHelpFile(const QString& helpFile);
    // The window that dialogs are modal to; without one, the active window.
    void setDialogParent(QWidget* parent);

    QtHelpViewer helpViewer;
    QtMessageBox messageBox;
    QtInputBox inputBox;
    QtOpenFileDialog openFileDialog;
    QtFontDialog fontDialog;
    QtSettingsStore settingsStore;
    QtFileSystem fileSystem;
    QtEventPump eventPump;
};

} // namespace quillon
