/*
 * Shows text in SDL's simple message box, and prints it to standard error instead whenever SDL
 * reports that the box could not be shown.
 */
#include "platform/system_message.h"

#include <SDL.h>

#include <cstdio>

namespace altavex {

void ShowSystemMessage(const std::string& text, SDL_Window* owner) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Altavex", text.c_str(), owner) != 0) {
        std::fprintf(stderr, "Altavex: %s\n", text.c_str());
    }
}

void ShowWarningMessage(const std::string& title, const std::string& text, SDL_Window* owner) {
    std::string lines = text;
    // Each CR becomes an LF, so a CR LF pair gives an empty line.
    for (char& c : lines) {
        if (c == '\r') c = '\n';
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), lines.c_str(), owner) != 0) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), lines.c_str());
    }
}

}  // namespace altavex
