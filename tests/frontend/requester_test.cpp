// The list requester: six rows of the shared list, scrolling, selection by click, the tick, the
// cross and the double-click, the highlight rules, and each call starting afresh.
#include "dialog_test.h"

#include "dialogs/dialog_layout.h"
#include "dialogs/requester.h"

namespace altavex::testing {
namespace {

using L = RequesterLayout;
using Played = RecordingSoundPlayer::Played;

// Clicks made before Open are queued input that the requester handles once it is open; checks that
// need it open are queued with Then, and one of them must close it with the tick, the cross or a
// double-click, or Open does not return.
class RequesterTest : public DialogTest {
protected:
    RequesterDialog& requester() { return frontEnd->dialogs().requester(); }
    void Fill(int n) {
        for (int i = 0; i < n; ++i) entries.push_back("entry " + std::to_string(i));
    }
    // Button and row places are given inside the requester, so At turns them into canvas points
    // using the requester's size.
    std::pair<int, int> Button(int i) {
        const Rect b = L::kButtons[i];
        return At(L::kWidth, L::kHeight, b.x + b.w / 2, b.y + b.h / 2);
    }
    // Aims 100 pixels in from the rows' left edge and 9 pixels below the top of row r, which lands
    // inside that row.
    std::pair<int, int> Row(int r) { return At(L::kWidth, L::kHeight, L::kRowLeft + 100, L::kRowTops[r] + 9); }
    // Clicks come more than the double-click time apart, so that each one is a click.
    void ClickButton(int i) {
        const auto [x, y] = Button(i);
        ClickAt(x, y);
        // The 600 ms pause keeps the next click from being taken as the second half of a
        // double-click.
        input.Advance(600);
    }
    void ClickRow(int r) {
        const auto [x, y] = Row(r);
        ClickAt(x, y);
        input.Advance(600);
    }
    // No time passes between the two clicks, so the second one counts as a double-click on the
    // same row.
    void DoubleClickRow(int r) {
        const auto [x, y] = Row(r);
        ClickAt(x, y);
        ClickAt(x, y);
    }
    void HoverButton(int i) {
        const auto [x, y] = Button(i);
        MoveTo(x, y);
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int r = 0; r < L::kRows; ++r) rows.push_back(requester().RowText(r));
        return rows;
    }
    // The chosen position of the first n entries, or -1 when cancelled.
    int Open(int n) { return frontEnd->dialogs().Requester(menu(), std::span(entries).first(n)).value_or(-1); }

    std::vector<std::string> entries;
};

// With no entries, hovering or clicking the tick and clicking a row play nothing and leave the
// requester open; the highlight and click sounds recorded at the end both come from the cross.
TEST_F(RequesterTest, WithoutEntriesNothingCanBeChosenAndTheCrossCancels) {
    HoverButton(RequesterDialog::kTick);
    ClickButton(RequesterDialog::kTick);
    ClickRow(0);
    Then([this] {
        EXPECT_TRUE(requester().IsOpen());
        EXPECT_EQ(Rows(), std::vector<std::string>(6, ""));
        EXPECT_FALSE(requester().ButtonHighlighted(RequesterDialog::kTick));
        EXPECT_TRUE(sound.played.empty());
        ClickButton(RequesterDialog::kCross);
    });
    EXPECT_EQ(Open(0), -1);
    EXPECT_FALSE(requester().IsOpen());
    EXPECT_EQ(sound.played, (std::vector<Played>{{"highlight.wav", PlayMode::Async}, {"click1.wav", PlayMode::Sync}}));
}

// Three entries fill fewer than six rows, so neither arrow moves Top; a click below the last entry
// selects nothing and plays no click1.wav.
TEST_F(RequesterTest, AShortListOpensWithTheFirstEntrySelectedAndArrowsDoNothing) {
    Fill(3);
    ClickButton(RequesterDialog::kDown);
    ClickButton(RequesterDialog::kUp);
    ClickRow(4);  // below the last entry
    Then([this] {
        EXPECT_EQ(Rows(), (std::vector<std::string>{"entry 0", "entry 1", "entry 2", "", "", ""}));
        EXPECT_TRUE(requester().RowSelected(0));
        EXPECT_EQ(requester().Selected(), 0);
        EXPECT_EQ(requester().Top(), 0);
        EXPECT_EQ(sound.Count("click1.wav"), 0u);
        sound.played.clear();
        ClickRow(2);
    });
    // Selecting a row plays only the asynchronous highlight sound; the synchronous click1.wav
    // comes from the tick, which returns the selected position 2.
    Then([this] {
        EXPECT_FALSE(requester().RowSelected(0));
        EXPECT_TRUE(requester().RowSelected(2));
        EXPECT_EQ(sound.played, (std::vector<Played>{{"highlight.wav", PlayMode::Async}}));
        ClickButton(RequesterDialog::kTick);
    });
    EXPECT_EQ(Open(3), 2);
    EXPECT_EQ(sound.played.back(), (Played{"click1.wav", PlayMode::Sync}));
}

// With ten entries the down arrow stops at Top 4, which is 10 minus 6 rows, after four of the six
// clicks; entry 0 stays selected while out of view, so no row shows it, yet the tick still returns
// 0.
TEST_F(RequesterTest, TheDownArrowStopsWithTheLastSixAndTheScrolledOutSelectionStillCounts) {
    Fill(10);
    for (int i = 0; i < 6; ++i) ClickButton(RequesterDialog::kDown);
    Then([this] {
        EXPECT_EQ(requester().Top(), 4);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"entry 4", "entry 5", "entry 6", "entry 7", "entry 8", "entry 9"}));
        for (int r = 0; r < 6; ++r) EXPECT_FALSE(requester().RowSelected(r));
        ClickButton(RequesterDialog::kUp);
    });
    Then([this] {
        EXPECT_EQ(requester().Top(), 3);
        EXPECT_EQ(requester().RowText(0), "entry 3");
        EXPECT_EQ(sound.Count("click1.wav"), 0u);  // arrows are silent
        ClickButton(RequesterDialog::kTick);
    });
    EXPECT_EQ(Open(10), 0);
}

