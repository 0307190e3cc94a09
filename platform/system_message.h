// The plain system message box, for the few problems that make the front end unusable. Without a
// display it writes to standard error. Tests replace it to see what would have been shown.
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace altavex {

using SystemMessageBox = std::function<void(const std::string& text)>;

// SDL's simple message box over `owner` (may be null), falling back to standard error.
void ShowSystemMessage(const std::string& text, SDL_Window* owner = nullptr);

// The same with the warning icon and a title of the caller's. Carriage returns in `text` break
// lines as they do on the system the messages were written for.
void ShowWarningMessage(const std::string& title, const std::string& text, SDL_Window* owner = nullptr);

}  // namespace altavex
