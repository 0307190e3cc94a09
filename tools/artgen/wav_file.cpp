/*
 * Builds a complete mono 16-bit PCM WAVE file in memory: small helpers append four-character tags
 * and little-endian integers to one growing byte vector, and EncodeWav writes the fixed header
 * fields in order and then every sample.
 */
#include "tools/artgen/wav_file.h"

#include <string_view>

namespace altavex::art {
namespace {

constexpr std::uint32_t kHeaderSize = 44;

void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    // Low byte first, so 0x1234 is written as 0x34, 0x12.
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The low half goes first, which keeps the whole 32-bit value little-endian.
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, std::uint32_t sampleRate) {
    constexpr std::uint16_t kChannels = 1, kBits = 16, kFrameBytes = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kFrameBytes);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + dataBytes);
    Put(out, "RIFF");
    // The RIFF size leaves out the "RIFF" tag and this field itself, so 1000 samples give 2000
    // data bytes, a RIFF size of 2036 and a 2044-byte file.
    Put32(out, kHeaderSize - 8 + dataBytes);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, kChannels);
    Put32(out, sampleRate);
    Put32(out, sampleRate * kFrameBytes);
    Put16(out, kFrameBytes);
    Put16(out, kBits);
    Put(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace altavex::art
