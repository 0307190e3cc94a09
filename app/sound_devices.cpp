#include "app/sound_devices.h"

namespace altavex {

void ListSoundDevices(FrontEnd& frontEnd) {
    frontEnd.musicDevicesAvailable = false;
    frontEnd.soundDevicesAvailable = false;
}

}  // namespace altavex
