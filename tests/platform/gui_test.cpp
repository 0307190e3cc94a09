// Input routing and timers of the widget layer, traced as text: who heard what.
#include "platform/gui.h"
#include "platform/event_loop.h"
#include "platform/event_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl_video_environment.h"

#include <cstring>
#include <string>

namespace altavex {
namespace {

// Background window covering the canvas, with two 100-pixel pictures side by side: left spans x
// 0..99 and right spans x 100..199. Trace turns each mouse handler into text.
class GuiTest : public ::testing::Test {
protected:
    // The background is added and shown here, so every test starts with a window that receives
    // input.
    GuiTest() {
        gui.AddWindow(&background);
        background.Show();
        Trace(left, "left");
        Trace(right, "right");
    }
    void Trace(Widget& w, const std::string& name) {
        // The name is captured by value, since the argument may be a temporary string.
        w.onMouseMove = [this, name](const MouseArgs& a) { trace += name + ".move(" + std::to_string(a.x) + ") "; };
        w.onMouseDown = [this, name](const MouseArgs&) { trace += name + ".down "; };
        w.onMouseUp = [this, name](const MouseArgs&) { trace += name + ".up "; };
        w.onClick = [this, name] { trace += name + ".click "; };
        w.onDoubleClick = [this, name] { trace += name + ".double "; };
    }
    // Calls RunUntil again until the scripted input is used up.
    void Run() {
        while (!input.Empty()) loop.RunUntil([this] { return input.Empty(); });
    }

