// The device listings made at start-up: the music (MIDI output) devices and the sound devices,
// each setting its device-available flag.
//
// The music devices are the MIDI output ports the support library reports (MidiGetDevices),
// listed once at start-up and kept for the run. The sound device listing is SDL's list of audio
// output devices: it reports a number other than 0 when there are devices, or when SDL cannot
// count them but has a default one (-1).
#pragma once

#include "app/front_end.h"

#include <array>
#include <string>

namespace altavex {

void ListSoundDevices(FrontEnd& frontEnd);

// The names of a 17 x 40 byte table (Windows-1252, each up to its first zero) as UTF-8.
MusicDeviceTable DecodeMusicDeviceTable(const char* table);

// The music device list in RequesterList: fields 0 to 15 whose name is not empty, in order
// (field 16 is never read). Returns the number of entries.
int BuildMusicDeviceList(FrontEnd& frontEnd);

}  // namespace altavex
