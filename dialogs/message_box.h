// The message box: one text and either a single confirming tick (set 0) or a tick and a cross
// (set 1). Driven by the mouse alone; keys do nothing while it is up.
#pragma once

#include "dialogs/dialog.h"

#include <string>

namespace altavex {

class MessageBoxDialog final : public Dialog {
public:
    explicit MessageBoxDialog(UiContext& ui);

    // 0 for a tick, 1 for the cross. Does not return before a button was clicked.
    std::int16_t MessageBox(const std::string& mess, std::int16_t comb, Widget& owner);

    const std::string& MessageText() const { return message_.Text(); }
    bool ButtonVisible(int i) const { return butt_[i].picture->Visible(); }
    bool ButtonHighlighted(int i) const { return butt_[i].picture->Shows(butt_[i].highlighted); }

private:
    void OnButtClick(int i);

    Label message_;
    std::int16_t result_ = 0;  // kept between uses, as the box was built
};

}  // namespace altavex
