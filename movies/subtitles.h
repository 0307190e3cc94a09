// Subtitles of the briefing movies.
//
// A subtitle file is text in Windows-1252, one caption line a line (lines end at CR LF or CR, and
// at a lone LF too, like every text file of the program). Captions
// are blocks of non-empty lines separated by empty lines; a block is shown as one caption, its
// lines joined by a carriage return. At most 20 blocks are kept; later ones are never shown.
//
// The blocks share 28 seconds of the movie in proportion to their line counts, the first one
// starting a second after the movie. Each caption fades in from the dark base colour over its
// first 0.6 s and out again over its last 0.6 s. Time is counted in tenths of a second.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace altavex {

inline constexpr int kSubtitleBlocks = 20;

// The lines of a subtitle file, without their line ends.
std::vector<std::string> SplitSubtitleLines(std::string_view text);

struct SubtitleMeasure {
    // Line count of each block: its text lines, plus one for every empty line beyond the first
    // that precedes it; an empty line at the very start of the file makes an empty block 0.
    std::array<std::int32_t, kSubtitleBlocks> movieLineTable{};
    std::int32_t subtitleLines = 0;  // the sum of the table
    int blocks = 0;                  // blocks kept in the table
};

SubtitleMeasure MeasureSubtitles(const std::vector<std::string>& lines);

// Reads the captions one after the other.
class SubtitleReader {
public:
    explicit SubtitleReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // The next block's lines joined by a carriage return; empty at the end of the file.
    std::string NextSubtitleBlock();

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// The subtitle timer's state; fresh for every movie.
struct SubtitleTiming {
    SubtitleMeasure measure;
    std::int32_t blockIndex = 0;
    std::int32_t blockStart = 0;  // tenths of a second; 0: no block has started yet
    std::int32_t blockLength = 0;
};

// What one tick of the subtitle timer asks of the screen.
struct SubtitleTick {
    enum class Colour { Unchanged, Fade, Full } colour = Colour::Unchanged;
    int fadeSteps = 0;         // with Fade: the base colour plus this many steps
    bool nextBlock = false;    // show the next caption (at the colour it has now)
    bool captionEnds = false;  // with nextBlock: past the table's last block, the caption is empty
};

// One tick of the 100 ms subtitle timer at `nowTenths`.
SubtitleTick TickSubtitles(SubtitleTiming& timing, double nowTenths);

// The subtitle file's name: the movie's subtitle name up to and including its first ".", then the
// language's extension. A name without "." leaves the extension alone ("eng").
std::string SubtitleFileName(std::string_view subfile, std::string_view extension);

}  // namespace altavex
