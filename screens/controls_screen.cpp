/*
 * Runs the controls screen. It lists the bindings in twelve rows that scroll, and binds a clicked
 * row to the next input the player makes. ShowList redraws the rows from
 * context_.run.controls.entries starting at topRow_, and scrolling and binding only change that
 * table and topRow_. A row click shows the waiting panel, turns off Escape handling, runs a
 * control capture inside the event loop until a named input arrives, then either cancels on "ESC"
 * or binds the input. The back and house buttons save the table before switching screens, and the
 * defaults button reloads it from the defaults file.
 */
#include "screens/controls_screen.h"

#include "base/letter_case.h"
#include "base/text_encoding.h"
#include "screens/controls_layout.h"
#include "screens/main_menu.h"
#include "screens/options_screen.h"
#include "ui/background_window.h"

#include <algorithm>
#include <optional>

namespace altavex {

namespace {

using L = ControlsLayout;

// These indices follow the order of kControlsButtons.
enum Button { kBack = 0, kHouse = 1, kScrollUp = 2, kScrollDown = 3, kDefaults = 4 };

// Holding a scroll button repeats its step after 200 ms and then every 50 ms. The first timer tick
// switches the interval.
constexpr std::uint32_t kScrollFirstMs = 200;
constexpr std::uint32_t kScrollRepeatMs = 50;

}  // namespace

// Each direction has its own timer, so the lambda already knows its step.
ControlsScreen::ControlsScreen(ScreenContext& context)
    : MenuScreen(context.ui, kControlsLayout),
      context_(context),
      message_(this, L::kMessage),
      messageLabel_(this, L::kMessageLabel, FontStyle{FontFace::Arial, L::kRowPoints, true}, L::kMessageColour,
                    Align::Centre),
      hiddenInput_(this, L::kHiddenInput, FontStyle{FontFace::Arial, L::kRowPoints, false}, {0, 0, 0}, {0, 0, 0}),
      scrollTimerUp_(context.ui.loop(), kScrollFirstMs, [this] { OnScrollTimer(kUp); }),
      scrollTimerDown_(context.ui.loop(), kScrollFirstMs, [this] { OnScrollTimer(kDown); }) {
    // The backdrop's handler also stops scrolling and removes any row highlight.
    backdrop_.onMouseMove = [this](const MouseArgs&) { OnControlsBackdropMouseMove(); };
    for (int row = 0; row < L::kRows; ++row) {
        action_[row] = std::make_unique<Label>(
            this, L::ActionRect(row), FontStyle{FontFace::Arial, L::kRowPoints, true}, L::kActionColour, Align::Centre);
        action_[row]->onMouseMove = [this](const MouseArgs&) { OnControlsBackdropMouseMove(); };
        // contlab_ rows show the bound inputs and are the only rows that respond to a click.
        contlab_[row] = std::make_unique<Label>(
            this, L::InputRect(row), FontStyle{FontFace::Arial, L::kRowPoints, true}, L::kInputColour, Align::Centre);
        contlab_[row]->onMouseMove = [this, row](const MouseArgs&) { OnRowMouseMove(row); };
        contlab_[row]->onClick = [this, row] { OnRowClick(row); };
    }
    message_.SetPicture(context.ui.images.Get("res\\controls_message.jpg"));
    messageLabel_.SetWordWrap(true);
    // The panel lies over the rows and stays until the input is in.
    message_.BringToFront();
    messageLabel_.BringToFront();
    // The panel is made hidden at once and shown only during a capture.
    HideMessage();

    // Only the scroll buttons get this handler. The other buttons keep the common one and its help
    // lines.
    for (int i : {kScrollUp, kScrollDown}) {
        activeButton_[i]->onMouseMove = [this, i](const MouseArgs&) { OnScrollButtonMouseMove(i); };
    }
    activeButton_[kScrollUp]->onMouseDown = [this](const MouseArgs&) { OnScrollMouseDown(kUp); };
    activeButton_[kScrollDown]->onMouseDown = [this](const MouseArgs&) { OnScrollMouseDown(kDown); };
    // Releasing the mouse over any button stops both timers.
    for (auto& button : activeButton_) button->onMouseUp = [this](const MouseArgs&) { StopScrolling(); };
    // Stopped when the screen is made; they run only from a scroll button's press.
    StopScrolling();
}

void ControlsScreen::Load() {
    PrepareAndAttach();
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    LoadMenuScreen();
    topRow_ = 0;
    ShowList();
    loaded_ = true;
}

// HideMessage runs again here in case a capture panel was left showing from an earlier visit.
void ControlsScreen::ShowScreen() {
    if (!loaded_) Load();
    HideMessage();
    // Typed keys go to the input field out of sight, so that they reach no visible element.
    ShowScreenCommon(PlayMode::Async, &hiddenInput_);
}

// Rows past the end of the table are blanked so no text is left from before a scroll.
void ControlsScreen::ShowList() {
    const auto& entries = context_.run.controls.entries;
    for (int row = 0; row < L::kRows; ++row) {
        // Row r shows entry topRow_ + r. With topRow_ 3, row 0 shows entry 3.
        const std::size_t e = static_cast<std::size_t>(topRow_ + row);
        if (e >= entries.size()) {
            action_[row]->SetText("");
            contlab_[row]->SetText("");
            continue;
        }
        const ControlEntry& entry = entries[e];
        action_[row]->SetText(entry.name);
        // Two bindings are shown as "first, second".
        if (!entry.secondUserAction.empty()) {
            contlab_[row]->SetText(entry.userAction + ", " + entry.secondUserAction);
        } else {
            // A single binding named "None" shows as an empty row.
            contlab_[row]->SetText(entry.userAction == "None" ? std::string() : entry.userAction);
        }
    }
}

void ControlsScreen::ShowMessage() {
    messageLabel_.SetText(context_.run.texts[L::kMessageText]);
    message_.Show();
    messageLabel_.Show();
}

void ControlsScreen::HideMessage() {
    message_.Hide();
    messageLabel_.Hide();
}

void ControlsScreen::SetEscape(bool enabled) {
    ui_.backgrounds.SetEscape(enabled);
}

// With 20 entries and topRow_ 8, 8 + 12 is not below 20, so the list cannot scroll further down.
bool ControlsScreen::CanScrollDown() const {
    return topRow_ + L::kRows < static_cast<int>(context_.run.controls.entries.size());
}

void ControlsScreen::StopScrolling() {
    scrollTimerUp_.Stop();
    scrollTimerDown_.Stop();
}

// Passing -1 resets every row to the normal colour.
void ControlsScreen::HighlightRow(int row) {
    for (int r = 0; r < L::kRows; ++r) {
        if (r != row) contlab_[r]->SetColour(L::kInputColour);
    }
    // The sound plays only when the row was not already lit, so moving the mouse within one row
    // sounds once.
    if (row >= 0 && contlab_[row]->GetColour() != L::kInputUnderMouse) {
        contlab_[row]->SetColour(L::kInputUnderMouse);
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
    }
}

// Moving onto a row clears the buttons' light and help, and resets currentIcon_ so the next button
// entered sounds again.
void ControlsScreen::OnRowMouseMove(int row) {
    ClearButtons();
    currentIcon_ = -1;
    helpTimer_.Stop();
    HideHelp();
    StopScrolling();
    HighlightRow(row);
}

void ControlsScreen::OnControlsBackdropMouseMove() {
    OnBackdropMouseMove();
    StopScrolling();
    HighlightRow(-1);
}

// currentIcon_ makes the highlight sound play once per button entered, not on every move.
void ControlsScreen::OnScrollButtonMouseMove(int i) {
    // The scroll buttons light and sound like the others but have no help line.
    ClearOtherButtons(i);
    activeButton_[i]->SetPicture(buttonHighLight_[i]);
    if (currentIcon_ != i) {
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
        currentIcon_ = static_cast<std::int16_t>(i);
    }
}

// Returns whether the list moved, so the timer plays its sound only for a real step.
bool ControlsScreen::ScrollList(int step) {
    if (step < 0 ? !CanScrollUp() : !CanScrollDown()) return false;
    topRow_ += step;
    ShowList();
    return true;
}

Timer& ControlsScreen::ScrollTimer(int step) {
    return step < 0 ? scrollTimerUp_ : scrollTimerDown_;
}

// One step is taken right away on press. The timer is reset to the first delay because an earlier
// hold left it at 50 ms.
void ControlsScreen::OnScrollMouseDown(int step) {
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    ScrollList(step);
    // Held down, the button scrolls again after a pause, then quickly.
    ScrollTimer(step).SetInterval(kScrollFirstMs);
    ScrollTimer(step).Start();
}

void ControlsScreen::OnScrollTimer(int step) {
    ScrollTimer(step).SetInterval(kScrollRepeatMs);
    if (ScrollList(step)) PlaySound("\\res\\highlight.wav", PlayMode::Async);
}

// The entry index includes the scroll offset, so it is topRow_ + row.
void ControlsScreen::OnRowClick(int row) {
    const int entry = topRow_ + row;
    // A row below the last entry has nothing to bind to.
    if (entry >= static_cast<int>(context_.run.controls.entries.size())) return;

    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    // Redraws before and after showing the panel so it is on screen before the capture starts.
    ui_.gui.RedrawIfDirty();
    ShowMessage();
    ui_.gui.RedrawIfDirty();
    // Escape is turned off so that Escape reaches the capture as an input instead of closing the
    // screen. It is turned back on in both outcomes below.
    SetEscape(false);

    std::string name;
    while (name.empty()) name = CaptureControl();
    // An "ESC" capture, in any case, cancels and leaves the binding unchanged.
    if (EqualsIgnoringCase(name, "ESC")) {
        HideMessage();
        ui_.gui.RedrawIfDirty();
        SetEscape(true);
        return;
    }
    ui_.gui.RedrawIfDirty();
    SetEscape(true);
    HideMessage();
    BindControl(entry, name);
    ShowList();
}

std::string ControlsScreen::CaptureControl() {
    const auto capture = context_.support.BeginControlCapture();
    // No observer is installed on this path.
    if (!capture) return "Error";
    // Timers tick and the window is drawn while the player chooses; the capture sees every event
    // first and lets through only what is the program's (a close request once it has ended).
    std::optional<std::string> name;
    EventLoop& loop = ui_.loop();
    // Taken consumes the event for the capture. Events meant for the program pass while the
    // capture runs, and are returned as Later once it has ended.
    loop.SetRawObserver([&](const SDL_Event& event) {
        ControlCaptureSession::Step step = capture->Take(event);
        const bool ended = step.name.has_value();
        if (ended) name = std::move(step.name);
        if (!step.forProgram) return RawEventUse::Taken;
        return ended ? RawEventUse::Later : RawEventUse::Pass;
    });
    // Declared after capture, so it is destroyed first: the observer, which refers to capture, is
    // removed before the session closes its devices, on every way out.
    struct Unobserve {
        EventLoop& loop;
        ~Unobserve() { loop.SetRawObserver(nullptr); }
    } unobserve{loop};
    // name is set only inside the observer, which is what ends this loop.
    loop.RunUntil([&] { return name.has_value(); });
    return *name;
}

// For example: with "A" and "" bound, input "B" gives "A, B". With "A, B" bound, "C" gives "C, A".
// Input "A" again gives just "A".
void ControlsScreen::BindControl(int e, const std::string& name) {
    ControlEntry& entry = context_.run.controls.entries[e];
    context_.run.controls.changedByPlayer = true;
    if (EqualsIgnoringCase(name, "DEL")) {
        entry.userAction = "None";
        entry.secondUserAction.clear();
        context_.run.Log("Controls: " + entry.name + " cleared");
        return;
    }
    // The same input may be bound to several controls: the player is only told.
    if (context_.run.controls.ControlInUse(name, e) == 1) context_.dialogs.MessageBox(context_.run.texts[76], 0, *this);
    // Rebinding an input that is already bound, or binding to an empty "None" slot, leaves a
    // single binding.
    if (name == entry.userAction || name == entry.secondUserAction || EqualsIgnoringCase(entry.userAction, "NONE")) {
        entry.userAction = name;
        entry.secondUserAction.clear();
    } else if (entry.secondUserAction.empty() || EqualsIgnoringCase(entry.secondUserAction, "NONE")) {
        entry.secondUserAction = name;
    } else {
        // The oldest binding goes.
        entry.secondUserAction = entry.userAction;
        entry.userAction = name;
    }
    context_.run.Log("Controls: " + entry.name + " bound to " + name);
}

void ControlsScreen::OnActiveButtonClick(int i) {
    // Scroll buttons act on mouse down, so their clicks are ignored here.
    if (i != kBack && i != kHouse && i != kDefaults) return;
    ui_.gui.RedrawIfDirty();
    HideHelp();
    helpTimer_.Stop();
    ClearButtons();
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    switch (i) {
        case kBack:
            // Leaving by either the back or the house button saves the table first. Scrolling and
            // defaults do not save.
            context_.run.controls.SaveControls(context_.run.ControlsFile());
            context_.screens.optionsScreen().ShowScreen();
            Hide();
            break;
        case kHouse:
            context_.run.controls.SaveControls(context_.run.ControlsFile());
            context_.screens.mainMenu().ShowScreen();
            Hide();
            break;
        case kDefaults:
            // Only an answer of 0 from the confirmation box replaces the bindings and returns the
            // list to its top.
            if (context_.dialogs.MessageBox(context_.run.texts[77], 1, *this) == 0) {
                // Unlike reading into an emptied table, this keeps the bindings in use when the
                // defaults file cannot be read whole.
                context_.run.controls.ReplaceWithDefaults(context_.run.paths.frontEndDir + "\\res\\defcont.ini");
                topRow_ = 0;
                ShowList();
            }
            break;
        default:
            break;
    }
}

}  // namespace altavex
