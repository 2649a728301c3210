#pragma once
// HelpViewer: shows the program's help file. The file is an HTML document
// whose topics are anchors named "context-N", N being a help context number.
#include <QString>

namespace quillon {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;

    // Shows the help file from its top.
    virtual void showContents(const QString& helpFile) = 0;

    // Shows the help file at the anchor "context-<context>".
    virtual void showContext(const QString& helpFile, int context) = 0;
};

// The anchor name of a help context: "context-7" for 7.
inline QString helpAnchor(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

} // namespace quillon
