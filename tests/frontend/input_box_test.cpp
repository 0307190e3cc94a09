// The input box: the offered text, typing with its sounds, Enter and the tick confirming only a
// text that is not empty, the cross cancelling, and the highlight rules of its drawn-in buttons.
#include "dialog_test.h"

#include "dialogs/dialog_layout.h"
#include "dialogs/input_box.h"

namespace altavex::testing {
namespace {

using L = InputBoxLayout;

// The tests queue their input before calling Open. Open then waits while the dialog is up, and the
// Then steps run one at a time whenever the script has run out.
class InputBoxTest : public DialogTest {
protected:
    InputBoxDialog& box() { return frontEnd->dialogs().inputBox(); }
    // The centre of button i is taken in the box's own layout, then handed to At together with the
    // box's size to get a canvas point.
    std::pair<int, int> Button(int i) {
        const Rect b = L::kButtons[i];
        return At(L::kWidth, L::kHeight, b.x + b.w / 2, b.y + b.h / 2);
    }
    void ClickButton(int i) {
        const auto [x, y] = Button(i);
        ClickAt(x, y);
    }
    void HoverButton(int i) {
        const auto [x, y] = Button(i);
        MoveTo(x, y);
    }
    void Type(const std::string& text) {
        // Each character becomes its own text event, so every typed character is a separate
        // keystroke with its own sound.
        for (char c : text) input.Push(InputEvent::Text(std::string(1, c)));
    }
    void Key(std::int32_t key) { input.Push(InputEvent::Key(key)); }
    std::string Open(const std::string& defaulttext) { return frontEnd->dialogs().InputBox(defaulttext, menu()); }
};

// The offered "dover" plus the typed "2" gives "dover2". One highlight sound comes from the "2"
// and one from Enter, making two. No button was clicked, so click1.wav is never played.
TEST_F(InputBoxTest, TypingAndEnterReturnTheTextWithAHighlightSoundPerKey) {
    Then([this] {
        EXPECT_TRUE(box().FieldHasFocus());
        EXPECT_EQ(box().FieldText(), "dover");
        Type("2");
        Key(kKeyEnter);
    });
    EXPECT_EQ(Open("dover"), "dover2");
    EXPECT_EQ(sound.Count("highlight.wav"), 2u);
    EXPECT_EQ(sound.Count("click1.wav"), 0u);
    EXPECT_FALSE(box().IsOpen());
}

TEST_F(InputBoxTest, AnEmptyFieldCannotBeConfirmed) {
    // This hover, the tick click and Enter are all queued before the box opens, so they reach the
    // box while its field is still empty.
    HoverButton(InputBoxDialog::kTick);
    ClickButton(InputBoxDialog::kTick);
    Key(kKeyEnter);
    Then([this] {
        EXPECT_TRUE(box().IsOpen());
        // Hovering the tick does not light it while the field is empty.
        EXPECT_FALSE(box().ButtonHighlighted(InputBoxDialog::kTick));
        EXPECT_EQ(sound.Count("highlight.wav"), 1u);  // the Enter key, not the tick
        Type("a");
        HoverButton(InputBoxDialog::kTick);
    });
    Then([this] {
        EXPECT_TRUE(box().ButtonHighlighted(InputBoxDialog::kTick));
        // Backspace removes the single "a", so the Enter that follows finds an empty field again.
        Key(kKeyBackspace);
        Key(kKeyEnter);
    });
    Then([this] {
        EXPECT_TRUE(box().IsOpen()) << "Enter in a field cleared with Backspace";
        EXPECT_EQ(box().FieldText(), "");
        ClickButton(InputBoxDialog::kCross);
    });
    EXPECT_EQ(Open(""), "");
    // The cross is the last sound heard, and it plays synchronously.
    EXPECT_EQ(sound.played.back(), (RecordingSoundPlayer::Played{"click1.wav", PlayMode::Sync}));
}

TEST_F(InputBoxTest, TheCrossCancelsWhateverWasTypedAndEscapeIsJustAKey) {
    Type("xyz");
    Key(kKeyEscape);
    Then([this] {
        EXPECT_TRUE(box().IsOpen());
        EXPECT_EQ(box().FieldText(), "abcxyz");
        // The offered "abc" keeps the typed "xyz" after it. The count of 4 is the three characters
        // plus Escape, which is handled like any other key.
        EXPECT_EQ(sound.Count("highlight.wav"), 4u);
        ClickButton(InputBoxDialog::kCross);
    });
    EXPECT_EQ(Open("abc"), "");
}

TEST_F(InputBoxTest, BlanksAreATextAndComeBackUnchanged) {
    ClickButton(InputBoxDialog::kTick);
    // Three blanks are not an empty text, so the tick accepts them and returns them exactly as
    // given.
    EXPECT_EQ(Open("   "), "   ");
    EXPECT_EQ(sound.Count("click1.wav"), 1u);
}

TEST_F(InputBoxTest, AButtonLightsAgainAfterTheMouseLeftIt) {
    HoverButton(InputBoxDialog::kCross);
    Then([this] {
        EXPECT_TRUE(box().ButtonHighlighted(InputBoxDialog::kCross));
        HoverButton(InputBoxDialog::kTick);
    });
    Then([this] {
        EXPECT_FALSE(box().ButtonHighlighted(InputBoxDialog::kCross));
        EXPECT_TRUE(box().ButtonHighlighted(InputBoxDialog::kTick));
        const auto [x, y] = At(L::kWidth, L::kHeight, L::kText.x + 5, L::kText.y + 5);
        MoveTo(x, y);  // the field puts both out
        HoverButton(InputBoxDialog::kTick);
    });
    Then([this] {
        EXPECT_TRUE(box().ButtonHighlighted(InputBoxDialog::kTick));
        // Three highlight sounds: the cross, then the tick, then the tick again after the field
        // had put both buttons out.
        EXPECT_EQ(sound.Count("highlight.wav"), 3u);
        ClickButton(InputBoxDialog::kTick);
    });
    EXPECT_EQ(Open("flight"), "flight");
    // A new call shows both buttons dark again.
    Then([this] {
        EXPECT_FALSE(box().ButtonHighlighted(InputBoxDialog::kTick));
        ClickButton(InputBoxDialog::kCross);
    });
    // The cross cancels, so this second call returns the empty text.
    EXPECT_EQ(Open("again"), "");
}

}  // namespace
}  // namespace altavex::testing
