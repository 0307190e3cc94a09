// The device listings made at start-up: the music (MIDI output) devices and the sound device
// options, each setting its device-available flag.
#pragma once

#include "app/front_end.h"

namespace altavex {

void ListSoundDevices(FrontEnd& frontEnd);

}  // namespace altavex
