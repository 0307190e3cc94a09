// 3D devices and the front end's full-screen switch.
#include <SDL.h>

#include <map>
#include <span>

#include "support/c_text.h"
#include "support/core/display_devices.h"
#include "support/core/installation.h"
#include "support/korsupport.h"

namespace {

// Windows put into full screen, by the token ChangeRes handed out. Windows are held by SDL's id,
// so a window destroyed before RestoreRes is noticed instead of used.
std::map<int32_t, Uint32> fullScreenWindows;
int32_t lastToken = 0;

}  // namespace

extern "C" {

int32_t FEGetKorvane3DDevice(char* buffer) {
    if (buffer == nullptr) return -1;
    const auto ini = altavex::SupportIniFile();
    const int32_t game = altavex::ReadGameDevice(ini);
    const auto devices = altavex::ListDisplayDevices(ini);
    const bool known = game >= 0 && static_cast<std::size_t>(game) < devices.size() && devices[game];
    altavex::CopyToCBuffer(buffer, 128, known ? devices[game]->name : "");
    return game;
}

int32_t GetD3DDeviceInfo(int32_t device, unsigned char* record) {
    if (record == nullptr || device < 0) return 0;
    const auto devices = altavex::ListDisplayDevices(altavex::SupportIniFile());
    if (static_cast<std::size_t>(device) >= devices.size() || !devices[device]) return 0;
    altavex::EncodeDisplayDeviceRecord(*devices[device], std::span<uint8_t, altavex::kDisplayDeviceRecordSize>(
                                                             record, altavex::kDisplayDeviceRecordSize));
    return 1;
}

int32_t ChangeRes(void* window, int32_t /*width*/, int32_t /*height*/, int32_t /*bitsPerPixel*/) {
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    if (sdlWindow == nullptr) return 0;
    // The window first covers its display as a borderless window, which holds even where no
    // window manager carries out the full-screen request that follows.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdlWindow), &desktop) == 0) {
        SDL_SetWindowBordered(sdlWindow, SDL_FALSE);
        SDL_SetWindowPosition(sdlWindow, desktop.x, desktop.y);
        SDL_SetWindowSize(sdlWindow, desktop.w, desktop.h);
    }
    if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return 0;
    fullScreenWindows[++lastToken] = SDL_GetWindowID(sdlWindow);
    return lastToken;
}

int32_t RestoreRes(int32_t saved) {
    const auto found = fullScreenWindows.find(saved);
    if (found == fullScreenWindows.end()) return 0;
    SDL_Window* window = SDL_GetWindowFromID(found->second);
    fullScreenWindows.erase(found);
    if (window == nullptr || SDL_SetWindowFullscreen(window, 0) != 0) return 0;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, 640, 480);
    return 1;
}

}  // extern "C"
