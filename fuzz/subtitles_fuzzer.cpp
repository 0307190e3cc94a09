// Subtitle files and their timing (movies/subtitles.h): any file gives at most 20 measured
// blocks whose line counts add up, the reader's captions are the file's non-empty lines, and the
// subtitle timer run over a movie's length keeps its block index and fades in range.
#include <fuzzer/FuzzedDataProvider.h>

#include <numeric>

#include "fuzz/fuzz_check.h"
#include "movies/subtitles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    FuzzedDataProvider input(data, size);
    const double step = input.ConsumeFloatingPointInRange(0.1, 40.0);
    const std::string subfile = input.ConsumeRandomLengthString(40);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const std::vector<std::string> lines = SplitSubtitleLines(text);
    const SubtitleMeasure measure = MeasureSubtitles(lines);
    Require(measure.blocks >= 0 && measure.blocks <= kSubtitleBlocks, "at most 20 blocks");
    Require(std::accumulate(measure.movieLineTable.begin(), measure.movieLineTable.end(), 0) == measure.subtitleLines,
            "the line counts add up");

    std::size_t captionLines = 0;
    SubtitleReader reader(lines);
    for (std::string block = reader.NextSubtitleBlock(); !block.empty(); block = reader.NextSubtitleBlock())
        captionLines += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\r')) + 1;
    const auto nonEmpty = static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); }));
    Require(captionLines == nonEmpty, "the captions hold every non-empty line");

    SubtitleTiming timing;
    timing.measure = measure;
    for (double now = 0; now < 400; now += step) {
        const SubtitleTick tick = TickSubtitles(timing, now);
        Require(timing.blockIndex >= 0 && timing.blockIndex <= kSubtitleBlocks, "the block index stays in range");
        Require(tick.colour != SubtitleTick::Colour::Fade || (tick.fadeSteps >= 0 && tick.fadeSteps <= 6),
                "a fade has 0 to 6 steps");
        Require(timing.blockLength >= 0 && timing.blockLength <= 280, "a block lasts at most 28 seconds");
    }

    const std::string name = SubtitleFileName(subfile, "eng");
    Require(name.size() >= 3 && name.compare(name.size() - 3, 3, "eng") == 0, "the language's extension ends it");
    return 0;
}
