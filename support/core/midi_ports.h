// The MIDI ports of the machine, as the music device lists of the front end show them: the
// ports of the ALSA sequencer that a program can send to (outputs) or receive from (inputs),
// without the sequencer's own system ports and its "Midi Through" loop-back.
//
// section [midi] of support.ini may list the ports instead (for machines without a sequencer,
// and for tests):
//
//   [midi]
//   count=2
//   output0=Synth port
//   output1=Second synth
//   inputs=1
//   input0=Keyboard port
//
// Name tables cross the library as 17 fields of 40 bytes, each a Windows-1252 name cut to 39
// bytes and ended by a zero; unused fields are all zeros.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace altavex {

inline constexpr std::size_t kMidiTableFields = 17;
inline constexpr std::size_t kMidiFieldSize = 40;

struct MidiPorts {
    std::vector<std::string> outputs;  // UTF-8 names
    std::vector<std::string> inputs;
};

// Whether a sequencer port belongs in a list: not the system client (0) nor the through client,
// and with both the access and the subscription capability of the direction asked for.
bool ListedMidiPort(int client, std::string_view clientName, unsigned capability, bool output);

// The ports of [midi] in iniFile, or nothing when it gives no `count`.
std::optional<MidiPorts> ReadConfiguredMidiPorts(const std::filesystem::path& iniFile);

// The sequencer's ports; none, quietly, when there is no sequencer.
MidiPorts ListSequencerPorts();

// The configured ports when there are any, else the sequencer's.
MidiPorts ListMidiPorts(const std::filesystem::path& iniFile);

// Writes the names into a table of 17 fields of 40 bytes; returns how many fields were filled.
std::size_t FillMidiTable(char* table, const std::vector<std::string>& names);

}  // namespace altavex
