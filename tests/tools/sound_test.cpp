/*
 * Tests the sound tools. One test checks the exact bytes written for a two-sample mono 16-bit WAV
 * at 22050 Hz. The other checks the length, the peak level and the final sample of three interface
 * sounds.
 */
#include "tools/artgen/sounds.h"
#include "tools/artgen/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace altavex::art {
namespace {

TEST(WavFile, WritesTheRiffHeaderThenLittleEndianSamples) {
    const std::int16_t samples[] = {1, -2};
    // The header is 44 bytes and the data is 2 samples x 2 bytes = 4 bytes, so the RIFF size field
    // is 48 - 8 = 40. The byte rate is 22050 x 2 = 44100, stored low byte first.
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F',  'F',  40, 0, 0, 0,  // file size - 8
        'W',  'A',  'V',  'E',                //
        'f',  'm',  't',  ' ',  16, 0, 0, 0,  // format block size
        1,    0,                              // PCM
        1,    0,                              // one channel
        0x22, 0x56, 0,    0,                  // 22050 samples per second
        0x44, 0xAC, 0,    0,                  // 44100 bytes per second
        2,    0,                              // bytes per sample frame
        16,   0,                              // bits per sample
        'd',  'a',  't',  'a',  4,  0, 0, 0,  // size of the samples
        1,    0,    0xFE, 0xFF,               // 1, -2
    };
    EXPECT_EQ(EncodeWav(samples, 22050), expected);
}

TEST(Sounds, LastTheirLengthAndStayWellBelowFullScale) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        double seconds;
    };
    const Case cases[] = {
        {"click", ClickSound(), 0.060}, {"highlight", HighlightSound(), 0.080}, {"new page", NewPageSound(), 0.350}};
    for (const Case& c : cases) {
        // Length in seconds is the sample count divided by kSoundRate, and must be within 2 ms of
        // the target.
        EXPECT_NEAR(c.samples.size() / static_cast<double>(kSoundRate), c.seconds, 0.002) << c.name;
        int peak = 0;
        for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // With 32767 as full scale, the peak must lie strictly between 4095 and 16383.
        EXPECT_GT(peak, 32767 / 8) << c.name << " is all but silent";
        EXPECT_LT(peak, 32767 / 2) << c.name << " is too loud";
        // Below 64 the last sample is close enough to zero that stopping playback there makes no
        // audible step.
        EXPECT_LT(std::abs(c.samples.back()), 64) << c.name << " ends with a click of its own";
    }
}

}  // namespace
}  // namespace altavex::art
