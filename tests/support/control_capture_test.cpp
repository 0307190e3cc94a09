// Capturing the next input from real SDL events: keys and mouse buttons pushed into SDL's queue,
// and a virtual joystick and game controller whose buttons, axes and hats make real events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "support/core/control_capture.h"
#include "support/core/control_codes.h"
#include "support/korsupport.h"

namespace altavex {
namespace {

class ControlCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's hidden window never has the keyboard focus, and SDL drops joystick events
        // while no window of the program has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_JOYSTICK |
                              SDL_INIT_GAMECONTROLLER))
            << SDL_GetError();
        window_ = SDL_CreateWindow("capture", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(nullptr, window_) << SDL_GetError();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    Uint32 WindowId() const { return SDL_GetWindowID(window_); }

    void PushKey(SDL_Keycode key, Uint8 repeat = 0, Uint32 windowId = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = windowId != 0 ? windowId : WindowId();
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }
    void PushMouseDown(Uint8 button) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = SDL_PRESSED;
        event.button.clicks = 1;
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }

    // The name of the next input, "failed" when GetControl fails. Should the test's input be
    // missed, a key pushed from SDL's timer thread after two seconds ends the wait, so a fault
    // fails the test instead of hanging it.
    std::string CaptureName(int32_t* extra = nullptr) {
        const SDL_TimerID failSafe = SDL_AddTimer(2000, PushFailSafeKey, this);
        int32_t input = 0, made = 0;
        const int32_t result = GetControl(window_, &input, &made);
        SDL_RemoveTimer(failSafe);
        SDL_FlushEvent(SDL_KEYDOWN);
        if (result == 0) return "failed";
        if (extra != nullptr) *extra = made;
        char name[255];
        GetControlName(input, name);
        return name;
    }

    static Uint32 PushFailSafeKey(Uint32, void* test) {
        static_cast<ControlCaptureTest*>(test)->PushKey(SDLK_F12);
        return 0;
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(ControlCaptureTest, KeysAndMouseButtonsOfTheWindowAreCaptured) {
    PushKey(SDLK_b, 1);                  // a held key repeating: not a new input
    PushKey(SDLK_c, 0, WindowId() + 1);  // another window's key
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = WindowId();
    SDL_PushEvent(&move);
    PushKey(SDLK_a);
    EXPECT_EQ("A", CaptureName());

    PushKey(SDLK_ESCAPE);
    EXPECT_EQ("ESC", CaptureName());
    PushKey(SDLK_DELETE);
    EXPECT_EQ("DEL", CaptureName());

    PushMouseDown(SDL_BUTTON_RIGHT);
    EXPECT_EQ("MOUSE RIGHT", CaptureName());
    EXPECT_EQ(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
}

TEST_F(ControlCaptureTest, ACloseRequestEndsTheWaitAsEscapeAndStaysQueued) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = WindowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    EXPECT_EQ("ESC", CaptureName());

    SDL_Event queued;
    ASSERT_EQ(1, SDL_PeepEvents(&queued, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT));
    EXPECT_EQ(SDL_WINDOWEVENT_CLOSE, queued.window.event);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ("ESC", CaptureName());
    EXPECT_EQ(1, SDL_PeepEvents(&queued, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT));
}

TEST_F(ControlCaptureTest, ACaptureInTheCallersLoopSaysWhatEachEventIsAndReleasesTheJoysticksAtItsEnd) {
    // Nothing else of the program keeps the joystick subsystems.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
    EXPECT_EQ(0, BeginControlCapture(nullptr));
    ASSERT_EQ(1, BeginControlCapture(window_));
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_JOYSTICK));

    const auto take = [](const SDL_Event& event, int32_t* input = nullptr) {
        int32_t got = 0, extra = 0;
        const int32_t result = TakeControlEvent(&event, &got, &extra);
        if (input != nullptr) *input = got;
        return result;
    };
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    EXPECT_EQ(0, take(event));
    event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_EQ(KORSUPPORT_FOR_PROGRAM, take(event));
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    int32_t input = 0;
    EXPECT_EQ(KORSUPPORT_CAPTURED | KORSUPPORT_FOR_PROGRAM, take(event, &input));
    char name[255];
    GetControlName(input, name);
    EXPECT_STREQ("ESC", name);
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.keysym.sym = SDLK_F1;
    EXPECT_EQ(KORSUPPORT_CAPTURED, take(event, &input));
    GetControlName(input, name);
    EXPECT_STREQ("F1", name);

    EndControlCapture();
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
    EndControlCapture();  // twice is harmless

    // The waiting capture releases them too.
    PushKey(SDLK_a);
    EXPECT_EQ("A", CaptureName());
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
}

TEST_F(ControlCaptureTest, FailsWithoutAWindowOrPlaceForTheResult) {
    int32_t input = 0, extra = 0;
    EXPECT_EQ(0, GetControl(nullptr, &input, &extra));
    EXPECT_EQ(0, GetControl(window_, nullptr, &extra));
    EXPECT_EQ(0, GetControl(window_, &input, nullptr));
}

TEST_F(ControlCaptureTest, VirtualJoystickButtonsAxesAndHats) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_FALSE(SDL_IsGameController(index));
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(nullptr, stick);

    SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
    EXPECT_EQ("JOY1 BUTTON 3", CaptureName());
    SDL_JoystickSetVirtualButton(stick, 2, SDL_RELEASED);  // the release is no input

    // A small movement stays inside the dead zone; a large one on another axis counts.
    SDL_JoystickSetVirtualAxis(stick, 0, kAxisDeadZone - 1000);
    SDL_JoystickSetVirtualAxis(stick, 1, -30000);
    int32_t extra = 0;
    EXPECT_EQ("JOY1 AXIS Y", CaptureName(&extra));
    EXPECT_EQ(-30000, extra);

    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT);
    EXPECT_EQ("JOY1 HAT LEFT", CaptureName());
    // Axis Y now rests at one end, as a throttle may: it counts from there.
    SDL_JoystickSetVirtualAxis(stick, 1, -30000 + kAxisDeadZone + 1000);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    EXPECT_EQ("JOY1 AXIS Y", CaptureName());
    EXPECT_EQ("JOY1 BUTTON 1", CaptureName());

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(ControlCaptureTest, AGameControllerIsReadThroughItsControllerEvents) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (!SDL_IsGameController(index)) GTEST_SKIP() << "this SDL gives virtual controllers no mapping";
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    ASSERT_NE(nullptr, pad);
    SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_EQ("PAD1 BUTTON A", CaptureName());
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32000);
    EXPECT_EQ("PAD1 AXIS RIGHTX", CaptureName());

    SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace altavex
