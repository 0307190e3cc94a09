// The controls screen: the list of controls, binding a captured input to a row, scrolling with
// the held arrows, restoring the defaults and writing the controls file on the way out. The
// capture is the support library's, in a hidden window of the test's, fed with SDL events through
// the script like every other input.
#include "options_screens_fixture.h"

#include "dialogs/message_box.h"
#include "base/file_io.h"
#include "screens/controls_layout.h"
#include "screens/controls_screen.h"
#include "screens/main_menu.h"
#include "ui/background_window.h"

#include <SDL.h>

namespace altavex::testing {
namespace {

using L = ControlsLayout;

// Builds a control row in group "GAME" with mode "hold" and the fixed numbers 8, -127 and 127. The
// second action defaults to empty. The file test shows these fields written in the same order,
// with the name last.
ControlEntry Entry(std::string name, std::string action, std::string second = "") {
    return {"GAME", std::move(action), std::move(second), "hold", 8, -127, 127, std::move(name)};
}

// Fixture that makes a hidden 640 by 480 SDL window and hands it to the front end, so that the
// support library's capture has a window to read events from.
class ControlsScreenTest : public OptionsScreensTest {
protected:
    ControlsScreenTest() : hiddenWindow_(SDL_CreateWindow("controls", 0, 0, 640, 480, SDL_WINDOW_HIDDEN)) {
        // This is set in the constructor, before any Start, so the services built at start-up
        // carry this window.
        window = hiddenWindow_;
    }
    ~ControlsScreenTest() override {
        // The front end is destroyed first, so it never outlives the window it was given.
        frontEnd.reset();
        if (hiddenWindow_ != nullptr) SDL_DestroyWindow(hiddenWindow_);
    }
    // If the window could not be made, each test stops here with SDL's reason.
    void SetUp() override { ASSERT_NE(hiddenWindow_, nullptr) << SDL_GetError(); }

    // Starts the front end with this table and opens the controls screen.
    void Open(std::vector<ControlEntry> entries) {
        StartAtOptions();
        // The table is replaced after start-up but before options button 0 opens the controls
        // screen, so the rows are built from it.
        frontEnd->run().controls.entries = std::move(entries);
        ClickCentre(kOptionsButtons[0].button);
        ASSERT_EQ(Run(), -1);
        ASSERT_TRUE(screen().Visible());
        // The sounds are cleared so that later counts see only the test's own actions.
        sound.played.clear();
    }
    ControlsScreen& screen() { return frontEnd->controlsScreen(); }
    void ClickRow(int row) { ClickCentre(L::InputRect(row)); }

    // Once the capture waits: notes what the player sees meanwhile, then makes these inputs.
    void CaptureGets(std::vector<SDL_Event> events) {
        // The events are copied into the step because it runs later, once the capture is waiting
        // for input. The two notes are checked after Run.
        Then([this, events] {
            escapeWhileCapturing = frontEnd->backgrounds().windowed().EscapeEnabled() ||
                                   frontEnd->backgrounds().fullscreen().EscapeEnabled();
            panelWhileCapturing = screen().MessageShown();
            for (const SDL_Event& event : events) input.PushSdl(event);
        });
    }
    SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) const {
        // repeat nonzero marks a key-repeat event, which the binding cases expect the capture to
        // ignore.
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(hiddenWindow_);
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        return event;
    }
    SDL_Event MouseButtonDown(Uint8 button) const {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = SDL_GetWindowID(hiddenWindow_);
        event.button.button = button;
        event.button.state = SDL_PRESSED;
        event.button.clicks = 1;
        return event;
    }
    SDL_Event WindowEvent(SDL_WindowEventID what) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(hiddenWindow_);
        event.window.event = what;
        return event;
    }

    // Each starts at the opposite of the expected value, so a check fails if the capture step
    // never ran.
    bool escapeWhileCapturing = true;
    bool panelWhileCapturing = false;

private:
    SDL_Window* hiddenWindow_;
};

