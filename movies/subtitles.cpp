/*
 * Measures a subtitle file's blocks, reads their captions, and runs the 100 ms timer that turns
 * the measured line counts into each caption's start, length and fades. TickSubtitles reads the
 * table MeasureSubtitles fills through SubtitleTiming. The reader walks the lines on its own, one
 * block for each nextBlock tick.
 */
#include "movies/subtitles.h"

#include "base/text_lines.h"

#include <cmath>

namespace altavex {

namespace {

constexpr int kShareTenths = 280;  // the blocks share 28 seconds
constexpr int kFirstDelayTenths = 10;
constexpr int kFadeTenths = 6;

std::int32_t Round(double value) {
    return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace

std::vector<std::string> SplitSubtitleLines(std::string_view text) {
    // The views point into `text`, so they are copied into owned strings.
    const std::vector<std::string_view> lines = SplitLines(text);
    return {lines.begin(), lines.end()};
}

SubtitleMeasure MeasureSubtitles(const std::vector<std::string>& lines) {
    SubtitleMeasure m;
    std::int32_t count = 0;
    bool afterBlank = false;
    auto closeBlock = [&] {
        // Blocks past the table still reset the count but are dropped.
        if (m.blocks < kSubtitleBlocks) {
            m.movieLineTable[m.blocks] = count;
            m.subtitleLines += count;
            ++m.blocks;
        }
        count = 0;
        afterBlank = true;
    };
    for (const std::string& line : lines) {
        // Only the first empty line after text closes a block; further ones count toward the next
        // block, so "a","","","b" gives 1 and 2.
        if (line.empty() && !afterBlank) {
            closeBlock();
        } else {
            ++count;
            if (!line.empty()) afterBlank = false;
        }
    }
    // A file without a final empty line closes its last block here; a file with no lines makes one
    // empty block.
    if (!afterBlank) closeBlock();
    return m;
}

std::string SubtitleReader::NextSubtitleBlock() {
    std::string text;
    while (next_ < lines_.size()) {
        const std::string& line = lines_[next_++];
        // Empty lines before a block are skipped; the one after it ends the block and is used up.
        if (line.empty()) {
            if (!text.empty()) break;
            continue;
        }
        if (!text.empty()) text += '\r';
        text += line;
    }
    return text;
}

SubtitleTick TickSubtitles(SubtitleTiming& timing, double nowTenths) {
    SubtitleTick tick;
    if (timing.blockStart != 0) {
        // Negative during the first block's one-second delay.
        const std::int32_t t = Round(nowTenths - timing.blockStart);
        if (t <= timing.blockLength) {
            if (t >= 0 && t <= kFadeTenths) {
                tick.colour = SubtitleTick::Colour::Fade;
                tick.fadeSteps = t;
            } else if (t >= 0 && t > timing.blockLength - kFadeTenths) {
                // Before the first block starts (t < 0) the caption waits at the base colour.
                tick.colour = SubtitleTick::Colour::Fade;
                tick.fadeSteps = timing.blockLength - t;
            } else if (t >= 0) {
                tick.colour = SubtitleTick::Colour::Full;
            }
            return tick;
        }
        // Past the table the index stays put: the timer ticks on until the movie ends.
        if (timing.blockIndex < kSubtitleBlocks) ++timing.blockIndex;
    }
    timing.blockStart = Round(nowTenths);
    if (timing.blockIndex == 0) timing.blockStart += kFirstDelayTenths;
    const SubtitleMeasure& m = timing.measure;
    const bool inTable = timing.blockIndex < m.blocks;
    // Three lines of 14 give 3 * 280 / 14 = 60 tenths. A block past the measured ones gets length
    // 0, so the next tick moves on at once.
    timing.blockLength =
        inTable && m.subtitleLines > 0
            ? Round(static_cast<double>(m.movieLineTable[timing.blockIndex]) * kShareTenths / m.subtitleLines)
            : 0;
    tick.nextBlock = true;
    tick.captionEnds = timing.blockIndex >= kSubtitleBlocks;
    return tick;
}

std::string SubtitleFileName(std::string_view subfile, std::string_view extension) {
    const std::size_t dot = subfile.find('.');
    // The stem keeps its dot: "intro.txt" with "fra" gives "intro.fra".
    const std::string_view stem = dot == std::string_view::npos ? std::string_view{} : subfile.substr(0, dot + 1);
    return std::string(stem) + std::string(extension);
}

}  // namespace altavex
