// The front end's three sounds, made from sine waves and noise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace altavex::art {

inline constexpr std::uint32_t kSoundRate = 22050;

// Samples at kSoundRate. Each peaks well below full scale, so none of them clips.
std::vector<std::int16_t> ClickSound();      // a switch snapping over and back, about 60 ms
std::vector<std::int16_t> HighlightSound();  // a soft rising blip, about 80 ms
std::vector<std::int16_t> NewPageSound();    // a sheet of paper swept aside, about 350 ms

// Writes click1.wav, highlight.wav and newpage.wav into `resDir`; throws on failure.
void WriteSounds(const std::filesystem::path& resDir);

}  // namespace altavex::art
