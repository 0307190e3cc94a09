// The MIDI ports: which sequencer ports are listed, the ports support.ini names, and the tables
// of 17 fields of 40 bytes.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <cstring>
#include <string>

#include "support/core/midi_ports.h"
#include "support/korsupport.h"
#include "temp_installation.h"

namespace altavex {
namespace {

using Table = char[kMidiTableFields * kMidiFieldSize];

std::string Field(const Table& table, std::size_t i) {
    return std::string(table + i * kMidiFieldSize);
}

TEST(MidiPorts, OnlyPortsThatTakeSubscribersInTheirDirection) {
    constexpr unsigned kOut = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    constexpr unsigned kIn = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    EXPECT_TRUE(ListedMidiPort(128, "Synth", kOut, true));
    EXPECT_FALSE(ListedMidiPort(128, "Synth", kOut, false));
    EXPECT_TRUE(ListedMidiPort(20, "Keyboard", kIn, false));
    EXPECT_FALSE(ListedMidiPort(128, "Synth", SND_SEQ_PORT_CAP_WRITE, true));  // no subscription
    EXPECT_FALSE(ListedMidiPort(0, "System", kOut | kIn, true));
    EXPECT_FALSE(ListedMidiPort(14, "Midi Through", kOut | kIn, true));
}

TEST(MidiPorts, SupportIniListsPortsAndTablesHoldThem) {
    TempInstallation install;
    install.WriteSupportIni(
        "[midi]\ncount=2\noutput0=Synth port\noutput1=A name far longer than the forty bytes of a field\n"
        "inputs=1\ninput0=Keyboard \xe9t\xe9\n");
    Table outputs, inputs;
    std::memset(outputs, 'x', sizeof outputs);
    std::memset(inputs, 'x', sizeof inputs);
    int32_t count = -1;
    ASSERT_EQ(1, MidiGetDevices(outputs, inputs, &count));
    EXPECT_EQ(2, count);
    EXPECT_EQ("Synth port", Field(outputs, 0));
    EXPECT_EQ(std::string("A name far longer than the forty bytes of a field").substr(0, 39), Field(outputs, 1));
    for (std::size_t i = 2; i < kMidiTableFields; ++i) EXPECT_EQ("", Field(outputs, i)) << i;
    EXPECT_EQ("Keyboard \xe9t\xe9", Field(inputs, 0));  // Windows-1252 in the table
    EXPECT_EQ("", Field(inputs, 1));
    EXPECT_EQ(0, MidiGetDevices(nullptr, inputs, &count));
}

TEST(MidiPorts, NoSequencerIsAnEmptyListSaidNothingAbout) {
    TempInstallation install;
    install.WriteSupportIni("[install]\nfrontend=.\n");
    // This machine may or may not have a sequencer; either way the call succeeds, and without
    // one ALSA's complaint must not reach standard error.
    ::testing::internal::CaptureStderr();
    Table outputs, inputs;
    int32_t count = -1;
    EXPECT_EQ(1, MidiGetDevices(outputs, inputs, &count));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_GE(count, 0);
    EXPECT_LE(count, static_cast<int32_t>(kMidiTableFields));
    if (count == 0) {
        EXPECT_EQ("", said);
        EXPECT_EQ("", Field(outputs, 0));
    }
}

}  // namespace
}  // namespace altavex
