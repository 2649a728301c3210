/*
 * Holds every Qt platform service as a member and gives them out together as one Platform.
 */
#include "platform/qt/qt_platform.h"

namespace quillon {

// messageBox keeps a reference to helpViewer, which is declared first and so is built first.
QtPlatform::QtPlatform(const QString& helpFile)
    : messageBox(helpViewer, helpFile)
{
}

Platform QtPlatform::platform()
{
    return {messageBox, inputBox,      openFileDialog, fontDialog,
            helpViewer, settingsStore, fileSystem,     eventPump};
}

void QtPlatform::setHelpFile(const QString& helpFile)
{
    messageBox.setHelpFile(helpFile);
}

void QtPlatform::setDialogParent(QWidget* parent)
{
    // The four dialog services share one parent; the help viewer is left as it is.
    messageBox.setParentWindow(parent);
    inputBox.setParentWindow(parent);
    openFileDialog.setParentWindow(parent);
    fontDialog.setParentWindow(parent);
}

} // namespace quillon
