// An idle front end neither draws nor wakes: once a dialog has closed or a screen was left, no
// timer runs and nothing waits to be drawn, so the loop sleeps until the next input.
#include "front_end_fixture.h"

#include "dialogs/message_box.h"

namespace altavex::testing {
namespace {

class IdleTest : public FrontEndTest {
protected:
    void SetUp() override {
        installation.SetIni("frontkor.ini", "misc", "fullscreen", "false");
        ASSERT_EQ(Start(), -1) << (systemMessages.empty() ? "" : systemMessages.front());
    }
    // What the loop would wait for: nothing at all when idle.
    void ExpectIdle(const char* after) {
        loop.ProcessPendingEvents();
        EXPECT_EQ(loop.RunningTimerCount(), 0u) << after;
        EXPECT_FALSE(gui.Dirty()) << after;
    }
};

TEST_F(IdleTest, NothingRunsOnTheMainMenuAfterTheQuitQuestionWasAnsweredWithTheCross) {
    ExpectIdle("start");
    input.Push(InputEvent::Key(kKeyEscape));
    Then([this] {
        EXPECT_TRUE(frontEnd->dialogs().messageBox().IsOpen());
        EXPECT_GT(loop.RunningTimerCount(), 0u);  // the lamp blinks while the question is up
        ClickAt(MessageBoxButton(2).first, MessageBoxButton(2).second);
    });
    ASSERT_EQ(Run(), -1);
    EXPECT_FALSE(frontEnd->dialogs().messageBox().IsOpen());
    // Time passing on an idle screen changes nothing either.
    const auto drawn = gui.RedrawCount();
    input.Advance(10'000);
    ASSERT_EQ(Run(), -1);
    EXPECT_EQ(gui.RedrawCount(), drawn);
    ExpectIdle("after the quit question");
}

}  // namespace
}  // namespace altavex::testing
