// The three dialogs of the front end, each made on first use and kept for the run, and the
// operations the screens and the exit routine call. Each is modal over its owner and does not
// return before the player answered.
#pragma once

#include "ui/ui_context.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace altavex {

class Widget;
class MessageBoxDialog;
class RequesterDialog;
class InputBoxDialog;

class Dialogs {
public:
    explicit Dialogs(UiContext& ui);
    ~Dialogs();
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // 0 for a tick, 1 for the cross; `comb` 0 offers a single tick, 1 a tick and a cross.
    std::int16_t MessageBox(const std::string& text, std::int16_t comb, Widget& owner);
    // The position of the chosen entry, or nothing when the player cancelled.
    std::optional<int> Requester(Widget& owner, std::span<const std::string> entries);
    // The confirmed text, or an empty one when the player cancelled.
    std::string InputBox(const std::string& defaulttext, Widget& owner);

    MessageBoxDialog& messageBox();
    RequesterDialog& requester();
    InputBoxDialog& inputBox();

private:
    UiContext& ui_;
    std::unique_ptr<MessageBoxDialog> messageBox_;
    std::unique_ptr<RequesterDialog> requester_;
    std::unique_ptr<InputBoxDialog> inputBox_;
};

}  // namespace altavex
