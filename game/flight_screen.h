// The stand-in game's one screen: what it was asked to fly, the four values the tester may change
// (clickable "-" and "+", or the keys shown on screen) and "End flight".
#pragma once

#include "game/flight.h"
#include "platform/gui.h"
#include "platform/widget.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace altavex {

class FlightScreen final : public TopWindow {
public:
    FlightScreen(Gui& gui, const std::vector<std::string>& lines, FlightValues values,
                 std::function<void(const FlightValues&)> endFlight);

    const FlightValues& Values() const { return values_; }

private:
    struct Adjustable {
        const char* name;
        std::int32_t FlightValues::*value;
        std::int32_t low, high;
        char lowerKey, raiseKey;
    };
    void Change(int row, int step);
    void ShowValue(int row);
    void OnKey(std::int32_t key);

    static const std::array<Adjustable, 4> kAdjustable;
    FlightValues values_;
    std::function<void(const FlightValues&)> endFlight_;
    std::vector<std::unique_ptr<Label>> labels_;
    std::array<Label*, 4> valueLabels_{};
};

}  // namespace altavex