TEST_F(ControlsScreenTest, RowsShowNamesAndBindings) {
    Open({Entry("Roll left", "LEFT"), Entry("Fire", "MOUSE LEFT", "SPACE"), Entry("Brakes", "None")});
    EXPECT_EQ(screen().ActionLabel(0).Text(), "Roll left");
    EXPECT_EQ(screen().InputLabel(0).Text(), "LEFT");
    // Two bindings are shown joined by ", ", and an action of "None" is shown as an empty label.
    EXPECT_EQ(screen().InputLabel(1).Text(), "MOUSE LEFT, SPACE");
    EXPECT_EQ(screen().InputLabel(2).Text(), "");
    // Row 3 has no entry, so its label is empty.
    EXPECT_EQ(screen().ActionLabel(3).Text(), "");
}

TEST_F(ControlsScreenTest, BindingRules) {
    // For each case, the row's starting entry, the inputs made during the capture, the two actions
    // expected afterwards and whether the in-use message is expected.
    const struct {
        const char* what;
        ControlEntry row;
        std::vector<SDL_Event> inputs;  // what the player does while the capture waits
        std::string first, second;
        bool toldInUse;
    } cases[] = {
        {"escape cancels", Entry("A", "LEFT", "J"), {Key(SDLK_ESCAPE)}, "LEFT", "J", false},
        {"delete clears", Entry("A", "LEFT", "J"), {Key(SDLK_DELETE)}, "None", "", false},
        {"a held key repeating is no input", Entry("A", "LEFT"), {Key(SDLK_m, 1), Key(SDLK_k)}, "LEFT", "K", false},
        {"second input", Entry("A", "LEFT"), {Key(SDLK_k)}, "LEFT", "K", false},
        {"a mouse button", Entry("A", "LEFT"), {MouseButtonDown(SDL_BUTTON_RIGHT)}, "LEFT", "MOUSE RIGHT", false},
        {"second after NONE", Entry("A", "LEFT", "none"), {Key(SDLK_k)}, "LEFT", "K", false},
        {"first after NONE", Entry("A", "NoNe"), {Key(SDLK_k)}, "K", "", false},
        {"the second again is the only one", Entry("A", "LEFT", "K"), {Key(SDLK_k)}, "K", "", false},
        {"the first again is the only one", Entry("A", "LEFT", "K"), {Key(SDLK_LEFT)}, "LEFT", "", false},
        {"a third drops the oldest", Entry("A", "LEFT", "K"), {Key(SDLK_q)}, "Q", "LEFT", false},
        {"in use elsewhere is told and bound", Entry("A", "LEFT"), {Key(SDLK_UP)}, "LEFT", "UP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a new front end. Row 1 is bound to UP, so pressing UP on row 0 is "in
        // use elsewhere". For example, LEFT and K plus Q gives Q first and LEFT second, and K is
        // dropped.
        Open({c.row, Entry("B", "UP")});
        ClickRow(0);
        CaptureGets(c.inputs);
        // The answer is queued before Run so the in-use message box finds its click.
        if (c.toldInUse) AnswerMessageBox(1);
        ASSERT_EQ(Run(), -1);
        const ControlEntry& entry = frontEnd->run().controls.entries[0];
        EXPECT_EQ(entry.userAction, c.first);
        EXPECT_EQ(entry.secondUserAction, c.second);
        // A box not asked for would find no click in the script; one asked for and missing
        // would leave its click to the row, which would capture again.
        if (c.toldInUse) {
            EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[76]);
        }
        // While capturing, Escape is turned off on both backgrounds and the message panel is
        // shown. Afterwards the panel is gone and Escape is back on both.
        EXPECT_FALSE(escapeWhileCapturing);
        EXPECT_TRUE(panelWhileCapturing);
        EXPECT_FALSE(screen().MessageShown());
        EXPECT_TRUE(frontEnd->backgrounds().windowed().EscapeEnabled());
        EXPECT_TRUE(frontEnd->backgrounds().fullscreen().EscapeEnabled());
        // This resets before the next case, so each case's Open starts from a new front end.
        frontEnd.reset();
    }
}

TEST_F(ControlsScreenTest, WithoutAWindowTheCaptureFailsAndErrorIsBound) {
    // With no window, the capture fails, and "Error" is bound as the second action.
    window = nullptr;
    Open({Entry("A", "LEFT"), Entry("B", "UP")});
    ClickRow(0);
    ASSERT_EQ(Run(), -1);
    EXPECT_EQ(frontEnd->run().controls.entries[0].secondUserAction, "Error");
}

