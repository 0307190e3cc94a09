/*
 * Builds a window filling the canvas that lists the given lines, then one row per entry of
 * kAdjustable, each with a value label and clickable lower and raise labels, then an end button.
 * Clicks and the listed keys go through Change, which clamps the value through the row's member
 * pointer, and ShowValue, which redraws that row's label. The end button, Enter and a close
 * request each pass the current values_ to endFlight_.
 */
#include "game/flight_screen.h"

#include <algorithm>

namespace altavex {

namespace {

constexpr Colour kText{230, 230, 210};
constexpr Colour kTitle{255, 200, 60};
constexpr Colour kButton{120, 220, 120};
constexpr FontStyle kFont{FontFace::Arial, 10, false};
constexpr FontStyle kBold{FontFace::Arial, 12, true};

}  // namespace

// Volumes 0 to 9, cloud detail 0 to 4, as the front end's screens offer them; screen modes by
// index into the game device's list.
const std::array<FlightScreen::Adjustable, 4> FlightScreen::kAdjustable{{
    {"Sound volume", &FlightValues::soundVolume, 0, 9, '1', '2'},
    {"Music volume", &FlightValues::musicVolume, 0, 9, '3', '4'},
    {"Cloud detail", &FlightValues::cloudDetail, 0, 4, '5', '6'},
    {"Screen mode", &FlightValues::screenMode, 0, 19, '7', '8'},
}};

FlightScreen::FlightScreen(Gui& gui, const std::vector<std::string>& lines, FlightValues values,
                           std::function<void(const FlightValues&)> endFlight)
    : TopWindow(gui, {0, 0, Gui::kCanvasWidth, Gui::kCanvasHeight}), values_(values), endFlight_(std::move(endFlight)) {
    SetBackground({20, 28, 40});
    // The Labels are owned by labels_. The raw pointer returned stays valid as the vector grows,
    // because each unique_ptr keeps its Label at one address.
    const auto add = [this](Rect rect, const std::string& text, FontStyle font, Colour colour) {
        labels_.push_back(std::make_unique<Label>(this, rect, font, colour));
        labels_.back()->SetText(text);
        return labels_.back().get();
    };
    add({20, 12, 600, 24}, "Altavex - flight in progress (stand-in game)", kBold, kTitle);
    int y = 44;
    // Each description line takes 20 pixels. For example, ten lines put the first adjustable row
    // at 44 + 200 + 12 = 256.
    for (const std::string& line : lines) {
        add({20, y, 600, 20}, line, kFont, kText);
        y += 20;
    }
    y += 12;
    for (int row = 0; row < static_cast<int>(kAdjustable.size()); ++row) {
        const Adjustable& a = kAdjustable[row];
        valueLabels_[row] = add({20, y, 260, 22}, "", kFont, kText);
        Label* lower = add({290, y, 60, 22}, std::string("[ - ] ") + a.lowerKey, kFont, kButton);
        Label* raise = add({360, y, 60, 22}, std::string("[ + ] ") + a.raiseKey, kFont, kButton);
        // Each handler captures row by value, so it keeps its own index after the loop moves on.
        lower->onClick = [this, row] { Change(row, -1); };
        raise->onClick = [this, row] { Change(row, +1); };
        ShowValue(row);
        y += 26;
    }
    Label* end = add({20, y + 14, 300, 26}, "[ End flight ]  (Enter)", kBold, kButton);
    end->onClick = [this] { endFlight_(values_); };
    onKey = [this](std::int32_t key) { OnKey(key); };
    onCloseRequest = [this] { endFlight_(values_); };
    gui.AddWindow(this);
    Show();
}

void FlightScreen::Change(int row, int step) {
    const Adjustable& a = kAdjustable[row];
    std::int32_t& value = values_.*a.value;
    // The value is clamped to the row's range. Sound volume at 9 with a step of +1 stays 9, and
    // cloud detail at 0 with -1 stays 0.
    value = std::clamp(value + step, a.low, a.high);
    ShowValue(row);
}

void FlightScreen::ShowValue(int row) {
    const Adjustable& a = kAdjustable[row];
    valueLabels_[row]->SetText(std::string(a.name) + ": " + std::to_string(values_.*a.value));
}

void FlightScreen::OnKey(std::int32_t key) {
    if (key == kKeyEnter) {
        endFlight_(values_);
        return;
    }
    for (int row = 0; row < static_cast<int>(kAdjustable.size()); ++row) {
        // The key is compared with each row's characters, so '1' lowers sound volume and '8'
        // raises screen mode. A key that matches no row changes nothing.
        if (key == kAdjustable[row].lowerKey) Change(row, -1);
        if (key == kAdjustable[row].raiseKey) Change(row, +1);
    }
}

}  // namespace altavex