    // Declaration order sets construction order: clock, input, loop, fonts, gui, then widgets.
    // Destruction runs in reverse, so widgets go before the gui and the loop.
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    FontLibrary fonts;
    Gui gui{loop, fonts};
    TopWindow background{gui, {0, 0, 640, 480}};
    Picture left{&background, {0, 0, 100, 100}};
    Picture right{&background, {100, 0, 100, 100}};
    std::string trace;
};

TEST_F(GuiTest, ClickIsAPressAndReleaseOnTheSameWidget) {
    // Click gives a move, a press and a release. Advance(600) keeps the next press outside the
    // half-second double-click window. The second press lands on left and the release lands over
    // right, at x 150.
    input.Click(10, 10).Advance(600);
    input.Push(InputEvent::Down(20, 10)).Push(InputEvent::Move(150, 10)).Push(InputEvent::Up(150, 10));
    Run();
    // The press captures the mouse: the move and release go to the pressed widget, with no click.
    EXPECT_EQ(trace, "left.move(10) left.down left.up left.click left.down left.move(150) left.up ");
}

TEST_F(GuiTest, SecondPressWithinHalfASecondIsADoubleClick) {
    // The press 300 ms after a click is a double, reported between down and up in place of a
    // click. The press after 600 ms is a plain click again.
    input.Click(10, 10).Advance(300).Click(10, 10).Advance(600).Click(10, 10);
    Run();
    EXPECT_EQ(trace,
              "left.move(10) left.down left.up left.click "
              "left.move(10) left.down left.double left.up "
              "left.move(10) left.down left.up left.click ");
}

TEST_F(GuiTest, HiddenAndDisabledWidgetsAreSkipped) {
    // over is added after left on the same area, so it is hit first when shown and enabled. Hidden
    // at 5 and disabled at 6, left hears the move; at 7 over does.
    Picture over{&background, {0, 0, 100, 100}};
    Trace(over, "over");
    over.Hide();
    input.Push(InputEvent::Move(5, 5));
    Run();
    over.Show();
    over.SetEnabled(false);
    input.Push(InputEvent::Move(6, 5));
    Run();
    over.SetEnabled(true);
    input.Push(InputEvent::Move(7, 5));
    Run();
    EXPECT_EQ(trace, "left.move(5) left.move(6) over.move(7) ");
}

TEST_F(GuiTest, APressReleasedOffTheCanvasIsNoClick) {
    // A click at x -20 is off the canvas and reaches no widget. The press is pushed without a
    // move, so no move appears in the trace.
    input.Click(-20, 10);
    input.Push(InputEvent::Down(5, 5)).Push(InputEvent::Up(-5, 5));  // dragged off into a bar
    Run();
    EXPECT_EQ(trace, "left.down left.up ");
}

TEST_F(GuiTest, ModalWindowTakesAllInputAndTimersKeepTicking) {
    // While the dialog is modal, the move over left, the Escape key for the background and the
    // close event reach nobody. The click at 250,250 is 50,50 inside the dialog, on the button.
    TopWindow dialog{gui, {200, 200, 100, 100}};
    Picture button{&dialog, {0, 0, 100, 100}};
    Trace(button, "button");
    int ticks = 0;
    Timer timer(loop, 150, [&] { ++ticks; });
    timer.Start();
    bool closed = false;
    // This replaces the traced onClick, so no "button.click" appears; the click only ends the
    // modal run.
    button.onClick = [&] { closed = true; };
    background.onKey = [this](std::int32_t) { trace += "background.key "; };
    input.Push(InputEvent::Move(10, 10)).Push(InputEvent::Key(kKeyEscape)).Push(InputEvent::Close());
    input.Advance(450).Click(250, 250);
    gui.RunModal(dialog, [&] { return closed; });
    EXPECT_EQ(trace, "button.move(50) button.down button.up ");
    // A 150 ms timer over 450 ms of script ticks three times even though the modal loop runs.
    EXPECT_EQ(ticks, 3);
}

TEST_F(GuiTest, FocusGoesAwayWithAHiddenWidget) {
    TextBox box{&background, {0, 200, 100, 20}, FontStyle{}, {255, 255, 0}, {0, 0, 0}};
    gui.SetFocus(&box);
    // Text "ab", a backspace that removes the b, then "c" gives "ac".
    input.Push(InputEvent::Text("ab")).Push(InputEvent::Key(kKeyBackspace)).Push(InputEvent::Text("c"));
    Run();
    EXPECT_EQ(box.Text(), "ac");
    box.Hide();
    // Hiding the focused box clears the focus.
    EXPECT_EQ(gui.Focus(), nullptr);
    int keys = 0;
    background.onKey = [&](std::int32_t) { ++keys; };
    // With no focus the text "x" is lost, while the key 'x' reaches the background's onKey once.
    input.Push(InputEvent::Text("x")).Push(InputEvent::Key('x'));
    Run();
    EXPECT_EQ(box.Text(), "ac");
    EXPECT_EQ(keys, 1);
}

TEST_F(GuiTest, APressInATextBoxTakesTheFocusFromTheOneThatHadIt) {
    TextBox first{&background, {0, 200, 100, 20}, FontStyle{}, {255, 255, 0}, {0, 0, 0}};
    TextBox second{&background, {0, 240, 100, 20}, FontStyle{}, {255, 255, 0}, {0, 0, 0}};
    TextBox disabled{&background, {0, 280, 100, 20}, FontStyle{}, {255, 255, 0}, {0, 0, 0}};
    disabled.SetEnabled(false);
    int lost = 0;
    first.onFocusLost = [&] { ++lost; };
    gui.SetFocus(&first);
    // The press at y 250 lies inside second (y 240..259), which takes the focus; first loses it
    // once, and the typed text goes to second.
    input.Click(50, 250).Push(InputEvent::Text("b"));
    Run();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(second.Text(), "b");
    // A press on the disabled box (y 280..299) leaves the focus on second.
    input.Click(50, 290).Push(InputEvent::Text("c"));
    Run();
    EXPECT_EQ(gui.Focus(), &second);
    EXPECT_EQ(second.Text(), "bc");
}

TEST_F(GuiTest, TextBoxKeepsItsMaximumLengthInCharactersNotBytes) {
    TextBox box{&background, {0, 200, 100, 20}, FontStyle{}, {255, 255, 0}, {0, 0, 0}};
    box.SetMaxLength(3);
    gui.SetFocus(&box);
    // "étés" is 4 characters in 6 bytes. A limit of 3 characters keeps "été", and the backspace
    // removes the whole two-byte é, giving "ét". A 3-byte limit would end at "é" instead.
    input.Push(InputEvent::Text("\xC3\xA9t\xC3\xA9s"));  // "étés"
    input.Push(InputEvent::Key(kKeyBackspace));
    Run();
    EXPECT_EQ(box.Text(), "\xC3\xA9t");
}

TEST_F(GuiTest, AHaloRingsTheLettersInItsColour) {
    const Colour blue{0, 0, 255}, grey{160, 160, 160};
    Label plain(&background, {0, 200, 100, 20}, FontStyle{}, blue);
    Label ringed(&background, {0, 240, 100, 20}, FontStyle{}, blue);
    plain.SetText("Wing");
    ringed.SetText("Wing");
    ringed.SetHalo(grey);
    gui.RedrawIfDirty();
    SDL_Surface* canvas = gui.Canvas();
    ASSERT_NE(canvas, nullptr);
    // Reads each pixel as 4 bytes across a 100 by 20 band starting at top. A pixel counts as grey
    // when red is over 100 and equals green; the blue ink has red 0 and never counts.
    const auto countGrey = [canvas](int top) {
        int n = 0;
        for (int y = top; y < top + 20; ++y)
            for (int x = 0; x < 100; ++x) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch + x * 4, 4);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(pixel, canvas->format, &r, &g, &b);
                n += r > 100 && r == g;  // grey, not the blue ink
            }
        return n;
    };
    EXPECT_EQ(countGrey(200), 0);
    EXPECT_GT(countGrey(240), 20);
}

