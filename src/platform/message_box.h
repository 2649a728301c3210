#pragma once
// MessageBox: the one way the program tells the user something or asks a
// yes/no question. Callers join text lines with "\r"; an implementation shows
// each "\r" as a line break. Callers act only on Yes.
#include <QLatin1StringView>
#include <QString>

namespace quillon {

// The program's name: the title of every message box, the name its settings
// and files are filed under.
inline constexpr QLatin1StringView ProgramName{"Quillon"};

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class MessageBox {
public:
    virtual ~MessageBox() = default;

    // Shows the text and waits for a button. helpContext is the topic that F1
    // opens in the program's help file.
    virtual MessageAnswer show(const QString& text, MessageButtons buttons, const QString& title,
                               int helpContext) = 0;
};

} // namespace quillon
