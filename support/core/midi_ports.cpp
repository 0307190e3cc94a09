/*
 * Lists the machine's MIDI ports and writes name lists into fixed tables of 17 fields of 40 bytes.
 * The ports come from section [midi] of an ini file when it has a count key, else from the ALSA
 * sequencer. The sequencer walk visits every client and each of its ports, and ListedMidiPort
 * decides each direction separately, so one port can appear both as an output and as an input.
 * Names stay UTF-8 in MidiPorts and become Windows-1252 only in FillMidiTable.
 */
#include "support/core/midi_ports.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>

#include "base/ini_profile.h"
#include "base/text_encoding.h"
#include "support/core/installation.h"

namespace altavex {

namespace {

// Configured lists are capped at the table's field count, since no more names fit in a table.
constexpr int kMaxConfiguredPorts = static_cast<int>(kMidiTableFields);

// Matches ALSA's error handler signature and drops every message.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

std::vector<std::string> ConfiguredNames(const std::filesystem::path& iniFile, const char* countKey,
                                         const char* prefix) {
    std::vector<std::string> names;
    // A count that is not a number reads as 0, a negative count gives no names, and a count over
    // 17 gives 17. Example: count=2 reads output0 and output1.
    const int count = ParseWholeNumber(ReadProfileString(iniFile, "midi", countKey, "0")).value_or(0);
    for (int i = 0; i < std::clamp(count, 0, kMaxConfiguredPorts); ++i)
        names.push_back(ReadProfileString(iniFile, "midi", prefix + std::to_string(i), ""));
    return names;
}

}  // namespace

bool ListedMidiPort(int client, std::string_view clientName, unsigned capability, bool output) {
    if (client == SND_SEQ_CLIENT_SYSTEM || clientName == "Midi Through") return false;
    const unsigned wanted = output ? (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE)
                                   : (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    // Both bits must be set: a port that can be read but not subscribed to is not listed as an
    // input.
    return (capability & wanted) == wanted;
}

std::optional<MidiPorts> ReadConfiguredMidiPorts(const std::filesystem::path& iniFile) {
    // Only the presence of count decides. With count set, a missing inputs key gives no inputs,
    // and a count of abc gives no outputs rather than the sequencer's ports.
    if (ReadProfileString(iniFile, "midi", "count", "").empty()) return std::nullopt;
    return MidiPorts{ConfiguredNames(iniFile, "count", "output"), ConfiguredNames(iniFile, "inputs", "input")};
}

MidiPorts ListSequencerPorts() {
    MidiPorts ports;
    // Without a sound card ALSA would tell standard error about it; no sequencer is simply no ports.
    snd_lib_error_set_handler(SilentAlsaErrors);
    snd_seq_t* sequencer = nullptr;
    // The default error handler is restored on both ways out, so later ALSA calls report as usual.
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
        snd_lib_error_set_handler(nullptr);
        return ports;
    }
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    // alloca storage lives on this function's stack and is freed at return, so nothing is released
    // by hand.
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // A client id of -1, like the port -1 below, starts the query_next walk at the first entry.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(sequencer, client) >= 0) {
        const int clientId = snd_seq_client_info_get_client(client);
        const std::string clientName = snd_seq_client_info_get_name(client);
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(sequencer, port) >= 0) {
            const unsigned capability = snd_seq_port_info_get_capability(port);
            const std::string name = snd_seq_port_info_get_name(port);
            if (ListedMidiPort(clientId, clientName, capability, true)) ports.outputs.push_back(name);
            if (ListedMidiPort(clientId, clientName, capability, false)) ports.inputs.push_back(name);
        }
    }
    snd_seq_close(sequencer);
    snd_lib_error_set_handler(nullptr);
    return ports;
}

MidiPorts ListMidiPorts(const std::filesystem::path& iniFile) {
    if (auto configured = ReadConfiguredMidiPorts(iniFile)) return *configured;
    return ListSequencerPorts();
}

std::size_t FillMidiTable(char* table, const std::vector<std::string>& names) {
    // The table must hold 17 × 40 = 680 bytes. Clearing it all first gives each name its zero
    // terminator and leaves the unused fields all zeros.
    std::memset(table, 0, kMidiTableFields * kMidiFieldSize);
    const std::size_t filled = std::min(names.size(), kMidiTableFields);
    for (std::size_t i = 0; i < filled; ++i) {
        const std::string bytes = Utf8ToCp1252(names[i]);
        // At most 39 bytes are copied, so each field's last byte stays zero: a 50-byte name keeps
        // its first 39 bytes. Names past the 17th are dropped, and the return counts only the
        // fields written.
        std::memcpy(table + i * kMidiFieldSize, bytes.data(), std::min(bytes.size(), kMidiFieldSize - 1));
    }
    return filled;
}

}  // namespace altavex
