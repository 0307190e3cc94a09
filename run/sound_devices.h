// The device listings made at start-up: the music (MIDI output) devices and the sound devices,
// each setting its device-available flag.
//
// The music devices are the MIDI output ports the support library reports, listed once at
// start-up and kept for the run. The sound device listing is SDL's list of audio output devices:
// it reports a number other than 0 when there are devices, or when SDL cannot count them but has
// a default one (-1).
#pragma once

#include "run/run_state.h"
#include "run/support_library.h"

#include <string>
#include <vector>

namespace altavex {

void ListSoundDevices(RunState& run, SupportLibrary& support);

// The music device list the requester shows: fields 0 to 15 whose name is not empty, in order
// (field 16 is never read).
std::vector<std::string> BuildMusicDeviceList(const RunState& run);

}  // namespace altavex