// Two clicks on an arrow with no pause between them scroll twice, to Top 2, instead of being taken
// as one double-click.
TEST_F(RequesterTest, QuickClicksOnAnArrowEachScroll) {
    Fill(10);
    const auto [x, y] = Button(RequesterDialog::kDown);
    ClickAt(x, y);
    ClickAt(x, y);
    Then([this] {
        EXPECT_EQ(requester().Top(), 2);
        ClickButton(RequesterDialog::kCross);
    });
    EXPECT_EQ(Open(10), -1);
}

// After one step down Top is 1, so row 1 holds entry 2, which the double-click returns.
TEST_F(RequesterTest, ADoubleClickChoosesTheRowAtOnce) {
    Fill(8);
    ClickButton(RequesterDialog::kDown);
    Then([this] {
        sound.played.clear();
        DoubleClickRow(1);
    });
    EXPECT_EQ(Open(8), 2);
    // The first click selects, the second press chooses.
    EXPECT_EQ(sound.played, (std::vector<Played>{{"highlight.wav", PlayMode::Async}, {"click1.wav", PlayMode::Sync}}));
}

// The first call ends cancelled with the list scrolled by two, row 3 selected and the cross
// hovered; the second call must show none of that, starting at Top 0 with entry 0 selected and no
// button highlighted.
TEST_F(RequesterTest, EachCallStartsAtTheTopWithTheFirstEntrySelected) {
    Fill(10);
    ClickButton(RequesterDialog::kDown);
    ClickButton(RequesterDialog::kDown);
    ClickRow(3);
    HoverButton(RequesterDialog::kCross);
    ClickButton(RequesterDialog::kCross);
    EXPECT_EQ(Open(10), -1);

    Then([this] {
        EXPECT_EQ(requester().Top(), 0);
        EXPECT_EQ(requester().Selected(), 0);
        EXPECT_TRUE(requester().RowSelected(0));
        EXPECT_FALSE(requester().ButtonHighlighted(RequesterDialog::kCross));
        ClickButton(RequesterDialog::kTick);
    });
    EXPECT_EQ(Open(10), 0);
}

// Moving onto a button highlights it and plays highlight.wav once; moving again within the same
// button plays nothing, so two sounds are counted after the down arrow, and moving onto a row
// clears the button's highlight.
TEST_F(RequesterTest, HighlightsMoveBetweenButtonsAndRowsPutThemOut) {
    Fill(2);
    HoverButton(RequesterDialog::kTick);
    Then([this] {
        EXPECT_TRUE(requester().ButtonHighlighted(RequesterDialog::kTick));
        HoverButton(RequesterDialog::kTick);  // moving within it changes nothing
        HoverButton(RequesterDialog::kDown);
    });
    Then([this] {
        EXPECT_FALSE(requester().ButtonHighlighted(RequesterDialog::kTick));
        EXPECT_TRUE(requester().ButtonHighlighted(RequesterDialog::kDown));
        EXPECT_EQ(sound.Count("highlight.wav"), 2u);
        const auto [x, y] = Row(0);
        MoveTo(x, y);
    });
    Then([this] {
        EXPECT_FALSE(requester().ButtonHighlighted(RequesterDialog::kDown));
        ClickButton(RequesterDialog::kCross);
    });
    EXPECT_EQ(Open(2), -1);
}

}  // namespace
}  // namespace altavex::testing
