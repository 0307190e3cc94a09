// The controls screen: the list of controls, binding a captured input to a row, scrolling with
// the held arrows, restoring the defaults and writing the controls file on the way out. The
// capture is the screen's injectable one, fed with the names the support library would give.
#include "options_screens_fixture.h"

#include "dialogs/message_box.h"
#include "platform/core/file_io.h"
#include "screens/controls_layout.h"
#include "screens/controls_screen.h"
#include "screens/main_menu.h"
#include "ui/background_window.h"

#include <deque>

namespace altavex::testing {
namespace {

using L = ControlsLayout;

ControlEntry Entry(std::string name, std::string action, std::string second = "") {
    return {"GAME", std::move(action), std::move(second), "hold", 8, -127, 127, std::move(name)};
}

class ControlsScreenTest : public OptionsScreensTest {
protected:
    // Starts the front end with this table and opens the controls screen.
    void Open(std::vector<ControlEntry> entries) {
        StartAtOptions();
        frontEnd->run().controls.entries = std::move(entries);
        ClickCentre(kOptionsButtons[0].button);
        ASSERT_EQ(Run(), -1);
        ASSERT_TRUE(screen().Visible());
        screen().captureControl = [this] {
            escapeWhileCapturing = frontEnd->backgrounds().windowed().EscapeEnabled() ||
                                   frontEnd->backgrounds().fullscreen().EscapeEnabled();
            panelWhileCapturing = screen().MessageShown();
            EXPECT_FALSE(captured.empty()) << "the screen asked for more inputs than the test gave";
            if (captured.empty()) return std::string("ESC");
            std::string name = captured.front();
            captured.pop_front();
            return name;
        };
        sound.played.clear();
    }
    ControlsScreen& screen() { return frontEnd->controlsScreen(); }
    void ClickRow(int row) { ClickCentre(L::InputRect(row)); }

