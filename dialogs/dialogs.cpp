/*
 * Wraps the three modal dialogs behind one object: each operation logs what it shows, passes the
 * call to that dialog's own method, logs the answer and returns it unchanged. Each dialog is built
 * on the first call of messageBox(), requester() or inputBox() and kept in its unique_ptr slot
 * until Dialogs is destroyed, so its widgets and fields persist between calls.
 */
#include "dialogs/dialogs.h"

#include "dialogs/input_box.h"
#include "dialogs/message_box.h"
#include "dialogs/requester.h"

#include <string>

namespace altavex {

namespace {

template <class T>
T& Lazily(std::unique_ptr<T>& slot, UiContext& ui) {
    // Builds T from the shared UiContext only while the slot is empty; later calls return the same
    // object.
    if (!slot) slot = std::make_unique<T>(ui);
    return *slot;
}

}  // namespace

Dialogs::Dialogs(UiContext& ui) : ui_(ui) {}

// Defaulted here, where the dialog types are complete, because the header only forward-declares
// them and unique_ptr needs the full type to delete them.
Dialogs::~Dialogs() = default;

// Each dialog logs what it offers when it opens and what the player answered when it closes.
std::int16_t Dialogs::MessageBox(const std::string& text, std::int16_t comb, Widget& owner) {
    ui_.log("Message box: " + text);
    const std::int16_t answer = messageBox().MessageBox(text, comb, owner);
    ui_.log(answer == 0 ? "Message box closed with the tick" : "Message box closed with the cross");
    return answer;
}

std::optional<int> Dialogs::Requester(Widget& owner, std::span<const std::string> entries) {
    ui_.log("Requester: " + std::to_string(entries.size()) + " entries");
    const std::optional<int> chosen = requester().Requester(owner, entries);
    // The requester only returns positions below its own count, which never exceeds
    // entries.size(), so indexing entries here stays in range.
    ui_.log(chosen ? "Requester closed with " + entries[*chosen] : std::string("Requester closed, cancelled"));
    return chosen;
}

std::string Dialogs::InputBox(const std::string& defaulttext, Widget& owner) {
    ui_.log("Input box: " + defaulttext);
    std::string answer = inputBox().InputBox(defaulttext, owner);
    ui_.log(answer.empty() ? std::string("Input box closed, cancelled") : "Input box closed with " + answer);
    return answer;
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
