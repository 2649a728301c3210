#pragma once
// InputBox: asks the user for one line of text.
#include <QString>

namespace quillon {

class InputBox {
public:
    virtual ~InputBox() = default;

    // Returns the edited text, or the empty string when the user cancels;
    // callers treat an empty answer as no answer.
    virtual QString ask(const QString& prompt, const QString& title, const QString& proposed) = 0;
};

} // namespace quillon