    std::deque<std::string> captured;
    bool escapeWhileCapturing = true;
    bool panelWhileCapturing = false;
};

TEST_F(ControlsScreenTest, RowsShowNamesAndBindings) {
    Open({Entry("Roll left", "LEFT"), Entry("Fire", "MOUSE LEFT", "SPACE"), Entry("Brakes", "None")});
    EXPECT_EQ(screen().ActionLabel(0).Text(), "Roll left");
    EXPECT_EQ(screen().InputLabel(0).Text(), "LEFT");
    EXPECT_EQ(screen().InputLabel(1).Text(), "MOUSE LEFT, SPACE");
    EXPECT_EQ(screen().InputLabel(2).Text(), "");
    EXPECT_EQ(screen().ActionLabel(3).Text(), "");
}

TEST_F(ControlsScreenTest, BindingRules) {
    const struct {
        const char* what;
        ControlEntry row;
        std::vector<std::string> inputs;  // what the capture gives, in turn
        std::string first, second;
        bool toldInUse;
    } cases[] = {
        {"escape cancels", Entry("A", "LEFT", "J"), {"ESC"}, "LEFT", "J", false},
        {"escape in any case", Entry("A", "LEFT"), {"esc"}, "LEFT", "", false},
        {"delete clears", Entry("A", "LEFT", "J"), {"DEL"}, "None", "", false},
        {"no input is asked again", Entry("A", "LEFT"), {"", "", "K"}, "LEFT", "K", false},
        {"second input", Entry("A", "LEFT"), {"K"}, "LEFT", "K", false},
        {"second after NONE", Entry("A", "LEFT", "none"), {"K"}, "LEFT", "K", false},
        {"first after NONE", Entry("A", "NoNe"), {"K"}, "K", "", false},
        {"the second again is the only one", Entry("A", "LEFT", "K"), {"K"}, "K", "", false},
        {"the first again is the only one", Entry("A", "LEFT", "K"), {"LEFT"}, "LEFT", "", false},
        {"a third drops the oldest", Entry("A", "LEFT", "K"), {"Q"}, "Q", "LEFT", false},
        {"in use elsewhere is told and bound", Entry("A", "LEFT"), {"UP"}, "LEFT", "UP", true},
        {"a failed capture is bound", Entry("A", "LEFT"), {"Error"}, "LEFT", "Error", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open({c.row, Entry("B", "UP")});
        captured.assign(c.inputs.begin(), c.inputs.end());
        ClickRow(0);
        if (c.toldInUse) AnswerMessageBox(1);
        ASSERT_EQ(Run(), -1);
        EXPECT_TRUE(captured.empty());
        const ControlEntry& entry = frontEnd->run().controls.entries[0];
        EXPECT_EQ(entry.userAction, c.first);
        EXPECT_EQ(entry.secondUserAction, c.second);
        // A box not asked for would find no click in the script; one asked for and missing
        // would leave its click to the row, which would capture again.
        if (c.toldInUse) {
            EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[76]);
        }
        EXPECT_FALSE(escapeWhileCapturing);
        EXPECT_TRUE(panelWhileCapturing);
        EXPECT_FALSE(screen().MessageShown());
        EXPECT_TRUE(frontEnd->backgrounds().windowed().EscapeEnabled());
        EXPECT_TRUE(frontEnd->backgrounds().fullscreen().EscapeEnabled());
        frontEnd.reset();
    }
}

TEST_F(ControlsScreenTest, HeldArrowsScrollAtOnceAfter200MsAndThenEvery50Ms) {
    std::vector<ControlEntry> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(Entry("Control " + std::to_string(i), "K" + std::to_string(i)));
    Open(twenty);
    const auto [x, y] = Centre(kControlsButtons[3].button);
    input.Push(InputEvent::Down(x, y));
    Run();
    EXPECT_EQ(screen().TopRow(), 1);
    input.Advance(199);
    Run();
    EXPECT_EQ(screen().TopRow(), 1);
    input.Advance(1);
    Run();
    EXPECT_EQ(screen().TopRow(), 2);
    input.Advance(50);
    Run();
    EXPECT_EQ(screen().TopRow(), 3);
    input.Advance(1000);  // stops at the last full page: 20 entries, 12 rows
    Run();
    EXPECT_EQ(screen().TopRow(), 8);
    EXPECT_EQ(screen().ActionLabel(11).Text(), "Control 19");
    input.Push(InputEvent::Up(x, y));
    Run();
    EXPECT_FALSE(screen().ScrollTimerRunning());

    const auto [ux, uy] = Centre(kControlsButtons[2].button);
    input.Push(InputEvent::Down(ux, uy));
    input.Advance(200);
    input.Push(InputEvent::Up(ux, uy));
    input.Advance(500);
    Run();
    EXPECT_EQ(screen().TopRow(), 6);
}

TEST_F(ControlsScreenTest, AShortListDoesNotScroll) {
    Open({Entry("A", "LEFT"), Entry("B", "UP")});
    ClickCentre(kControlsButtons[3].button);
    Run();
    EXPECT_EQ(screen().TopRow(), 0);
    // A row without an entry has nothing to bind.
    ClickRow(5);
    Run();
    EXPECT_EQ(frontEnd->run().controls.entries.size(), 2u);
}

TEST_F(ControlsScreenTest, RestoringTheDefaultsAndLeavingWritesThem) {
    Open({Entry("Only", "Q")});
    ControlTable defaults;
    defaults.ReadControls(frontEnd->run().paths.frontEndDir + "\\res\\defcont.ini");
    ASSERT_FALSE(defaults.entries.empty());
    ClickCentre(kControlsButtons[4].button);
    AnswerMessageBox(0);
    Run();
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[77]);
    EXPECT_EQ(frontEnd->run().controls.entries.size(), defaults.entries.size());
    EXPECT_EQ(screen().TopRow(), 0);
    EXPECT_EQ(screen().ActionLabel(0).Text(), defaults.entries[0].name);

    ClickCentre(kControlsButtons[0].button);
    Run();
    EXPECT_TRUE(frontEnd->optionsScreen().Visible());
    EXPECT_EQ(installation.ReadFile("controls.ini"), FormatControlsText(defaults));
}

TEST_F(ControlsScreenTest, RefusingTheDefaultsKeepsTheBindings) {
    Open({Entry("Only", "Q")});
    ClickCentre(kControlsButtons[4].button);
    AnswerMessageBox(2);
    Run();
    ASSERT_EQ(frontEnd->run().controls.entries.size(), 1u);
    EXPECT_EQ(frontEnd->run().controls.entries[0].userAction, "Q");
}

TEST_F(ControlsScreenTest, TheHouseWritesTheBindingsAndShowsTheMainMenu) {
    Open({Entry("Only", "Q")});
    // Even after a file cut short at a bad line, a binding the player made is written.
    frontEnd->run().controls.readError = ParseError{30, "effect \"x\" is not a whole number from -32768 to 32767"};
    captured = {"F1"};
    ClickRow(0);
    ClickCentre(kControlsButtons[1].button);
    Run();
    EXPECT_TRUE(frontEnd->mainMenu().Visible());
    const std::string file = installation.ReadFile("controls.ini");
    EXPECT_NE(file.find("Q,GAME,hold, 8,-127, 127,Only\r\nF1,GAME,hold, 8,-127, 127,Only\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(installation.dir() / "controls.ini.bak"));
}

}  // namespace
}  // namespace altavex::testing
