#include "screens/main_menu.h"

#include "app/program_end.h"
#include "app/startup.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"
#include "screens/briefing_screen.h"
#include "screens/launcher.h"
#include "screens/main_menu_layout.h"
#include "screens/options_screen.h"
#include "support/korsupport.h"
#include "support/records/byte_codec.h"
#include "support/records/game_launch_record.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace altavex {

namespace {

enum Button {
    kCampaign = 0,
    kMultiplayer = 1,
    kReplay = 2,
    kInstantAction = 3,
    kMedal = 4,
    kDatabase = 5,
    kOptions = 6,
    kUnused = 7,
    kQuit = 8
};

// The game mode a replay is launched with, and the one the return from the game reports.
constexpr std::int32_t kReplayGameMode = 4;

// Values from the game go into 16-bit settings; out-of-range ones stop at the nearest end
// instead of wrapping round.
std::int16_t To16Bits(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

MainMenu::MainMenu(FrontEnd& frontEnd)
    : MenuScreen(frontEnd, kMainMenuLayout),
      verLabel_(this, kVersionLabel, FontStyle{FontFace::SmallFonts, 6, false}, kVersionColour, Align::Right) {
    verLabel_.onMouseMove = [this](const MouseArgs&) { OnBackdropMouseMove(); };
}

void MainMenu::GetFromGameData() {
    if (frontEnd_.commandLine != "fromgame") return;
    std::array<std::uint8_t, kFrontEndReturnRecordSize> record{};
    PutInt32(record, 0, static_cast<std::int32_t>(kFrontEndReturnRecordSize));
    const std::int32_t result = GetFrontEndParams(record.data());
    if (result != 0) {
        // The settings are loaded later, by the main menu's load, so logging is still off here.
        frontEnd_.Log("ERROR! passed parameters check sum error.");
        frontEnd_.SystemMessage("GetFrontEndParams failed with " + NumberText(result));
        EndProgram(1);
    }
    fromGame_ = DecodeFrontEndReturnRecord(record);
}

void MainMenu::ResumeFromGame() {
    FrontSettings& settings = frontEnd_.settings;
    if (fromGame_) {
        // The wave volume set at start-up stays: only the settings take the game's values.
        settings.clouddetail = To16Bits(fromGame_->cloudDetail);
        settings.soundvolume = To16Bits(fromGame_->soundVolume);
        settings.musicvolume = To16Bits(fromGame_->musicVolume);
    }
    frontEnd_.Log("'fromgame' found in startup parameter");
    if (settings.success) frontEnd_.Log("Ini set CHEAT = TRUE");
    if (settings.maxscore) frontEnd_.Log("Ini set SCORE = TRUE");
    // A mode changed in the game is overruled by the front end's own mode, which becomes the
    // preference.
    const DisplayDeviceTable& displays = frontEnd_.displays;
    const DisplayDevice* device = displays.Current();
    if (fromGame_ && fromGame_->screenMode != displays.currentMode && device && displays.currentMode >= 0) {
        const ScreenMode& mode = device->modes[displays.currentMode];
        WriteSetting(frontEnd_.SettingsFile(), "resolution", "preferredX", NumberText(mode.width));
        WriteSetting(frontEnd_.SettingsFile(), "resolution", "preferredY", NumberText(mode.height));
    }
    fromGame_.reset();
    frontEnd_.Log("Return KEY is " + NumberText(kReplayGameMode));
    frontEnd_.Log("going to... MAIN MENU");
}

void MainMenu::Load() {
    PrepareAndAttach();
    LoadStartupState(frontEnd_);
    verLabel_.SetText(frontEnd_.version);
    frontEnd_.ProcessPendingEvents();
    frontEnd_.launcher();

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
    if (frontEnd_.commandLine == "fromgame") {
        ResumeFromGame();
    } else {
        // The intro and logo are played here on a normal start once movies exist.
    }
    Show();
    frontEnd_.gui().SetFocus(nullptr);
}

void MainMenu::ShowScreen() {
    ShowScreenCommon(PlayMode::Sync);
}

bool MainMenu::EndsAfterLighting(int i) const {
    return i == kMedal || (i == kDatabase && !frontEnd_.settings.database);
}

void MainMenu::OnActiveButtonClick(int i) {
    switch (i) {
        case kCampaign:
        case kInstantAction:
            ClickPart();
            Hide();
            frontEnd_.briefingScreen().ShowScreen(i == kCampaign ? BriefingScreen::kCampaign
                                                                 : BriefingScreen::kInstantAction);
            break;
        case kMultiplayer:
            // The lobby comes with its own work; until then the click is all there is.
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
        default:
            break;  // the medal button and the unused one do nothing
    }
}

void MainMenu::ReplayRecording() {
    const int found = ListFiles(frontEnd_, "*.rec");
    if (found == 0) {
        frontEnd_.MessageBox(frontEnd_.texts[297], 0, *this);
        return;
    }
    const int chosen = frontEnd_.Requester(*this, found);
    if (chosen == -1) return;
    frontEnd_.launcher().LaunchGameReplay(kReplayGameMode, frontEnd_.launchCodes[3], frontEnd_.requesterList[chosen]);
}

int ListFiles(FrontEnd& frontEnd, std::string_view pattern) {
    std::vector<std::string> names = ListFiles(std::filesystem::current_path(), pattern);
    // A name that the launch record cannot carry whole would start the game on a file it cannot
    // find: such recordings are not offered.
    std::erase_if(names, [](const std::string& name) { return !FitsRecordingFileField(name); });
    const int count = static_cast<int>(std::min(names.size(), frontEnd.requesterList.size()));
    for (int i = 0; i < count; ++i) frontEnd.requesterList[i] = names[i];
    return count;
}

}  // namespace altavex