// A widget that counts its drawings.
class Counted : public Widget {
public:
    using Widget::Widget;
    // Mutable because Draw is const.
    mutable int draws = 0;

protected:
    void Draw(SDL_Surface*, const Rect&, const Rect&) const override { ++draws; }
};

// Red 200,0,0 surface. copied sets blend mode none, so the picture is copied over what lies
// beneath rather than blended with it.
Image Filled(int width, int height, bool copied) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 0, 0));
    if (copied) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return std::make_shared<ImageData>(surface);
}

// A picture copied over all of the changed area (a movie's frame) hides what lies beneath it: that
// is neither cleared nor drawn, while what lies above it, in its window and in front, still is.
// A blended picture, one smaller than its control, or a change reaching past it draws everything.
TEST_F(GuiTest, WhatAnOpaquePictureHidesIsNotDrawnAgain) {
    struct Case {
        const char* what;
        bool copied;
        int pictureWidth;
        Rect changed;  // on the canvas; empty: the picture's own area
        bool beneathDrawn;
    };
    const Case cases[] = {
        {"copied, the picture's area", true, 200, {}, false},
        {"copied, inside the picture", true, 200, {60, 60, 20, 20}, false},
        {"blended", false, 200, {}, true},
        {"smaller than its control", true, 199, {}, true},
        {"change reaching past it", true, 200, {40, 40, 100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per case, removed at the end, so each case counts its own draws.
        TopWindow window{gui, {0, 0, 640, 480}};
        // beneath covers the window and comes first, so it lies under the picture.
        Counted beneath{&window, {0, 0, 640, 480}};
        Picture picture{&window, {50, 50, 200, 100}};
        Counted onPicture{&picture, {10, 10, 20, 20}};
        // after is a later sibling overlapping the picture (x 60..89 inside 50..249), so it draws
        // above it.
        Counted after{&window, {60, 60, 30, 30}};
        // front is a second window over the picture's top-left corner.
        TopWindow front{gui, {0, 0, 100, 100}};
        Counted inFront{&front, {0, 0, 100, 100}};
        gui.AddWindow(&window);
        gui.AddWindow(&front);
        window.Show();
        front.Show();
        picture.SetPicture(Filled(c.pictureWidth, 100, c.copied));
        gui.RedrawIfDirty();
        // The first redraw draws everything; counts are reset so only the redraw of the changed
        // area is measured.
        for (const Counted* w : {&beneath, &onPicture, &after, &inFront}) w->draws = 0;

        // An empty change (width 0) means the picture's own bounds. {40,40,100,100} starts above
        // and left of the picture at 50,50, so it reaches past it.
        const Rect changed = c.changed.w ? c.changed : picture.ScreenBounds();
        gui.Invalidate(changed);
        gui.RedrawIfDirty();
        EXPECT_EQ(beneath.draws, c.beneathDrawn ? 1 : 0);
        EXPECT_EQ(onPicture.draws, 1);
        EXPECT_EQ(after.draws, 1);
        EXPECT_EQ(inFront.draws, 1);
        // The picture is on the canvas either way.
        const auto* pixels = static_cast<const std::uint32_t*>(gui.Canvas()->pixels);
        // Pixel (150,99) lies inside the picture (x 50..249, y 50..149). pitch / 4 turns bytes
        // into 32-bit pixels, and the mask drops alpha: 0xC80000 is the red 200.
        EXPECT_EQ(pixels[99 * (gui.Canvas()->pitch / 4) + 150] & 0xFFFFFF, 0xC80000u);
        gui.RemoveWindow(&front);
        gui.RemoveWindow(&window);
    }
}

// Started at 0 with 100 ms, a check at 350 ticks once, not three times. Restarting at 440 moves
// the next tick to 540, so 530 gives nothing and 540 gives the second tick.
TEST(TimerTest, LateTimerTicksOnceAndARestartBeginsTheCountAnew) {
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    int ticks = 0;
    Timer timer(loop, 100, [&] { ++ticks; });
    timer.Start();
    clock.Advance(350);
    loop.RunDueTimers();
    EXPECT_EQ(ticks, 1);
    clock.Advance(90);
    timer.Start();
    clock.Advance(90);
    loop.RunDueTimers();
    EXPECT_EQ(ticks, 1);
    clock.Advance(10);
    loop.RunDueTimers();
    EXPECT_EQ(ticks, 2);
}

TEST(TimerTest, IdleLoopDrawsNothing) {
    ManualClock clock;
    ScriptedEventSource input{clock};
    EventLoop loop{clock, input};
    FontLibrary fonts;
    Gui gui{loop, fonts};
    TopWindow window{gui, {0, 0, 640, 480}};
    gui.AddWindow(&window);
    window.Show();
    loop.ProcessPendingEvents();
    // The count is taken after the shown window's first drawing. A move over nothing and the time
    // that passes must not redraw.
    const auto drawn = gui.RedrawCount();
    input.Advance(1000).Push(InputEvent::Move(5, 5)).Advance(1000);
    while (!input.Empty()) loop.RunUntil([&] { return input.Empty(); });
    EXPECT_EQ(gui.RedrawCount(), drawn);
}

// What is pending is handled, input and posted work alike, but not drawn: the next redraw draws
// all that changed meanwhile. A loop nested in a handler (a dialog asking something) still draws,
// or its question would never be seen.
TEST_F(GuiTest, PendingWorkHandledWithoutDrawingIsDrawnAtTheNextRedraw) {
    bool posted = false;
    loop.Post([&] { posted = true; });
    input.Click(10, 10);
    // The posted task and the click are both handled, but no redraw happens and the gui stays
    // dirty. The next ProcessPendingEvents draws once and clears it.
    loop.ProcessPendingEventsWithoutDrawing();
    EXPECT_TRUE(posted);
    EXPECT_EQ(trace, "left.move(10) left.down left.up left.click ");
    EXPECT_EQ(gui.RedrawCount(), 0u);
    EXPECT_TRUE(gui.Dirty());
    loop.ProcessPendingEvents();
    EXPECT_EQ(gui.RedrawCount(), 1u);
    EXPECT_FALSE(gui.Dirty());
}

TEST_F(GuiTest, ADialogOpenedByPendingWorkIsDrawn) {
    bool drawnWhileAsking = false;
    loop.Post([&] {
        TopWindow dialog(gui, {200, 200, 100, 50});
        gui.AddWindow(&dialog);
        dialog.Show();
        // The predicate stores and returns whether a redraw has happened, so RunModal ends only
        // after the nested loop has drawn, though the outer call does not draw.
        gui.RunModal(dialog, [&] { return drawnWhileAsking = gui.RedrawCount() > 0; });
        gui.RemoveWindow(&dialog);
    });
    input.Advance(10);
    loop.ProcessPendingEventsWithoutDrawing();
    EXPECT_TRUE(drawnWhileAsking);
}

}  // namespace
}  // namespace altavex
