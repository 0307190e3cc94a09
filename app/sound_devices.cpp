/*
 * Decodes the support library's MIDI output table into names, compacts the non-empty ones into the
 * requester list, and sets the music and sound availability flags.
 */
#include "app/sound_devices.h"

#include "platform/core/text_encoding.h"
#include "support/korsupport.h"

#include <SDL.h>

#include <cstring>

namespace altavex {

namespace {

// Each field is 40 bytes, so field i starts at byte i * 40 and the whole table is 680 bytes.
constexpr std::size_t kFields = 17, kFieldSize = 40;
// Field 16 of the table is never part of the list.
constexpr std::size_t kListedFields = 16;

// SDL's audio output devices; without the audio subsystem nothing can play, so there are none.
int ListAudioOutputs() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return 0;
    return SDL_GetNumAudioDevices(0);
}

}  // namespace

MusicDeviceTable DecodeMusicDeviceTable(const char* table) {
    MusicDeviceTable names;
    for (std::size_t i = 0; i < kFields; ++i) {
        const char* field = table + i * kFieldSize;
        // strnlen stops at 40 bytes, so a field with no zero byte still yields at most 40
        // characters.
        names[i] = Cp1252ToUtf8(std::string_view(field, strnlen(field, kFieldSize)));
    }
    return names;
}

int BuildMusicDeviceList(FrontEnd& frontEnd) {
    int count = 0;
    for (std::size_t i = 0; i < kListedFields; ++i) {
        const std::string& name = frontEnd.musicDeviceNames[i];
        if (!name.empty()) frontEnd.requesterList[count++] = name;
    }
    return count;
}

void ListSoundDevices(FrontEnd& frontEnd) {
    char outputs[kFields * kFieldSize] = {};
    char inputs[kFields * kFieldSize] = {};
    std::int32_t count = 0;
    // When the call reports 0, the table is cleared, so every name decodes empty and no music
    // device is listed.
    if (MidiGetDevices(outputs, inputs, &count) == 0) std::memset(outputs, 0, sizeof outputs);
    frontEnd.musicDeviceNames = DecodeMusicDeviceTable(outputs);
    frontEnd.musicDevicesAvailable = BuildMusicDeviceList(frontEnd) != 0;
    frontEnd.soundDevicesAvailable = ListAudioOutputs() != 0;
}

}  // namespace altavex
