// Capturing the input a player binds to a game control, and naming it.
#include <SDL.h>

#include "support/c_text.h"
#include "support/core/control_capture.h"
#include "support/core/control_codes.h"
#include "support/korsupport.h"

namespace {

constexpr std::size_t kControlNameSize = 255;

// The one capture of the program. Never destroyed: a capture abandoned without its end would
// otherwise close devices after SDL has shut down.
altavex::ControlCapture& Capture() {
    static auto* capture = new altavex::ControlCapture;
    return *capture;
}

}  // namespace

extern "C" {

int32_t GetControl(void* window, int32_t* input, int32_t* extra) {
    if (window == nullptr || input == nullptr || extra == nullptr) return 0;
    const Uint32 windowId = SDL_GetWindowID(static_cast<SDL_Window*>(window));
    if (windowId == 0) return 0;
    const auto captured = Capture().WaitForControl(windowId);
    if (!captured) return 0;
    *input = captured->input;
    *extra = captured->extra;
    return 1;
}

int32_t BeginControlCapture(void* window) {
    if (window == nullptr) return 0;
    const Uint32 windowId = SDL_GetWindowID(static_cast<SDL_Window*>(window));
    if (windowId == 0) return 0;
    Capture().Begin(windowId);
    return 1;
}

int32_t TakeControlEvent(const void* event, int32_t* input, int32_t* extra) {
    if (event == nullptr) return 0;
    const auto outcome = Capture().Take(*static_cast<const SDL_Event*>(event));
    int32_t result = outcome.forProgram ? KORSUPPORT_FOR_PROGRAM : 0;
    if (outcome.control && input != nullptr && extra != nullptr) {
        *input = outcome.control->input;
        *extra = outcome.control->extra;
        result |= KORSUPPORT_CAPTURED;
    }
    return result;
}

void EndControlCapture(void) {
    Capture().End();
}

int32_t GetControlName(int32_t input, char* name) {
    if (name == nullptr) return 0;
    const std::string text = altavex::ControlName(input);
    altavex::CopyToCBuffer(name, kControlNameSize, text);
    return text.empty() ? 0 : 1;
}

}  // extern "C"
