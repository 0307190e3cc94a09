// The volume of this program's own sound output: the mixer's master volume. The front end loads
// the mixer with its first sound, so the volume is kept here until then, and handed to the mixer
// again when it has loaded (the front end sets the volume once more after the device opens).
#include <SDL_mixer.h>
#include <dlfcn.h>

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

// Sets the mixer's master volume when the mixer is in the process; never loads it.
void ApplyToMixer(int32_t volume) {
    void* mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOLOAD | RTLD_NOW);
    if (!mixer) return;
    if (auto masterVolume = reinterpret_cast<decltype(&Mix_MasterVolume)>(dlsym(mixer, "Mix_MasterVolume")))
        masterVolume(volume * MIX_MAX_VOLUME / kMaxWaveVolume);
    dlclose(mixer);  // only the count this open added
}

int32_t CurrentWaveVolume() {
    if (!waveVolume) {
        const auto configured = altavex::ParseWholeNumber(
            altavex::ReadProfileString(altavex::SupportIniFile(), "audio", "wavevolume", "99"));
        waveVolume = ClampVolume(configured.value_or(kMaxWaveVolume));
        ApplyToMixer(*waveVolume);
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
    ApplyToMixer(*waveVolume);
    return 1;
}

}  // extern "C"
