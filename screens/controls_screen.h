// The controls screen: the game's controls as a list of twelve rows with the inputs bound to
// each. Clicking a row waits for the next key, mouse button, joystick or game controller input
// and binds it; Escape cancels, Delete clears the row. The defaults can be restored, and the
// bindings are written to "controls.ini" when the player leaves.
#pragma once

#include "screens/screen_context.h"
#include "ui/menu_screen.h"

#include <array>
#include <memory>
#include <string>

namespace altavex {

class ControlsScreen final : public MenuScreen {
public:
    explicit ControlsScreen(ScreenContext& context);

    void ShowScreen();

    // What tests look at.
    std::int16_t TopRow() const { return topRow_; }
    const Label& ActionLabel(int row) const { return *action_[row]; }
    const Label& InputLabel(int row) const { return *contlab_[row]; }
    bool MessageShown() const { return message_.Visible(); }
    bool ScrollTimerRunning() const { return scrollTimerUp_.Running() || scrollTimerDown_.Running(); }

private:
    void Load();
    void OnActiveButtonClick(int i) override;
    void OnScrollButtonMouseMove(int i);
    // The scroll buttons: `step` -1 scrolls up a row, +1 down.
    static constexpr int kUp = -1, kDown = 1;
    void OnScrollMouseDown(int step);
    void OnScrollTimer(int step);
    bool ScrollList(int step);  // false when the list is at that end already
    Timer& ScrollTimer(int step);
    void OnRowClick(int row);
    void OnRowMouseMove(int row);
    void OnControlsBackdropMouseMove();

    void ShowList();
    void ShowMessage();
    void HideMessage();
    void SetEscape(bool enabled);
    // The row under the mouse goes yellow, every other one orange; -1 for none.
    void HighlightRow(int row);
    void StopScrolling();
    bool CanScrollUp() const { return topRow_ > 0; }
    bool CanScrollDown() const;
    void BindControl(int entry, const std::string& name);
    // Waits, inside the program's loop, for one input and returns its name: "Error" when the
    // capture failed, empty when the input has no name.
    std::string CaptureControl();

    ScreenContext& context_;
    std::array<std::unique_ptr<Label>, 12> action_;
    std::array<std::unique_ptr<Label>, 12> contlab_;
    Picture message_;
    Label messageLabel_;
    TextBox hiddenInput_;
    Timer scrollTimerUp_;
    Timer scrollTimerDown_;
    std::int16_t topRow_ = 0;
    bool loaded_ = false;
};

}  // namespace altavex
