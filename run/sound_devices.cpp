#include "run/sound_devices.h"

#include <SDL.h>

namespace altavex {

namespace {

// Field 16 of the table is never part of the list.
constexpr std::size_t kListedFields = 16;

// SDL's audio output devices; without the audio subsystem nothing can play, so there are none.
int ListAudioOutputs() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return 0;
    return SDL_GetNumAudioDevices(0);
}

}  // namespace

std::vector<std::string> BuildMusicDeviceList(const RunState& run) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < kListedFields; ++i) {
        if (!run.musicDeviceNames[i].empty()) list.push_back(run.musicDeviceNames[i]);
    }
    return list;
}

void ListSoundDevices(RunState& run, SupportLibrary& support) {
    run.musicDeviceNames = support.MusicDevices();
    run.musicDevicesAvailable = !BuildMusicDeviceList(run).empty();
    run.soundDevicesAvailable = ListAudioOutputs() != 0;
}

}  // namespace altavex
