#include "screens/main_menu.h"

#include "app/startup.h"
#include "platform/core/file_names.h"
#include "screens/main_menu_layout.h"
#include "screens/options_screen.h"

#include <algorithm>
#include <filesystem>

namespace altavex {

namespace {

enum Button { kCampaign = 0, kMultiplayer = 1, kReplay = 2, kInstantAction = 3, kMedal = 4, kDatabase = 5,
              kOptions = 6, kUnused = 7, kQuit = 8 };

}  // namespace

MainMenu::MainMenu(FrontEnd& frontEnd)
    : MenuScreen(frontEnd, kMainMenuLayout),
      verLabel_(this, kVersionLabel, FontSpec{FontFace::SmallFonts, 6, false}, kVersionColour, Align::Right) {
    verLabel_.onMouseMove = [this](const MouseArgs&) { OnBackdropMouseMove(); };
}

void MainMenu::GetFromGameData() {
    if (frontEnd_.commandLine != "fromgame") return;
    ResumeFromGame();
}

void MainMenu::ResumeFromGame() {
    // Taken over by the return-from-game work: fetch the record the game handed back.
}

void MainMenu::Load() {
    PrepareAndAttach();
    LoadStartupState(frontEnd_);
    verLabel_.SetText(frontEnd_.version);
    frontEnd_.ProcessPendingEvents();

    ClearButtons();
    ClearBulbs();
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    buttonAvailable_[kUnused] = false;
    LoadMenuScreen();

    if (frontEnd_.commandLine.empty()) {
        frontEnd_.Log("No command line parameter found");
    } else {
        frontEnd_.Log("Command line parameter is " + frontEnd_.commandLine);
    }
    // The intro and logo are played here on a normal start once movies exist.
    Show();
    frontEnd_.gui().SetFocus(nullptr);
}

void MainMenu::ShowScreen() { ShowScreenCommon(PlayMode::Sync); }

bool MainMenu::EndsAfterLighting(int i) const {
    return i == kMedal || (i == kDatabase && !frontEnd_.settings.database);
}

void MainMenu::OnActiveButtonClick(int i) {
    switch (i) {
        case kCampaign:
        case kInstantAction:
        case kMultiplayer:
            // These screens come with their own work; until then the click is all there is.
            ClickPart();
            break;
        case kOptions:
            ClickPart();
            frontEnd_.optionsScreen().ShowScreen();
            Hide();
            break;
        case kReplay:
            ClickPart();
            ReplayRecording();
            break;
        case kDatabase:
            if (frontEnd_.settings.database) ClickPart();
            break;
        case kQuit:
            frontEnd_.ProcessPendingEvents();
            ClearBulbs();
            bulbTimer_.Stop();
            helpTimer_.Stop();
            HideHelp();
            PlaySound("\\res\\click1.wav", PlayMode::Sync);
            ExitFrontEnd(frontEnd_, true);
            break;
        default: break;  // the medal button and the unused one do nothing
    }
}

void MainMenu::ReplayRecording() {
    const int found = ListFiles(frontEnd_, "*.rec");
    if (found == 0) {
        frontEnd_.MessageBox(frontEnd_.texts[297], 0, *this);
        return;
    }
    // Choosing a recording and launching the replay come with the launcher.
}

int ListFiles(FrontEnd& frontEnd, std::string_view pattern) {
    const std::vector<std::string> names = ListFiles(std::filesystem::current_path(), pattern);
    const int count = static_cast<int>(std::min(names.size(), frontEnd.requesterList.size()));
    for (int i = 0; i < count; ++i) frontEnd.requesterList[i] = names[i];
    return count;
}

}  // namespace altavex
