/*
 * Builds the lobby's chat input and its column of chat line labels, all reporting pointer movement
 * to the lobby area. Show copies the lobby's stored chat text and colours onto the labels; the
 * input's key presses go to the handler the caller passes in.
 */
#include "screens/lobby/chat_area.h"

#include "screens/lobby/lobby_style.h"

namespace altavex {

using namespace lobby_style;

ChatArea::ChatArea(const LobbyArea& area, std::function<void(std::int32_t key)> onKey)
    : area_(area), input_(&area.screen, L::kChatInput, kChatFont, kGrey, kBlack) {
    input_.SetMaxLength(L::kChatInputLength);
    input_.onMouseMove = [this](const MouseArgs&) { area_.onPointer(); };
    // Enter handling and sending belong to this caller-supplied handler, not to the chat area.
    input_.onKeyPress = std::move(onKey);
    // While a join waits, Escape in the chat gives it up instead of asking the quit question.
    input_.onEscape = [this] {
        if (area_.lobby.state.phase != LobbyPhase::Joining) return false;
        area_.giveUpJoin();
        return true;
    };
    for (int i = 0; i < L::kChatLines; ++i) {
        lines_[i] = std::make_unique<Label>(&area.screen, L::ChatLine(i), kChatFont, kGrey);
        lines_[i]->onMouseMove = [this](const MouseArgs&) { area_.onPointer(); };
    }
}

void ChatArea::Show() {
    const auto& lines = area_.lobby.chat.lines();
    for (int i = 0; i < L::kChatLines; ++i) {
        // Indexes the lobby's chat lines directly, so the lobby must hold at least kChatLines of
        // them.
        lines_[i]->SetText(lines[static_cast<std::size_t>(i)].text);
        const Colour ink = ToColour(lines[static_cast<std::size_t>(i)].colour);
        lines_[i]->SetColour(ink);
        // The halo is derived from the ink colour, so each line's outline follows its own colour.
        lines_[i]->SetHalo(HaloFor(ink));
    }
}

}  // namespace altavex
