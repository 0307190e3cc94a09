// Tests of the modal dialogs: the front end is started (windowed), and while a dialog waits for
// the player the test looks at it and queues the next input, step by step.
#pragma once

#include "front_end_fixture.h"

#include "screens/main_menu.h"

#include <deque>
#include <functional>

namespace altavex::testing {

class DialogTest : public FrontEndTest {
protected:
    void SetUp() override {
        installation.SetIni("frontkor.ini", "misc", "fullscreen", "false");
        ASSERT_EQ(Start(), -1) << (systemMessages.empty() ? "" : systemMessages.front());
        sound.played.clear();
    }
    MainMenu& menu() { return frontEnd->mainMenu(); }
    // A point of the dialog, given inside a dialog of this size centred on the screen.
    static std::pair<int, int> At(int width, int height, int x, int y) {
        return {(640 - width) / 2 + x, (480 - height) / 2 + y};
    }
};

}  // namespace altavex::testing