TEST_F(ControlsScreenTest, TheCaptureWaitsInTheLoopAndLeavesNothingBehind) {
    Open({Entry("A", "LEFT"), Entry("B", "UP")});
    int ticks = 0;
    // A 100 ms timer shows that the loop keeps running during the capture. Advancing 250 ms gives
    // exactly 2 ticks.
    Timer ticker(loop, 100, [&ticks] { ++ticks; });
    ticker.Start();
    std::uint64_t redraws = 0;
    ClickRow(0);
    // While the player chooses, timers tick and an exposed window is drawn again.
    Then([&] {
        ASSERT_TRUE(screen().MessageShown());
        // The joystick subsystem is up only while the capture waits, and it is down again after
        // the capture.
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        redraws = gui.RedrawCount();
        input.Advance(250);
        input.PushSdl(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    });
    Then([&] {
        ASSERT_TRUE(screen().MessageShown());
        EXPECT_EQ(ticks, 2);
        EXPECT_GT(gui.RedrawCount(), redraws);
        input.PushSdl(Key(SDLK_k));
    });
    ASSERT_EQ(Run(), -1);
    EXPECT_EQ(frontEnd->run().controls.entries[0].secondUserAction, "K");
    // The ticker is stopped here, so the count of running timers below checks only what the
    // capture left behind.
    ticker.Stop();

    // Afterwards the joysticks are released, nothing ticks, and SDL's events reach the screens
    // again: Escape asks the quit question.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_EQ(loop.RunningTimerCount(), 0u);
    // This Escape comes after the capture, so it reaches the screens and opens the quit question,
    // texts[71]. Button 2 closes the question without quitting.
    input.PushSdl(Key(SDLK_ESCAPE));
    Then([&] {
        EXPECT_TRUE(frontEnd->dialogs().messageBox().IsOpen());
        ClickAt(MessageBoxButton(2).first, MessageBoxButton(2).second);
    });
    ASSERT_EQ(Run(), -1);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[71]);
}

TEST_F(ControlsScreenTest, ClosingTheWindowDuringTheCaptureCancelsItThenAsksTheQuitQuestion) {
    Open({Entry("A", "LEFT", "J"), Entry("B", "UP")});
    ClickRow(0);
    // The close ends the capture, so the K after it is not bound.
    CaptureGets({WindowEvent(SDL_WINDOWEVENT_CLOSE), Key(SDLK_k)});
    bool panelAtTheQuestion = true;
    Then([&] {
        panelAtTheQuestion = screen().MessageShown();
        ClickAt(MessageBoxButton(2).first, MessageBoxButton(2).second);  // stay
    });
    ASSERT_EQ(Run(), -1);
    // The capture panel is already gone by the time the quit question shows.
    EXPECT_FALSE(panelAtTheQuestion);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[71]);
    // The key after the close was no capture's: the bindings are as they were.
    EXPECT_EQ(frontEnd->run().controls.entries[0].userAction, "LEFT");
    EXPECT_EQ(frontEnd->run().controls.entries[0].secondUserAction, "J");
}

