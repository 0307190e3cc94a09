// A front end brought up to the options screen, with the places of the options screens' controls
// and of the list requester's rows and buttons on the canvas.
#pragma once

#include "front_end_fixture.h"

#include "dialogs/dialog_layout.h"
#include "screens/main_menu_layout.h"
#include "screens/options_layout.h"
#include "screens/options_screen.h"

#include <functional>
#include <string>

namespace altavex::testing {

class OptionsScreensTest : public FrontEndTest {
protected:
    // Starts windowed and clicks the main menu's options button.
    void StartAtOptions() {
        installation.SetIni("frontkor.ini", "misc", "fullscreen", "false");
        ASSERT_EQ(Start(), -1) << (systemMessages.empty() ? "" : systemMessages.front());
        ClickCentre(kMainMenuButtons[6].button);
        ASSERT_EQ(Run(), -1);
        ASSERT_TRUE(frontEnd->optionsScreen().Visible());
        sound.played.clear();
    }
    void ClickCentre(const Rect& r, MouseButton button = MouseButton::Left) {
        const auto [x, y] = Centre(r);
        input.Click(x, y, button);
    }
    static Rect RequesterRect(Rect inside) {
        const int left = (640 - RequesterLayout::kWidth) / 2, top = (480 - RequesterLayout::kHeight) / 2;
        return {left + inside.x, top + inside.y, inside.w, inside.h};
    }
    // Selects row r of the requester and confirms it with the tick.
    void ChooseInRequester(int row) {
        ClickCentre(RequesterRect({RequesterLayout::kRowLeft, RequesterLayout::kRowTops[row],
                                   RequesterLayout::kRowWidth, RequesterLayout::kRowHeight}));
        input.Advance(600);  // not a double-click
        ClickCentre(RequesterRect(RequesterLayout::kButtons[0]));
    }
    void CancelRequester() { ClickCentre(RequesterRect(RequesterLayout::kButtons[1])); }
};

}  // namespace altavex::testing
