// Subtitle files and their timing: blocks measured the way the captions share 28 seconds, and the
// 100 ms timer stepped by hand.
#include "movies/subtitles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace altavex {
namespace {

using Lines = std::vector<std::string>;

// A CR followed by LF ends a single line, so "a\r\n\r\nb\r\n" gives one empty line between a and
// b, and the final line end adds no empty line after b.
TEST(SubtitleLines, EndAtCrLfCrOrLf) {
    EXPECT_EQ(SplitSubtitleLines("one\r\ntwo\rthree\nfour"), (Lines{"one", "two", "three", "four"}));
    EXPECT_EQ(SplitSubtitleLines("a\r\n\r\nb\r\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitSubtitleLines(""), Lines{});
}

TEST(MeasureSubtitles, CountsTheLinesOfEachBlock) {
    struct Case {
        const char* what;
        Lines lines;
        std::vector<int> table;
        int total;
    };
    // Each case gives the lines, the expected line count of each block in order, and their sum;
    // text with no lines at all still measures as one block of 0.
    const Case cases[] = {
        {"two blocks of 2 and 1 lines", {"a", "b", "", "c"}, {2, 1}, 3},
        {"a trailing empty line closes no further block", {"a", "", "b", ""}, {1, 1}, 2},
        {"an empty first line closes an empty block 0", {"", "a", "b", "", "c"}, {0, 2, 1}, 3},
        {"two empty lines add one to the next block", {"a", "", "", "b"}, {1, 2}, 3},
        {"no text at all", {}, {0}, 0},
        {"only empty lines", {"", ""}, {0}, 0},
    };
    // Each expectation carries the case's description, so a failure names the case it came from.
    for (const Case& c : cases) {
        const SubtitleMeasure m = MeasureSubtitles(c.lines);
        EXPECT_EQ(m.blocks, static_cast<int>(c.table.size())) << c.what;
        for (std::size_t i = 0; i < c.table.size(); ++i) EXPECT_EQ(m.movieLineTable[i], c.table[i]) << c.what;
        EXPECT_EQ(m.subtitleLines, c.total) << c.what;
    }
}

TEST(MeasureSubtitles, KeepsTwentyBlocksAndNoMore) {
    Lines lines;
    // Twenty-five one-line blocks; measuring stops at kSubtitleBlocks, and each kept block has one
    // line, so blocks and subtitleLines both equal it.
    for (int i = 0; i < 25; ++i) lines.insert(lines.end(), {"line " + std::to_string(i), ""});
    const SubtitleMeasure m = MeasureSubtitles(lines);
    EXPECT_EQ(m.blocks, kSubtitleBlocks);
    EXPECT_EQ(m.subtitleLines, kSubtitleBlocks);
}

TEST(NextSubtitleBlock, JoinsTheLinesOfABlockWithCarriageReturns) {
    // The leading empty line and the doubled empty line produce no empty block; once the blocks
    // run out, the reader gives "".
    SubtitleReader reader({"", "Dover.", "Ten miles out.", "", "", "Tally ho!"});
    EXPECT_EQ(reader.NextSubtitleBlock(), "Dover.\rTen miles out.");
    EXPECT_EQ(reader.NextSubtitleBlock(), "Tally ho!");
    EXPECT_EQ(reader.NextSubtitleBlock(), "");
}

TEST(SubtitleFileName, UsesTheNameUpToItsFirstDot) {
    EXPECT_EQ(SubtitleFileName("dover_patrol.txt", "eng"), "dover_patrol.eng");
    // Only the text before the first dot is kept, so "a.b.c" becomes "a.fre", and a name without a
    // dot becomes the language code alone.
    EXPECT_EQ(SubtitleFileName("a.b.c", "fre"), "a.fre");
    EXPECT_EQ(SubtitleFileName("nodot", "eng"), "eng");
}

// Runs the timer every tenth of a second from `start` and writes what each tick changed.
class SubtitleClock {
public:
    explicit SubtitleClock(Lines lines) { timing.measure = MeasureSubtitles(lines); }
    // Passes the current time, then moves it on one tick; a block change is reported ahead of any
    // colour, as its index and length in tenths.
    std::string Tick() {
        const SubtitleTick tick = TickSubtitles(timing, now);
        now += 1;
        if (tick.nextBlock)
            return "block " + std::to_string(timing.blockIndex) + " for " + std::to_string(timing.blockLength);
        if (tick.colour == SubtitleTick::Colour::Full) return "full";
        if (tick.colour == SubtitleTick::Colour::Fade) return "fade " + std::to_string(tick.fadeSteps);
        return "-";
    }
    std::vector<std::string> Ticks(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(Tick());
        return out;
    }
    SubtitleTiming timing;
    double now = 5000;
};

TEST(SubtitleTimer, BlocksShareTwentyEightSecondsAndFadeInAndOut) {
    // Blocks of 2 and 1 lines out of 3 share 280 tenths: 280 × 2 / 3 = 186.7 rounds to 187 and 280
    // / 3 = 93.3 to 93; the text fades in over 6 ticks, stays full, fades out over the last 6, and
    // block 1 starts at t = 188, which is 10 + 188 = 198 ticks after the first.
    SubtitleClock clock({"a", "b", "", "c"});
    // The first block starts a second after the first tick and lasts 187 tenths.
    auto ticks = clock.Ticks(11);
    EXPECT_EQ(ticks.front(), "block 0 for 187");
    EXPECT_EQ(ticks[1], "-");
    EXPECT_EQ(ticks[9], "-");
    EXPECT_EQ(ticks[10], "fade 0");  // t = 0: still the base colour
    EXPECT_EQ(clock.Ticks(6), (std::vector<std::string>{"fade 1", "fade 2", "fade 3", "fade 4", "fade 5", "fade 6"}));
    EXPECT_EQ(clock.Tick(), "full");
    clock.Ticks(181 - 8);  // up to t = 181, the last full tick
    EXPECT_EQ(clock.Tick(), "full");
    EXPECT_EQ(clock.Ticks(6), (std::vector<std::string>{"fade 5", "fade 4", "fade 3", "fade 2", "fade 1", "fade 0"}));
    EXPECT_EQ(clock.Tick(), "block 1 for 93");
    EXPECT_EQ(clock.timing.blockStart, 5000 + 198);
}

TEST(SubtitleTimer, AShortBlockStartsAtTheBaseColourAndIsReplacedAfterItsLength) {
    // 1 line of 60: 280 / 60 rounds to 5 tenths.
    Lines lines{"short", ""};
    for (int i = 0; i < 59; ++i) lines.push_back("long " + std::to_string(i));
    SubtitleClock clock(lines);
    clock.Ticks(10);
    EXPECT_EQ(clock.Ticks(7), (std::vector<std::string>{"fade 0", "fade 1", "fade 2", "fade 3", "fade 4", "fade 5",
                                                        "block 1 for 275"}));
}

TEST(SubtitleTimer, AnEmptyFirstLineShowsTheFirstTextOnlyForAnInstantAtTheBaseColour) {
    // The empty first line closes block 0 with no lines and a length of 0; "first" is one of two
    // text lines, so block 1 lasts 280 / 2 = 140.
    SubtitleClock clock({"", "first", "", "second"});
    EXPECT_EQ(clock.Tick(), "block 0 for 0");
    // The second before the first block starts changes nothing; at its start it is at the base colour.
    std::vector<std::string> expected(9, "-");
    expected.push_back("fade 0");
    EXPECT_EQ(clock.Ticks(10), expected);
    // The second text block gets the first block's share.
    EXPECT_EQ(clock.Tick(), "block 1 for 140");
}

TEST(SubtitleTimer, AfterTheLastBlockTheCaptionIsEmptyAndTheTimerTicksOn) {
    // The single line takes all 280 tenths, so after 10 ticks of lead and 281 more, the index is 1
    // with length 0; later ticks keep the index within kSubtitleBlocks.
    SubtitleClock clock({"only"});
    clock.Ticks(10 + 281 + 1);
    EXPECT_EQ(clock.timing.blockIndex, 1);
    EXPECT_EQ(clock.timing.blockLength, 0);
    for (int i = 0; i < 100; ++i) clock.Tick();
    EXPECT_LE(clock.timing.blockIndex, kSubtitleBlocks);
}

TEST(SubtitleTimer, NoTextAtAllNeverDividesByZero) {
    // With no lines the total is 0, and 50 ticks pass with the length left at 0.
    SubtitleClock clock({});
    for (int i = 0; i < 50; ++i) clock.Tick();
    EXPECT_EQ(clock.timing.blockLength, 0);
}

}  // namespace
}  // namespace altavex
