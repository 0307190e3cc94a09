// The MIDI ports: the music devices the player can choose in the front end.
#include "support/core/installation.h"
#include "support/core/midi_ports.h"
#include "support/korsupport.h"

extern "C" {

int32_t MidiGetDevices(char* outputNames, char* secondTable, int32_t* count) {
    if (outputNames == nullptr || secondTable == nullptr || count == nullptr) return 0;
    const altavex::MidiPorts ports = altavex::ListMidiPorts(altavex::SupportIniFile());
    *count = static_cast<int32_t>(altavex::FillMidiTable(outputNames, ports.outputs));
    altavex::FillMidiTable(secondTable, ports.inputs);
    return 1;
}

}  // extern "C"