TEST_F(ControlsScreenTest, JoystickButtonsAndAxesAreBound) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // A virtual flight stick with 3 axes, 4 buttons and no hats. Button index 2 is bound as "JOY1
    // BUTTON 3", and axis 1 as "AXIS Y".
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID stick = SDL_JoystickGetDeviceInstanceID(index);
    Open({Entry("A", "LEFT"), Entry("B", "UP")});

    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    button.jbutton.which = stick;
    button.jbutton.button = 2;
    button.jbutton.state = SDL_PRESSED;
    ClickRow(0);
    CaptureGets({button});
    ASSERT_EQ(Run(), -1);
    SDL_Event small{}, large{};
    small.type = large.type = SDL_JOYAXISMOTION;
    small.jaxis.which = large.jaxis.which = stick;
    small.jaxis.axis = 0;
    small.jaxis.value = 4000;  // inside the dead zone
    large.jaxis.axis = 1;
    large.jaxis.value = -30000;
    ClickRow(1);
    // The small move on axis 0 is passed over, so only the large one on axis 1 is bound.
    CaptureGets({small, large});
    ASSERT_EQ(Run(), -1);
    EXPECT_EQ(frontEnd->run().controls.entries[0].secondUserAction, "JOY1 BUTTON 3");
    EXPECT_EQ(frontEnd->run().controls.entries[1].secondUserAction, "JOY1 AXIS Y");

    // This detaches the stick and ends the subsystem started above, so later tests begin with
    // joysticks down.
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// With 20 entries and 12 rows, the top row can go at most to 20 - 12 = 8. Pressing moves it to 1
// at once, 200 ms later to 2, and then one row every 50 ms until it stops at 8.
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
    // A further 1000 ms would mean 20 more rows, but the top row stops at 8 and row 11 shows the
    // last entry.
    input.Advance(1000);  // stops at the last full page: 20 entries, 12 rows
    Run();
    EXPECT_EQ(screen().TopRow(), 8);
    EXPECT_EQ(screen().ActionLabel(11).Text(), "Control 19");
    input.Push(InputEvent::Up(x, y));
    Run();
    EXPECT_FALSE(screen().ScrollTimerRunning());

    // The up arrow held for 200 ms moves the top row 8 to 7 at once and to 6 at 200 ms. After the
    // release, 500 ms more change nothing.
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
    // With 2 entries, every row fits on the page, so the down arrow leaves the top row at 0.
    ClickCentre(kControlsButtons[3].button);
    Run();
    EXPECT_EQ(screen().TopRow(), 0);
    // A row without an entry has nothing to bind.
    ClickRow(5);
    Run();
    // Clicking a row with no entry starts no capture and adds no entry.
    EXPECT_EQ(frontEnd->run().controls.entries.size(), 2u);
}

TEST_F(ControlsScreenTest, RestoringTheDefaultsAndLeavingWritesThem) {
    Open({Entry("Only", "Q")});
    ControlTable defaults;
    // The defaults are read from the installation's res directory to compare with what the restore
    // loads and writes.
    defaults.ReadControls(frontEnd->run().paths.frontEndDir + "\\res\\defcont.ini");
    ASSERT_FALSE(defaults.entries.empty());
    ClickCentre(kControlsButtons[4].button);
    // The answer is queued before the click's message box opens. Button 0 accepts the texts[77]
    // question.
    AnswerMessageBox(0);
    Run();
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[77]);
    EXPECT_EQ(frontEnd->run().controls.entries.size(), defaults.entries.size());
    EXPECT_EQ(screen().TopRow(), 0);
    EXPECT_EQ(screen().ActionLabel(0).Text(), defaults.entries[0].name);

    // Leaving by button 0 goes back to the options screen and writes controls.ini, which must be
    // identical to the defaults formatted as text.
    ClickCentre(kControlsButtons[0].button);
    Run();
    EXPECT_TRUE(frontEnd->optionsScreen().Visible());
    EXPECT_EQ(installation.ReadFile("controls.ini"), FormatControlsText(defaults));
}

TEST_F(ControlsScreenTest, RefusingTheDefaultsKeepsTheBindings) {
    Open({Entry("Only", "Q")});
    ClickCentre(kControlsButtons[4].button);
    // Button 2 refuses, and the single binding stays Q.
    AnswerMessageBox(2);
    Run();
    ASSERT_EQ(frontEnd->run().controls.entries.size(), 1u);
    EXPECT_EQ(frontEnd->run().controls.entries[0].userAction, "Q");
}

TEST_F(ControlsScreenTest, TheHouseWritesTheBindingsAndShowsTheMainMenu) {
    Open({Entry("Only", "Q")});
    // Even after a file cut short at a bad line, a binding the player made is written.
    frontEnd->run().controls.readError = ParseError{30, "effect \"x\" is not a whole number from -32768 to 32767"};
    ClickRow(0);
    CaptureGets({Key(SDLK_F1)});
    ASSERT_EQ(Run(), -1);
    ClickCentre(kControlsButtons[1].button);
    Run();
    EXPECT_TRUE(frontEnd->mainMenu().Visible());
    const std::string file = installation.ReadFile("controls.ini");
    // F1 is added as the second action, and it is written as its own line with the same fields as
    // the Q line, each ending in "\r\n".
    EXPECT_NE(file.find("Q,GAME,hold, 8,-127, 127,Only\r\nF1,GAME,hold, 8,-127, 127,Only\r\n"), std::string::npos);
    // Writing the file also leaves a controls.ini.bak beside it.
    EXPECT_TRUE(std::filesystem::exists(installation.dir() / "controls.ini.bak"));
}

}  // namespace
}  // namespace altavex::testing
