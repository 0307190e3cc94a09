/*
 * Registers a callback that reapplies the support library's wave volume each time the device
 * opens.
 */
#include "app/wave_volume.h"

namespace altavex {

void KeepWaveVolumeOnTheMixer(AudioDevice& device, SupportLibrary& support) {
    device.OnOpened([&support] { support.SetWaveVolume(support.WaveVolume()); });
}

}  // namespace altavex
