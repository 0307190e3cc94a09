// The support library keeps the wave volume while the mixer is not loaded (the front end loads it
// with the first sound); each time the sound device opens, the volume is handed to the mixer.
#pragma once

#include "platform/audio_device.h"
#include "run/support_library.h"

namespace altavex {

void KeepWaveVolumeOnTheMixer(AudioDevice& device, SupportLibrary& support);

}  // namespace altavex
