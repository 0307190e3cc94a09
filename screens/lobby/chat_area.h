// The chat at the bottom of the lobby: the lobby's seven chat lines in their colours, and the
// input line under them (Enter sends; Escape gives up a join that waits).
#pragma once

#include "screens/lobby/lobby_area.h"
#include "screens/lobby_layout.h"

#include <array>
#include <memory>

namespace altavex {

class ChatArea {
public:
    ChatArea(const LobbyArea& area, std::function<void(std::int32_t key)> onKey);

    // Shows the lobby's chat lines.
    void Show();
    TextBox& Input() { return input_; }
    const std::string& InputText() const { return input_.Text(); }
    const std::string& LineText(int i) const { return lines_[i]->Text(); }
    Colour LineColour(int i) const { return lines_[i]->GetColour(); }

private:
    using L = LobbyLayout;

    LobbyArea area_;
    TextBox input_;
    std::array<std::unique_ptr<Label>, L::kChatLines> lines_;
};

}  // namespace altavex
