// Wave files of the front end's sounds: 16-bit PCM, one channel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace altavex::art {

// The whole file: a 44-byte RIFF header, then the samples little-endian.
//   0 "RIFF"   4 u32 file size - 8    8 "WAVE"
//  12 "fmt "  16 u32 16 (format block size)
//  20 u16 1 (PCM)   22 u16 channels 1   24 u32 sample rate   28 u32 bytes per second
//  32 u16 bytes per sample frame 2      34 u16 bits per sample 16
//  36 "data"  40 u32 size of the samples in bytes   44 samples
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, std::uint32_t sampleRate);

}  // namespace altavex::art
