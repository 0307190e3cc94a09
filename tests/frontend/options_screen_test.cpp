// The options hub: the way to the other option screens and back, and the screen resolution
// chosen through the list requester.
#include "options_screens_fixture.h"

#include "dialogs/message_box.h"
#include "dialogs/requester.h"
#include "screens/controls_screen.h"
#include "screens/main_menu.h"
#include "screens/sound_screen.h"

namespace altavex::testing {
namespace {

// Each test starts on the options screen through StartAtOptions, which starts windowed, opens the
// hub from the main menu and clears the sound record, so every sound counted here comes from the
// test's own clicks; button indices refer to kOptionsButtons.
class OptionsScreenTest : public OptionsScreensTest {
protected:
    void SetUp() override { StartAtOptions(); }
    OptionsScreen& options() { return frontEnd->optionsScreen(); }
    void ClickButton(int i) { ClickCentre(kOptionsButtons[i].button); }
};

TEST_F(OptionsScreenTest, ButtonsLeadToTheirScreensAndBack) {
    // Button 0 opens the controls screen; the single click1.wav shows that the hub's own click
    // sound is the only one played on the way.
    ClickButton(0);
    Run();
    EXPECT_TRUE(frontEnd->controlsScreen().Visible());
    EXPECT_FALSE(options().Visible());
    EXPECT_EQ(sound.Count("click1.wav"), 1u);

    // The controls screen is hidden and the hub shown again by hand, so that the next button is
    // clicked from the options screen and not from the screen it led to.
    frontEnd->controlsScreen().Hide();
    options().ShowScreen();
    ClickButton(1);
    Run();
    EXPECT_TRUE(frontEnd->soundScreen().Visible());

    // Buttons 3 and 4 both lead back to the main menu; each round first restores the hub, because
    // the previous round left the main menu showing.
    for (int back : {3, 4}) {
        frontEnd->soundScreen().Hide();
        options().ShowScreen();
        ClickButton(back);
        Run();
        EXPECT_TRUE(frontEnd->mainMenu().Visible()) << back;
        EXPECT_FALSE(options().Visible()) << back;
    }
}

// Of the device's modes, only those at least 640 wide with a 4:3 ratio are listed, so 512 x 384
// and 1280 x 1024 are left out and row 1 is 800 x 600.
TEST_F(OptionsScreenTest, TheResolutionListHoldsTheFourByThreeModesFrom640AndTheChoiceIsKept) {
    // The installation's device offers 512x384 ... 1280x1024 1600x1200; its mode is 640 x 480.
    EXPECT_EQ(options().HelpText(2), frontEnd->run().texts[62] + "  640 x  480");
    ClickButton(2);
    std::vector<std::string> listed;
    // The queued step runs while the requester waits, so its rows are read with it open before row
    // 1 is chosen.
    Then([this, &listed] {
        for (int r = 0; r < RequesterLayout::kRows; ++r) listed.push_back(frontEnd->dialogs().requester().RowText(r));
        ChooseInRequester(1);
    });
    Run();

    EXPECT_EQ(listed, (std::vector<std::string>{" 640 x  480", " 800 x  600", " 1024 x  768", " 1152 x  864",
                                                " 1280 x  960", " 1600 x  1200"}));
    // The settings keep the number as the list row formats it, with its leading blank.
    EXPECT_EQ(RawSetting("preferredX"), " 800");
    EXPECT_EQ(RawSetting("preferredY"), " 600");
    EXPECT_EQ(options().HelpText(2), frontEnd->run().texts[62] + "  800 x  600");
    EXPECT_TRUE(options().Visible());
}

// The cross leaves the settings file byte for byte as it was, and the help text still shows 640 x
// 480.
TEST_F(OptionsScreenTest, CancellingTheResolutionChangesNothing) {
    const std::string before = installation.ReadFile("frontkor.ini");
    ClickButton(2);
    Then([this] { CancelRequester(); });
    Run();
    EXPECT_EQ(installation.ReadFile("frontkor.ini"), before);
    EXPECT_EQ(options().HelpText(2), frontEnd->run().texts[62] + "  640 x  480");
}

// With no current device the resolution list is never offered; text 65 is shown instead, and its
// box is answered with button 1.
TEST_F(OptionsScreenTest, WithoutADeviceTheResolutionIsRefusedWithText65) {
    frontEnd->run().displays.currentDevice = -1;
    const std::string before = installation.ReadFile("frontkor.ini");
    ClickButton(2);
    AnswerMessageBox(1);
    Run();
    EXPECT_EQ(installation.ReadFile("frontkor.ini"), before);
    EXPECT_EQ(frontEnd->dialogs().messageBox().MessageText(), frontEnd->run().texts[65]);
}

}  // namespace
}  // namespace altavex::testing
