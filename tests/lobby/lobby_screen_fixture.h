// A whole front end with its lobby screen, driven step by step: the steps of a test (Then) run one
// after the other whenever the program has used up its input, inside a dialog or on the lobby
// itself.
#pragma once

#include "launch_test.h"

#include "dialogs/dialog_layout.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/main_menu_layout.h"

#include <functional>

namespace altavex::testing {

class LobbyScreenFixture : public LaunchTest {
protected:
    using L = LobbyLayout;

    // Runs the queued steps (Then) until none is left or the program ends, each when the program
    // has used up its input, inside a dialog or on the lobby itself; the exit status, or -1.
    int Drive() {
        try {
            for (;;) {
                if (input.Empty()) {
                    if (!RunNextStep()) break;
                    continue;
                }
                loop.RunUntil([this] { return input.Empty(); });
            }
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        return -1;
    }

    LobbyScreen& lobby() { return frontEnd->lobbyScreen(); }

    static std::pair<int, int> RequesterRow(int r) {
        return At(RequesterLayout::kWidth, RequesterLayout::kHeight, RequesterLayout::kRowLeft + 100,
                  RequesterLayout::kRowTops[r] + 9);
    }
    void ChooseRequesterRow(int r) {
        const auto [x, y] = RequesterRow(r);
        ClickAt(x, y);
        ClickAt(x, y);
        input.Advance(600);
    }
    void ClickLobbyButton(int i) {
        const auto [x, y] = Centre(kLobbyButtons[i].button);
        MoveTo(x, y);
        ClickAt(x, y);
        input.Advance(600);
    }
    void ClickRect(const Rect& r) {
        const auto [x, y] = Centre(r);
        MoveTo(x, y);
        ClickAt(x, y);
        input.Advance(600);
    }
    // From the main menu into the lobby on the first provider.
    void OpenLobby() {
        const auto [x, y] = Centre(kMainMenuButtons[1].button);
        ClickAt(x, y);
        Then([this] { ChooseRequesterRow(0); });
    }
    bool ChatHas(const std::string& text) {
        for (int i = 0; i < L::kChatLines; ++i)
            if (lobby().ChatText(i) == text) return true;
        return false;
    }
};

}  // namespace altavex::testing
