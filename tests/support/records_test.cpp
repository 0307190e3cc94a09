/*
 * Checks the byte layouts passed to and from the game: little-endian 32-bit integers, fixed-width
 * text fields in three padding forms, and the display-device, game-launch and front-end-return
 * records built from them. Encoders write every byte of a record at fixed offsets, and decoders
 * read them back, refusing a span or size field of the wrong length. Texts travel as Windows-1252,
 * one byte per character, while the structs hold UTF-8, so cutting to a field's width counts
 * characters. Decoding a text field recognises its padding form, so a decoded record equals the
 * one encoded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/records/byte_codec.h"
#include "support/records/display_device_record.h"
#include "support/records/front_end_return_record.h"
#include "support/records/game_launch_record.h"

namespace altavex {
namespace {

// Copies exactly size bytes, zeros included.
std::string Bytes(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + size);
}

// resize pads with pad up to width, or cuts a longer text.
std::string Padded(std::string text, std::size_t width, char pad) {
    text.resize(width, pad);
    return text;
}

TEST(ByteCodec, IntegersAreLittleEndian) {
    std::array<std::uint8_t, 8> bytes{};
    // -2 in two's complement is 0xFFFFFFFE, written lowest byte first as FE FF FF FF.
    PutInt32(bytes, 4, -2);
    PutInt32(bytes, 0, 0x01020304);
    // Lowest byte first: 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ((std::array<std::uint8_t, 8>{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF}), bytes);
    EXPECT_EQ(-2, GetInt32(bytes, 4));
    EXPECT_EQ(0x01020304, GetInt32(bytes, 0));
}

TEST(ByteCodec, TextFormsFillTheWholeField) {
    struct Case {
        std::string_view text;
        TextForm form;
        std::string expected;  // all 6 bytes of the field
    };
    // WithTerminator writes the text, one zero byte, then blanks; a text of full width or longer
    // leaves no room for the zero. BlankPadded fills with blanks and ZeroPadded fills with zeros.
    const Case cases[] = {
        {"abc", TextForm::WithTerminator, std::string("abc\0  ", 6)},
        {"", TextForm::WithTerminator, std::string("\0     ", 6)},
        {"abcde", TextForm::WithTerminator, std::string("abcde\0", 6)},
        {"abcdef", TextForm::WithTerminator, "abcdef"},    // full width: no zero byte
        {"abcdefgh", TextForm::WithTerminator, "abcdef"},  // longer: cut, no zero byte
        {"abc", TextForm::BlankPadded, "abc   "},
        {"", TextForm::BlankPadded, "      "},
        {"abcdefgh", TextForm::BlankPadded, "abcdef"},
        {"abc", TextForm::ZeroPadded, std::string("abc\0\0\0", 6)},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 6> field;
        // The 0xAA fill shows that PutText writes every byte of the field.
        field.fill(0xAA);
        PutText(field, c.text, c.form);
        EXPECT_EQ(c.expected, Bytes(field, 0, 6)) << "text \"" << c.text << "\" form " << int(c.form);
    }
}

TEST(ByteCodec, TextIsReadUpToTheFirstZeroOrTheWholeWidth) {
    const std::uint8_t terminated[] = {'a', 'b', 0, 'c', ' '};
    const std::uint8_t full[] = {'a', 'b', 'c', 'd', 'e'};
    // Reading stops at the first zero even when more text follows it.
    EXPECT_EQ("ab", GetText(terminated));
    EXPECT_EQ("abcde", GetText(full));
}

TEST(RecordText, DecodingRecognisesTheFormAndGivesTheSameBytesBack) {
    // The two empty values differ only in their first byte: a zero followed by blanks, or all
    // blanks. That is enough for decoding to tell the forms apart.
    for (const TextField& value : {TextField{"abc", TextForm::WithTerminator}, TextField{"abc", TextForm::BlankPadded},
                                   TextField{"abc", TextForm::ZeroPadded}, TextField{"", TextForm::BlankPadded},
                                   TextField{"", TextForm::WithTerminator}}) {
        std::array<std::uint8_t, 8> field{};
        EncodeTextField(field, value);
        EXPECT_EQ(value, DecodeTextField(field)) << value.text << " form " << int(value.form);
    }
}

TEST(RecordText, AccentedTextTravelsInWindows1252) {
    std::array<std::uint8_t, 8> field{};
    EncodeTextField(field, {"Zoë Ström", TextForm::BlankPadded});
    EXPECT_EQ("Zo\xEB Str\xF6", Bytes(field, 0, 8));  // cut to 8 single bytes, not 8 UTF-8 bytes
    // Decoding turns the single bytes back into UTF-8, giving the eight characters that fit.
    EXPECT_EQ("Zoë Strö", DecodeTextField(field).text);
}

TEST(DisplayDeviceRecord, FieldsLieAtTheirOffsets) {
    DisplayDeviceRecord device;
    // The name takes 128 bytes: text, a zero byte, then blanks.
    device.name = "Écran";
    device.lastMode = 2;
    device.reserved = 7;
    // Modes are width-height pairs of 8 bytes starting at offset 136, so mode i's width lies at
    // 136 + 8i and mode 19's at 288.
    device.modes[0] = {640, 480};
    device.modes[19] = {1920, 1080};
    std::array<std::uint8_t, kDisplayDeviceRecordSize> bytes;
    // After the 0xAA fill, mode 1 reading 0 shows that unset modes are written as zero.
    bytes.fill(0xAA);
    EncodeDisplayDeviceRecord(device, bytes);

    EXPECT_EQ(Padded(std::string("\xC9"
                                 "cran\0",
                                 6),
                     128, ' '),
              Bytes(bytes, 0, 128));        // name, with terminator
    EXPECT_EQ(2, GetInt32(bytes, 128));     // last mode index
    EXPECT_EQ(7, GetInt32(bytes, 132));     // unused
    EXPECT_EQ(640, GetInt32(bytes, 136));   // mode 0 width
    EXPECT_EQ(480, GetInt32(bytes, 140));   // mode 0 height
    EXPECT_EQ(0, GetInt32(bytes, 144));     // mode 1 width
    EXPECT_EQ(1920, GetInt32(bytes, 288));  // mode 19 width
    EXPECT_EQ(1080, GetInt32(bytes, 292));  // mode 19 height, the record's last bytes
    EXPECT_EQ(device, DecodeDisplayDeviceRecord(bytes));
}

// A campaign launch from the briefing.
GameLaunchRecord SinglePlayerLaunch() {
    // Texts given without a form are encoded as text, a zero byte, then blanks, as the offsets
    // below show.
    GameLaunchRecord launch;
    launch.playerName = {"Hartmann"};
    launch.gameDirectory = {"C:\\Korvane"};
    launch.gameCommand = {"korvane.exe -pX"};
    launch.missionFile = {"missions\\camp01.msn"};
    launch.difficulty = 2;
    launch.realism = 3;
    launch.quickStart = 1;
    launch.recordingMode = 1;
    launch.recordingFile = {"flight.rec", TextForm::BlankPadded};
    launch.aircraft = -1;
    launch.nation = 2;
    launch.soundVolume = 7;
    launch.soundDevice = 1;
    launch.musicVolume = 5;
    launch.musicDevice = 2;
    launch.gameMode = 0;
    launch.checkCode = 0x12345678;
    launch.screenMode = 4;
    launch.cloudDetail = 3;
    return launch;
}

TEST(GameLaunchRecord, SinglePlayerLaunchLiesAtTheTableOffsets) {
    const auto bytes = EncodeGameLaunchRecord(SinglePlayerLaunch());

    // The record runs from 0 to 5543; its last field, the reserved block, ends there.
    EXPECT_EQ(5544, GetInt32(bytes, 0));                                                             // record size
    EXPECT_EQ(Padded(std::string("Hartmann\0", 9), 32, ' '), Bytes(bytes, 4, 32));                   // player name
    EXPECT_EQ(Padded(std::string("C:\\Korvane\0", 11), 256, ' '), Bytes(bytes, 36, 256));            // game directory
    EXPECT_EQ(Padded(std::string("korvane.exe -pX\0", 16), 256, ' '), Bytes(bytes, 292, 256));       // game command
    EXPECT_EQ(Padded(std::string("missions\\camp01.msn\0", 20), 256, ' '), Bytes(bytes, 548, 256));  // mission
    EXPECT_EQ(0, GetInt32(bytes, 804));                                                              // network game
    EXPECT_EQ(0, GetInt32(bytes, 808));                                                              // training
    // The session data fills 812 to 4047 and stays zero for a single-player launch.
    EXPECT_EQ(std::string(3236, '\0'), Bytes(bytes, 812, 3236));                                     // session data
    EXPECT_EQ(2, GetInt32(bytes, 4048));                                                             // difficulty
    EXPECT_EQ(3, GetInt32(bytes, 4052));                                                             // realism
    EXPECT_EQ(1, GetInt32(bytes, 4056));                                                             // quick start
    EXPECT_EQ(1, GetInt32(bytes, 4060));                                                             // recording mode
    EXPECT_EQ("flight.rec      ", Bytes(bytes, 4064, 16));                                           // recording file
    EXPECT_EQ(0, GetInt32(bytes, 4080));                                                             // dedicated server
    EXPECT_EQ(-1, GetInt32(bytes, 4084));                                                            // aircraft omitted
    EXPECT_EQ(2, GetInt32(bytes, 4088));                                                             // nation
    EXPECT_EQ(7, GetInt32(bytes, 4092));                                                             // sound volume
    EXPECT_EQ(1, GetInt32(bytes, 4096));                                                             // sound device
    EXPECT_EQ(5, GetInt32(bytes, 4100));                                                             // music volume
    EXPECT_EQ(2, GetInt32(bytes, 4104));                                                             // music device
    EXPECT_EQ(0, GetInt32(bytes, 4108));                                                             // game mode
    EXPECT_EQ(0x12345678, GetInt32(bytes, 4112));                                                    // check code
    EXPECT_EQ(4, GetInt32(bytes, 4116));                                                             // screen mode
    // Options that were never set stay all zero.
    EXPECT_EQ(std::string(1024, '\0'), Bytes(bytes, 4120, 1024));                                    // options: zero
    EXPECT_EQ(3, GetInt32(bytes, 5144));                                                             // cloud detail
    // The 396 reserved bytes are 99 32-bit values.
    EXPECT_EQ(std::string(396, '\0'), Bytes(bytes, 5148, 396));                                      // reserved
}

TEST(GameLaunchRecord, ReplayWritesBlankPaddedTextsAndCutsTheRecordingFile) {
    GameLaunchRecord replay;
    replay.playerName = {"", TextForm::BlankPadded};
    // Blank padding writes no zero byte, so the 25 characters are followed only by blanks.
    replay.missionFile = {"get this from record file", TextForm::BlankPadded};
    replay.recordingMode = 2;
    replay.recordingFile = {"a_very_long_recording_name.rec", TextForm::BlankPadded};
    const auto bytes = EncodeGameLaunchRecord(replay);

    EXPECT_EQ(std::string(32, ' '), Bytes(bytes, 4, 32));                              // player name
    EXPECT_EQ(Padded("get this from record file", 256, ' '), Bytes(bytes, 548, 256));  // mission, no zero
    EXPECT_EQ(2, GetInt32(bytes, 4060));                                               // play back
    // The 30-byte name is cut to the 16-byte field.
    EXPECT_EQ("a_very_long_reco", Bytes(bytes, 4064, 16));                             // cut to 16
    // The cut does not spill into the dedicated-server field that follows.
    EXPECT_EQ(0, bytes[4080]);                                                         // next field untouched
}

TEST(GameLaunchRecord, ARecordingNameFitsOnlyWhenItTravelsUnchanged) {
    const struct {
        const char* name;
        bool fits;
    } cases[] = {
        {"dover_raid.rec", true},
        {"sixteen_char.rec", true},  // exactly 16
        {"seventeen_chr.rec", false},
        {"\xC3\xA9t\xC3\xA9.rec", true},  // été.rec: one byte a letter in Windows-1252
        {"\xD0\x9C.rec", false},          // a Cyrillic letter has no Windows-1252 form
        {"trailing.rec ", false},         // the blank would be taken for padding
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FitsRecordingFileField(c.name), c.fits) << c.name;
}

TEST(GameLaunchRecord, NetworkLaunchCarriesSessionDataAndOptions) {
    GameLaunchRecord launch;
    // 36 characters are cut to the 32-byte field, leaving no zero byte.
    launch.playerName = {"Abcdefghijklmnopqrstuvwxyz0123456789"};  // 36 characters
    launch.networkGame = 1;
    launch.networkSessionData[0] = 0x11;
    // Index 3235 is the last of the 3236 session bytes, at offset 812 + 3235 = 4047.
    launch.networkSessionData[3235] = 0x22;
    launch.dedicatedServer = 1;
    // An empty blank-padded name gives 16 blanks.
    launch.recordingFile = {"", TextForm::BlankPadded};
    launch.options = {"A1 B2", TextForm::BlankPadded};
    const auto bytes = EncodeGameLaunchRecord(launch);

    EXPECT_EQ("Abcdefghijklmnopqrstuvwxyz012345", Bytes(bytes, 4, 32));  // whole field, no zero byte
    EXPECT_EQ(1, GetInt32(bytes, 804));                                  // network game
    EXPECT_EQ(0x11, bytes[812]);                                         // session data, first byte
    EXPECT_EQ(0x22, bytes[4047]);                                        // session data, last byte
    EXPECT_EQ(std::string(16, ' '), Bytes(bytes, 4064, 16));             // recording file: 16 blanks
    EXPECT_EQ(1, GetInt32(bytes, 4080));                                 // dedicated server
    EXPECT_EQ(Padded("A1 B2", 1024, ' '), Bytes(bytes, 4120, 1024));     // options, blank-padded
}

TEST(GameLaunchRecord, AMissionTextCarryingItsOwnZeroIsWrittenWholeThenTerminated) {
    // A network launch sends the session's whole 64-byte mission field: the name, its zero, blanks.
    const std::string field = Padded(std::string("coast.msn\0", 10), 64, ' ');
    GameLaunchRecord launch;
    launch.missionFile = {field, TextForm::WithTerminator};
    const auto bytes = EncodeGameLaunchRecord(launch);
    // The 64 bytes are written whole, their inner zero included, then a terminator at 548 + 64 =
    // 612, then blanks to the field's 256 bytes.
    EXPECT_EQ(Padded(field + '\0', 256, ' '), Bytes(bytes, 548, 256));
    EXPECT_EQ(0, bytes[612]);
    // The game reads the name up to its first zero.
    EXPECT_EQ("coast.msn", DecodeGameLaunchRecord(bytes)->missionFile.text);
}

TEST(GameLaunchRecord, AccentedPlayerNameIsWindows1252) {
    GameLaunchRecord launch;
    launch.playerName = {"Müller"};
    const auto bytes = EncodeGameLaunchRecord(launch);
    // The accented letter becomes one byte, so the name and its zero take 7 bytes.
    EXPECT_EQ(Padded(std::string("M\xFCller\0", 7), 32, ' '), Bytes(bytes, 4, 32));
    EXPECT_EQ("Müller", DecodeGameLaunchRecord(bytes)->playerName.text);
}

TEST(GameLaunchRecord, DecodeGivesBackWhatWasEncoded) {
    GameLaunchRecord launch = SinglePlayerLaunch();
    // Sets one session byte and one reserved value so the round trip covers fields the launch
    // otherwise leaves zero.
    launch.networkSessionData[100] = 9;
    launch.reserved[98] = -5;
    const auto bytes = EncodeGameLaunchRecord(launch);
    EXPECT_EQ(launch, DecodeGameLaunchRecord(bytes));
}

TEST(GameLaunchRecord, DecodeRefusesAWrongSize) {
    auto bytes = EncodeGameLaunchRecord(SinglePlayerLaunch());
    // One byte short is refused.
    EXPECT_FALSE(DecodeGameLaunchRecord(std::span(bytes).first(5543)));
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    // One byte too many is refused as well.
    EXPECT_FALSE(DecodeGameLaunchRecord(longer));
    // 1668 is the return record's size; a span of the right length whose size field disagrees is
    // refused.
    PutInt32(bytes, 0, 1668);
    EXPECT_FALSE(DecodeGameLaunchRecord(bytes));
}

TEST(FrontEndReturnRecord, FieldsLieAtTheirOffsets) {
    FrontEndReturnRecord back;
    back.firstText = {"first", TextForm::WithTerminator};
    // The two texts use different forms, so the encoder must keep each field's own padding.
    back.secondText = {"second", TextForm::BlankPadded};
    back.missionResults[0] = 0x33;
    back.missionResults[475] = 0x44;
    back.gameMode = 4;
    back.checkCode = -77;
    back.soundVolume = 6;
    back.musicVolume = 8;
    back.screenMode = 3;
    back.thirdText = {"third"};
    back.cloudDetail = 2;
    back.reserved[0] = 10;
    back.reserved[98] = 11;
    const auto bytes = EncodeFrontEndReturnRecord(back);

    // The record starts with its size, 1668.
    EXPECT_EQ(1668, GetInt32(bytes, 0));                                              // record size
    EXPECT_EQ(Padded(std::string("first\0", 6), 256, ' '), Bytes(bytes, 4, 256));     // first text
    EXPECT_EQ(Padded("second", 256, ' '), Bytes(bytes, 260, 256));                    // second text
    EXPECT_EQ(0x33, bytes[516]);                                                      // mission results, first byte
    // The mission results fill the 476 bytes from 516 to 991.
    EXPECT_EQ(0x44, bytes[991]);                                                      // mission results, last byte
    EXPECT_EQ(4, GetInt32(bytes, 992));                                               // key1
    EXPECT_EQ(-77, GetInt32(bytes, 996));                                             // key2
    EXPECT_EQ(6, GetInt32(bytes, 1000));                                              // sound volume
    EXPECT_EQ(8, GetInt32(bytes, 1004));                                              // music volume
    EXPECT_EQ(3, GetInt32(bytes, 1008));                                              // screen mode index
    EXPECT_EQ(Padded(std::string("third\0", 6), 256, ' '), Bytes(bytes, 1012, 256));  // third text
    EXPECT_EQ(2, GetInt32(bytes, 1268));                                              // cloud detail
    EXPECT_EQ(10, GetInt32(bytes, 1272));                                             // first of the 99 values
    // The 99 values start at 1272, so the last lies at 1272 + 98 × 4 = 1664 and the record ends at
    // 1667.
    EXPECT_EQ(11, GetInt32(bytes, 1664));                                             // last of the 99 values

    EXPECT_EQ(back, DecodeFrontEndReturnRecord(bytes));
}

TEST(FrontEndReturnRecord, TheFrontEndsPresetRecordDecodesAndAWrongSizeDoesNot) {
    // What the front end hands over: all zero but the size field.
    std::array<std::uint8_t, kFrontEndReturnRecordSize> preset{};
    // 1668 is kFrontEndReturnRecordSize.
    PutInt32(preset, 0, 1668);
    const auto decoded = DecodeFrontEndReturnRecord(preset);
    ASSERT_TRUE(decoded);
    // All-zero texts and numbers decode to a default-constructed record.
    EXPECT_EQ(FrontEndReturnRecord{}, *decoded);

    // One less than the record's size is refused even though the span length is right.
    PutInt32(preset, 0, 1667);
    EXPECT_FALSE(DecodeFrontEndReturnRecord(preset));
    // A short span is refused whatever its size field says.
    EXPECT_FALSE(DecodeFrontEndReturnRecord(std::span(preset).first(1000)));
}

}  // namespace
}  // namespace altavex
