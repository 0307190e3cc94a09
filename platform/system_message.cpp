#include "platform/system_message.h"

#include <SDL.h>

#include <cstdio>

namespace altavex {

void ShowSystemMessage(const std::string& text, SDL_Window* owner) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Altavex", text.c_str(), owner) != 0) {
        std::fprintf(stderr, "Altavex: %s\n", text.c_str());
    }
}

}  // namespace altavex
