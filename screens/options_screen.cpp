/*
 * Runs the options hub, which leads to the controls, sound and main menu screens and chooses the
 * screen resolution itself. ShowScreen loads the screen once, on first use. The help texts come
 * from the run's text table by each button's layout number, and the resolution button's text is
 * rebuilt from the current display mode. ChooseResolution offers the current device's 4:3 modes at
 * least 640 wide, selects the chosen one, writes it to the settings and refreshes the help texts.
 */
#include "screens/options_screen.h"

#include "base/number_text.h"
#include "screens/controls_screen.h"
#include "screens/main_menu.h"
#include "screens/options_layout.h"
#include "screens/sound_screen.h"

namespace altavex {

namespace {

// In the order of kOptionsButtons, whose index OnActiveButtonClick receives.
enum Button { kControls = 0, kSound = 1, kResolution = 2, kHouse = 3, kBack = 4 };

constexpr int kMinimumWidth = 640;

}  // namespace

OptionsScreen::OptionsScreen(ScreenContext& context) : MenuScreen(context.ui, kOptionsLayout), context_(context) {}

void OptionsScreen::Load() {
    PrepareAndAttach();
    // Every button is made available before the menu screen loads.
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    LoadMenuScreen();
    SetHelpTexts();
    loaded_ = true;
}

void OptionsScreen::ShowScreen() {
    if (!loaded_) Load();
    ShowScreenCommon(PlayMode::Async);
}

void OptionsScreen::SetHelpTexts() {
    for (int i = 0; i < ButtonCount(); ++i) helpLabel_[i]->SetText(context_.run.texts[kOptionsButtons[i].helpText]);
    const DisplayDeviceTable& displays = context_.run.displays;
    const DisplayDevice* device = displays.Current();
    // Without a device or a current mode the resolution help shows text 66 in place of the mode.
    if (device == nullptr || displays.currentMode < 0) {
        helpLabel_[kResolution]->SetText(context_.run.texts[66]);
        return;
    }
    // Each number keeps its leading blank: "Screen resolution:  640 x  480".
    const ScreenMode& mode = device->modes[displays.currentMode];
    helpLabel_[kResolution]->SetText(context_.run.texts[62] + " " + NumberText(mode.width) + " x " +
                                     NumberText(mode.height));
}

void OptionsScreen::OnActiveButtonClick(int i) {
    ClickPart();
    switch (i) {
        case kControls:
            context_.screens.controlsScreen().ShowScreen();
            Hide();
            break;
        case kSound:
            context_.screens.soundScreen().ShowScreen();
            Hide();
            break;
        case kResolution:
            ChooseResolution();
            break;
        case kHouse:
        case kBack:
            context_.screens.mainMenu().ShowScreen();
            Hide();
            break;
        default:
            break;
    }
}

void OptionsScreen::ChooseResolution() {
    // The resolution help is hidden and the buttons cleared before any dialog opens.
    helpLabel_[kResolution]->Hide();
    ClearButtons();

    DisplayDeviceTable& displays = context_.run.displays;
    const DisplayDevice* device = displays.Current();
    // Without a device only the message with text 65 appears, and the mode stays as it was.
    if (device == nullptr) {
        context_.dialogs.MessageBox(context_.run.texts[65], 0, *this);
        return;
    }
    std::vector<ScreenMode> offered;
    std::vector<std::string> entries;
    for (int m = 0; m < ModeCount(*device); ++m) {
        const ScreenMode& mode = device->modes[m];
        // Width × 3 equal to height × 4 keeps 4:3 modes: 800 × 600 gives 2400 = 2400, while 1280 ×
        // 1024 gives 3840 against 4096 and is left out; 320 × 240 is 4:3 but narrower than 640.
        if (mode.width * 3 == mode.height * 4 && mode.width >= kMinimumWidth) {
            offered.push_back(mode);
            entries.push_back(NumberText(mode.width) + " x " + NumberText(mode.height));
        }
    }
    // `offered` and `entries` are filled together, so the chosen index names the same mode in
    // both; cancelling leaves everything unchanged.
    const std::optional<int> chosen = context_.dialogs.Requester(*this, entries);
    if (!chosen) return;
    SelectScreenMode(displays, offered[*chosen].width, offered[*chosen].height);

    // The mode stays selected even when writing it fails; only the log records it.
    if (!WritePreferredMode(displays, context_.run.SettingsFile()))
        context_.run.LogUnsavedSetting("the preferred screen mode");
    SetHelpTexts();
}

}  // namespace altavex
