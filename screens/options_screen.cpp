#include "screens/options_screen.h"

#include "platform/core/number_text.h"
#include "screens/controls_screen.h"
#include "screens/main_menu.h"
#include "screens/options_layout.h"
#include "screens/sound_screen.h"

namespace altavex {

namespace {

enum Button { kControls = 0, kSound = 1, kResolution = 2, kHouse = 3, kBack = 4 };

constexpr int kMinimumWidth = 640;

}  // namespace

OptionsScreen& FrontEnd::optionsScreen() {
    return Lazily(optionsScreen_);
}

OptionsScreen::OptionsScreen(FrontEnd& frontEnd) : MenuScreen(frontEnd, kOptionsLayout) {}

void OptionsScreen::Load() {
    PrepareAndAttach();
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
    for (int i = 0; i < ButtonCount(); ++i) helpLabel_[i]->SetText(frontEnd_.texts[kOptionsButtons[i].helpText]);
    const DisplayDeviceTable& displays = frontEnd_.displays;
    const DisplayDevice* device = displays.Current();
    if (device == nullptr || displays.currentMode < 0) {
        helpLabel_[kResolution]->SetText(frontEnd_.texts[66]);
        return;
    }
    // Each number keeps its leading blank: "Screen resolution:  640 x  480".
    const ScreenMode& mode = device->modes[displays.currentMode];
    helpLabel_[kResolution]->SetText(frontEnd_.texts[62] + " " + NumberText(mode.width) + " x " +
                                     NumberText(mode.height));
}

void OptionsScreen::OnActiveButtonClick(int i) {
    ClickPart();
    switch (i) {
        case kControls:
            frontEnd_.controlsScreen().ShowScreen();
            Hide();
            break;
        case kSound:
            frontEnd_.soundScreen().ShowScreen();
            Hide();
            break;
        case kResolution:
            ChooseResolution();
            break;
        case kHouse:
        case kBack:
            frontEnd_.mainMenu().ShowScreen();
            Hide();
            break;
        default:
            break;
    }
}

void OptionsScreen::ChooseResolution() {
    helpLabel_[kResolution]->Hide();
    ClearButtons();

    DisplayDeviceTable& displays = frontEnd_.displays;
    const DisplayDevice* device = displays.Current();
    if (device == nullptr) {
        frontEnd_.MessageBox(frontEnd_.texts[65], 0, *this);
        return;
    }
    int count = 0;
    for (int m = 0; m < ModeCount(*device); ++m) {
        const ScreenMode& mode = device->modes[m];
        if (mode.width * 3 == mode.height * 4 && mode.width >= kMinimumWidth) {
            frontEnd_.requesterList[count++] = NumberText(mode.width) + " x " + NumberText(mode.height);
        }
    }
    const int chosen = frontEnd_.Requester(*this, count);
    if (chosen < 0) return;

    const std::string& entry = frontEnd_.requesterList[chosen];
    const auto separator = entry.find(" x ");
    const int width = static_cast<int>(LeadingNumber(entry));
    const int height =
        separator == std::string::npos ? 0 : static_cast<int>(LeadingNumber(entry.substr(separator + 3)));
    SelectScreenMode(displays, width, height);

    if (displays.currentMode >= 0) {
        const ScreenMode& mode = device->modes[displays.currentMode];
        WriteSetting(frontEnd_.SettingsFile(), "resolution", "preferredX", NumberText(mode.width));
        WriteSetting(frontEnd_.SettingsFile(), "resolution", "preferredY", NumberText(mode.height));
    }
    SetHelpTexts();
}

}  // namespace altavex
