#include "dialogs/dialogs.h"

#include "dialogs/input_box.h"
#include "dialogs/message_box.h"
#include "dialogs/requester.h"

namespace altavex {

namespace {

template <class T>
T& Lazily(std::unique_ptr<T>& slot, UiContext& ui) {
    if (!slot) slot = std::make_unique<T>(ui);
    return *slot;
}

}  // namespace

Dialogs::Dialogs(UiContext& ui) : ui_(ui) {}

Dialogs::~Dialogs() = default;

std::int16_t Dialogs::MessageBox(const std::string& text, std::int16_t comb, Widget& owner) {
    return messageBox().MessageBox(text, comb, owner);
}

std::optional<int> Dialogs::Requester(Widget& owner, std::span<const std::string> entries) {
    return requester().Requester(owner, entries);
}

std::string Dialogs::InputBox(const std::string& defaulttext, Widget& owner) {
    return inputBox().InputBox(defaulttext, owner);
}

MessageBoxDialog& Dialogs::messageBox() {
    return Lazily(messageBox_, ui_);
}

RequesterDialog& Dialogs::requester() {
    return Lazily(requester_, ui_);
}

InputBoxDialog& Dialogs::inputBox() {
    return Lazily(inputBox_, ui_);
}

}  // namespace altavex
