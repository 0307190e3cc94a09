// The input box: one line of text offered with a starting text. Returns what the player confirmed
// with the tick or Enter, or an empty text when the player cancelled with the cross; an empty
// field cannot be confirmed, so an empty result always means "cancelled". Its tick and cross are
// drawn into the backdrop and only light up under the mouse.
#pragma once

#include "dialogs/dialog.h"

#include <string>

namespace altavex {

class InputBoxDialog final : public Dialog {
public:
    explicit InputBoxDialog(UiContext& ui);

    // Does not return before the box closed.
    std::string InputBox(const std::string& defaulttext, Widget& owner);

    // What the player sees, for tests.
    const std::string& FieldText() const { return inputText_.Text(); }
    bool FieldHasFocus() const { return ui_.gui.Focus() == &inputText_; }
    bool ButtonHighlighted(int i) const {
        return butt_[i].highlightFlag && butt_[i].picture->Shows(butt_[i].highlighted);
    }

    enum Button { kTick = 0, kCross = 1 };

private:
    void OnButtMouseMove(int i);
    void OnButtClick(int i);
    void OnKeyPress(std::int32_t charCode);
    void Unlight(int i);

    TextBox inputText_;
    std::string result_;
};

}  // namespace altavex
