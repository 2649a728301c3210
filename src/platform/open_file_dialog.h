#pragma once
// OpenFileDialog: lets the user pick an existing file from the drive.
#include <QString>
#include <QStringList>

namespace quillon {

class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;

    // filters are entries such as "Text files (*.txt)", first one selected;
    // fileName, when not empty, is preselected in startDirectory. Returns the
    // chosen path, or the empty string when the user cancels.
    virtual QString getOpenFileName(const QStringList& filters, const QString& startDirectory,
                                    const QString& fileName) = 0;
};

} // namespace quillon
