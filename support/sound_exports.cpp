// The volume of this program's own sound output.
#include <SDL_mixer.h>

#include <algorithm>
#include <optional>

#include "base/ini_profile.h"
#include "support/core/installation.h"
#include "support/korsupport.h"

namespace {

constexpr int32_t kMaxWaveVolume = 99;

// Starts at [audio] wavevolume of support.ini the first time it is asked for or set.
std::optional<int32_t> waveVolume;

int32_t ClampVolume(int32_t volume) {
    return std::clamp(volume, 0, kMaxWaveVolume);
}

int32_t CurrentWaveVolume() {
    if (!waveVolume) {
        const auto configured = altavex::ParseWholeNumber(
            altavex::ReadProfileString(altavex::SupportIniFile(), "audio", "wavevolume", "99"));
        waveVolume = ClampVolume(configured.value_or(kMaxWaveVolume));
        Mix_MasterVolume(*waveVolume * MIX_MAX_VOLUME / kMaxWaveVolume);
    }
    return *waveVolume;
}

}  // namespace

extern "C" {

int32_t GetWaveOutVolume(int32_t* volume) {
    if (volume == nullptr) return 0;
    *volume = CurrentWaveVolume();
    return 1;
}

int32_t SetWaveOutVolume(int32_t volume) {
    waveVolume = ClampVolume(volume);
    Mix_MasterVolume(*waveVolume * MIX_MAX_VOLUME / kMaxWaveVolume);
    return 1;
}

}  // extern "C"
