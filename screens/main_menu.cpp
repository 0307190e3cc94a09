#include "screens/main_menu.h"

#include "run/program_end.h"
#include "dialogs/requester.h"
#include "base/file_names.h"
#include "base/number_text.h"
#include "screens/briefing_screen.h"
#include "screens/intro_screen.h"
#include "screens/launcher.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/main_menu_layout.h"
#include "screens/options_screen.h"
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

MainMenu::MainMenu(ScreenContext& context)
    : MenuScreen(context.ui, kMainMenuLayout, ArtLoading::Later),
      context_(context),
      verLabel_(this, kVersionLabel, FontStyle{FontFace::SmallFonts, 6, false}, kVersionColour, Align::Right) {
    verLabel_.onMouseMove = [this](const MouseArgs&) { OnBackdropMouseMove(); };
}

void MainMenu::GetFromGameData() {
    if (context_.run.commandLine != "fromgame") return;
    const SupportLibrary::FromGame fromGame = context_.support.FrontEndParams();
    if (fromGame.result != 0) {
        // The settings are loaded later, by the main menu's load, so logging is still off here.
        context_.run.Log("ERROR! passed parameters check sum error.");
        context_.systemMessage("GetFrontEndParams failed with " + NumberText(fromGame.result));
        EndProgram(1);
    }
    fromGame_ = fromGame.record;
}

void MainMenu::ResumeFromGame() {
    FrontSettings& settings = context_.run.settings;
    if (fromGame_) {
        // The wave volume set at start-up stays: only the settings take the game's values.
        settings.clouddetail = To16Bits(fromGame_->cloudDetail);
        settings.soundvolume = To16Bits(fromGame_->soundVolume);
        settings.musicvolume = To16Bits(fromGame_->musicVolume);
    }
    context_.run.Log("'fromgame' found in startup parameter");
    if (settings.success) context_.run.Log("Ini set CHEAT = TRUE");
    if (settings.maxscore) context_.run.Log("Ini set SCORE = TRUE");
    // A mode changed in the game is overruled by the front end's own mode, which becomes the
    // preference.
    const DisplayDeviceTable& displays = context_.run.displays;
    if (fromGame_ && fromGame_->screenMode != displays.currentMode &&
        !WritePreferredMode(displays, context_.run.SettingsFile()))
        context_.run.LogUnsavedSetting("the preferred screen mode");
    fromGame_.reset();
    context_.run.Log("Return KEY is " + NumberText(kReplayGameMode));
    context_.run.Log("going to... MAIN MENU");
}

void MainMenu::Load() {
    PrepareAndAttach();
    context_.screens.LoadStartupState();
    verLabel_.SetText(context_.run.version);
    // Nothing is on the screen yet: the menu's art is drawn with its first picture, or the logo's.
    ui_.loop().ProcessPendingEventsWithoutDrawing();
    context_.screens.launcher();

    ClearButtons();
    ClearBulbs();
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    buttonAvailable_[kUnused] = false;
    LoadMenuScreen();

    if (context_.run.commandLine.empty()) {
        context_.run.Log("No command line parameter found");
    } else {
        context_.run.Log("Command line parameter is " + context_.run.commandLine);
    }
    if (context_.run.commandLine == "fromgame") {
        ResumeFromGame();
    } else {
        context_.screens.introScreen().PlayLogo(false, false);
    }
    LoadArt();
    Show();
    ui_.gui.SetFocus(nullptr);
}

void MainMenu::ShowScreen() {
    ShowScreenCommon(PlayMode::Sync);
}

bool MainMenu::EndsAfterLighting(int i) const {
    return i == kMedal || (i == kDatabase && !context_.run.settings.database);
}

void MainMenu::OnActiveButtonClick(int i) {
    switch (i) {
        case kCampaign:
        case kInstantAction:
            ClickPart();
            Hide();
            context_.screens.briefingScreen().ShowScreen(i == kCampaign ? BriefingScreen::kCampaign
                                                                        : BriefingScreen::kInstantAction);
            break;
        case kMultiplayer:
            // The lobby hides the main menu itself, once a provider is chosen: its requester
            // stands over the main menu, and without a choice the main menu simply stays.
            ClickPart();
            context_.screens.lobbyScreen().ShowScreen();
            break;
        case kOptions:
            ClickPart();
            context_.screens.optionsScreen().ShowScreen();
            Hide();
            break;
        case kReplay:
            ClickPart();
            ReplayRecording();
            break;
        case kDatabase:
            if (context_.run.settings.database) ClickPart();
            break;
        case kQuit:
            ClickPart();
            context_.screens.ExitFrontEnd(true);
            break;
        default:
            break;  // the medal button and the unused one do nothing
    }
}

void MainMenu::ReplayRecording() {
    const std::vector<std::string> recordings = ListFiles("*.rec");
    if (recordings.empty()) {
        context_.dialogs.MessageBox(context_.run.texts[297], 0, *this);
        return;
    }
    const std::optional<int> chosen = context_.dialogs.Requester(*this, recordings);
    if (!chosen) return;
    context_.screens.launcher().LaunchGameReplay(
        {.gameMode = kReplayGameMode, .checkCode = context_.run.launchCodes[3], .recordFile = recordings[*chosen]});
}

std::vector<std::string> ListFiles(std::string_view pattern) {
    std::vector<std::string> names = ListFiles(std::filesystem::current_path(), pattern);
    // A name that the launch record cannot carry whole would start the game on a file it cannot
    // find: such recordings are not offered.
    std::erase_if(names, [](const std::string& name) { return !FitsRecordingFileField(name); });
    if (names.size() > RequesterDialog::kMaxEntries) names.resize(RequesterDialog::kMaxEntries);
    return names;
}

}  // namespace altavex
