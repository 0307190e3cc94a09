/*
 * Runs the briefing screen. The constructor loads the toggle pictures and installs this screen's
 * own mouse handlers. ShowScreen loads the layout on first use, reads the chosen mission's record,
 * and shows the toggle states, the movie, the map and the briefing text. It then spins the UI loop
 * until a button sets leaveScreen_. Button clicks come back through OnActiveButtonClick, which
 * scrolls the text, cycles or toggles a setting and saves it, replays the movie, or hands a launch
 * record to the launcher. The Show…State methods keep each toggle's under-picture, lit picture and
 * help line in step with its member value.
 */
#include "screens/briefing_screen.h"

#include "base/file_io.h"
#include "base/file_names.h"
#include "base/number_text.h"
#include "screens/launcher.h"
#include "screens/main_menu.h"
#include "screens/mission_files.h"
#include "screens/movie_screen.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace altavex {

namespace {

// A map is a 255 x 255 picture of some tens of kilobytes; a file much bigger than this is not one.
constexpr std::size_t kMaxMapFileBytes = 4 * 1024 * 1024;

// The briefing text is drawn in this colour on the paper sheet.
constexpr Colour kBriefingInk{0, 0, 0};
// Help lines stand on the desk, over wood and brass: they get a dark plate of their own.
constexpr Colour kHelpPlate{21, 24, 20};

// For example, "brief_ai2" becomes "res\brief_ai2.jpg".
std::string Art(const std::string& name) {
    return "res\\" + name + ".jpg";
}

}  // namespace

// The three toggle pictures use their buttons' own rectangles, so each one sits exactly under its
// button.
BriefingScreen::BriefingScreen(ScreenContext& context)
    : MenuScreen(context.ui, kBriefingLayout),
      context_(context),
      mapImage_(this, L::kMap),
      briefLabel_(this, L::kText, FontStyle{FontFace::CourierNew, L::kTextPoints, false}, kBriefingInk),
      recordLowLight_(this, kBriefingButtons[L::kRecord].button),
      aiLowLight_(this, kBriefingButtons[L::kAILevel].button),
      realismBack_(this, kBriefingButtons[L::kRealism].button) {
    // Word wrap is needed because the briefing is free text that has to fit the width of kText.
    briefLabel_.SetWordWrap(true);
    ImageLibrary& images = context.ui.images;
    // Index r is the recording state: 0 means off and 1 means on, matching ShowRecordingState.
    for (int r = 0; r < L::kRecordStates; ++r) {
        recordLow_[r] = images.Get(Art("brief_record" + std::to_string(r)));
        recordHigh_[r] = images.Get(Art("brief_record" + std::to_string(r) + "_lit"));
    }
    for (int level = 0; level < L::kAILevels; ++level) {
        aiLow_[level] = images.Get(Art("brief_ai" + std::to_string(level)));
        aiHigh_[level] = images.Get(Art("brief_ai" + std::to_string(level) + "_lit"));
    }
    // Realism pictures come in pairs: for level v, image 2v is the normal one and 2v + 1 the lit
    // one. For example, level 2 uses images 4 and 5.
    for (int k = 0; k < 2 * L::kRealismLevels; ++k)
        realismImage_[k] = images.Get(Art("brief_realism" + std::to_string(k)));

    // The toggles' pictures lie under their buttons, and the help lines over everything.
    for (auto& button : activeButton_) button->BringToFront();
    // The help lines come last, so they end up above both the buttons and the toggle pictures.
    for (auto& help : helpLabel_) help->BringToFront();

    // This screen's own pointer feedback replaces the common one.
    for (int i = 0; i < ButtonCount(); ++i)
        activeButton_[i]->onMouseMove = [this, i](const MouseArgs&) { OnLamplessButtonMouseMove(i); };
    // Moving over the backdrop, the text or the map counts as leaving the buttons, which is when a
    // button's help line goes away.
    for (Widget* quiet : std::initializer_list<Widget*>{&backdrop_, &briefLabel_, &mapImage_})
        quiet->onMouseMove = [this](const MouseArgs&) { OnLamplessQuietMouseMove(); };
    for (auto& help : helpLabel_) {
        help->onMouseMove = [this](const MouseArgs&) { OnLamplessQuietMouseMove(); };
        help->SetBackground(kHelpPlate, true);
    }
}

// Runs once, from the first ShowScreen. The help texts it sets are later replaced by the toggles'
// own texts.
void BriefingScreen::Load() {
    PrepareAndAttach();
    // Every button is marked available before the common load, which reads these flags.
    std::fill(buttonAvailable_.begin(), buttonAvailable_.end(), true);
    LoadMenuScreen();
    const TextTable& texts = context_.run.texts;
    // Buttons 0 to 9 get texts 170 to 179 in order, so the record button (8) starts with 178.
    for (int i = 0; i < L::kAILevel; ++i) helpLabel_[i]->SetText(texts[170 + i]);
    // The AI-level help is text 186 followed by 180 until ShowAILevelState replaces the second
    // part with the level's own text.
    helpLabel_[L::kAILevel]->SetText(texts[186] + texts[180]);
    loaded_ = true;
}

void BriefingScreen::ShowScreen(std::int16_t kind) {
    if (!loaded_) Load();
    // Played asynchronously so the mission file can be read while it sounds.
    PlaySound("\\res\\newpage.wav", PlayMode::Async);

    const FrontSettings& settings = context_.run.settings;
    // Only a campaign has a movie that can be replayed. For instant action the movie button
    // neither plays nor lights.
    movieEnabled_ = kind == kCampaign;
    const std::string& missionName = kind == kCampaign ? settings.campaignmission : settings.instantmission;
    const std::optional<MissionInfo> mission =
        ReadMissionInfo(context_.support, context_.run.paths.frontEndDir, missionName);
    // A mission file the support library cannot read is as broken an installation as a missing one.
    if (!mission) context_.screens.ReportCorruptInstallation();

    missionKind_ = kind;
    // All three toggles start from the saved settings each time the screen is shown, not from
    // their last values on this screen.
    aiLevel_ = settings.difficulty;
    ShowAILevelState();
    ClearButtons();
    recording_ = settings.record;
    ShowRecordingState();
    realismLevel_ = settings.relaxedrealism;
    ShowRealismState();

    movieFile_ = mission->movie;
    // The movie plays before the map and text are set, with the screen hidden while it runs.
    if (settings.movies && FileExists(MoviePath(context_.run.paths.dataDir, movieFile_))) {
        Hide();
        PlayMovieIfPresent();
        Show();
        BringToFront();
    }

    mapFile_ = mission->map;
    // An empty map name leaves the previous picture in place.
    if (!mapFile_.empty()) ShowMap(mapFile_);

    briefingText_ = FetchBriefingText(context_.support, mission->briefingText, context_.support.LanguageCode());
    briefLabel_.SetText(briefingText_);
    // Every showing starts at the top of the text.
    topLine_ = 0;
    lineCount_ = CountLines(briefingText_);

    ClearButtons();
    context_.run.Log("Briefing of " + missionName);
    ShowOnTop();
    leaveScreen_ = false;
    // Blocks here; leaveScreen_ is set only by the two leave buttons in OnActiveButtonClick.
    ui_.loop().RunUntil([this] { return leaveScreen_; });
    Hide();
}

void BriefingScreen::ShowMap(const std::string& mapFile) {
    const std::string path = MapPath(context_.run.paths.dataDir, mapFile);
    Image map;
    // When the file is missing, map stays a default Image, so the frame is cleared rather than
    // keeping an older map.
    if (FileExists(path)) map = ImageLibrary::LoadFileFitted(NativePath(path), kMaxMapFileBytes, L::kMap.w, L::kMap.h);
    mapImage_.SetPicture(map);
}

void BriefingScreen::PlayMovieIfPresent() {
    const std::string path = MoviePath(context_.run.paths.dataDir, movieFile_);
    if (!FileExists(path)) return;
    context_.screens.movieScreen().PlaySubtitledMovie(path, SubtitleName(movieFile_));
}

void BriefingScreen::ScrollBriefing(int delta) {
    // The step is applied only when there is room in its direction. The clamp then keeps topLine_
    // within 0 to lineCount_. With lineCount_ 10 and topLine_ 10, a +1 leaves it at 10.
    if (delta > 0 ? topLine_ < lineCount_ : topLine_ > 0) topLine_ += delta;
    topLine_ = std::clamp(topLine_, 0, lineCount_);
    briefLabel_.SetText(TextFromLine(briefingText_, topLine_));
}

// ---- toggles ----

void BriefingScreen::SetHighLight(int i, const Image& picture) {
    // Only a button that is showing a picture right now (one that is lit) is repainted. In every
    // case the stored lit picture is what the button shows on its next lighting.
    if (activeButton_[i]->GetPicture() != nullptr) activeButton_[i]->SetPicture(picture);
    buttonHighLight_[i] = picture;
}

void BriefingScreen::ShowRecordingState() {
    // r picks the picture pair: 1 while recording, 0 otherwise.
    const int r = recording_ ? 1 : 0;
    helpLabel_[L::kRecord]->SetText(context_.run.texts[recording_ ? 178 : 181]);
    recordLowLight_.SetPicture(recordLow_[r]);
    SetHighLight(L::kRecord, recordHigh_[r]);
}

void BriefingScreen::ShowAILevelState() {
    // aiLevel_ indexes the three picture pairs and help texts 241 to 243.
    SetHighLight(L::kAILevel, aiHigh_[aiLevel_]);
    aiLowLight_.SetPicture(aiLow_[aiLevel_]);
    helpLabel_[L::kAILevel]->SetText(context_.run.texts[186] + context_.run.texts[241 + aiLevel_]);
}

void BriefingScreen::ShowRealismState() {
    // For example, level 1 shows image 2 under the button, image 3 when lit, and help text 184.
    SetHighLight(L::kRealism, realismImage_[2 * realismLevel_ + 1]);
    realismBack_.SetPicture(realismImage_[2 * realismLevel_]);
    helpLabel_[L::kRealism]->SetText(context_.run.texts[183 + realismLevel_]);
}

// Compares against the images themselves, so tests can check what the screen actually shows.
bool BriefingScreen::RecordingShows(int state) const {
    return recordLowLight_.Shows(recordLow_[state]) && buttonHighLight_[L::kRecord] == recordHigh_[state];
}

bool BriefingScreen::AILevelShows(int level) const {
    return aiLowLight_.Shows(aiLow_[level]) && buttonHighLight_[L::kAILevel] == aiHigh_[level];
}

bool BriefingScreen::RealismShows(int level) const {
    return realismBack_.Shows(realismImage_[2 * level]) &&
           buttonHighLight_[L::kRealism] == realismImage_[2 * level + 1];
}

// Turning recording off saves at once and asks for nothing. Turning it on also asks for a file
// name.
void BriefingScreen::ToggleRecording() {
    if (recording_) {
        recording_ = false;
        ShowRecordingState();
        context_.run.SaveSetting("recording", "record", "false");
        Click();
        return;
    }
    recording_ = true;
    ShowRecordingState();
    // Lets the loop handle events already waiting before the modal input box takes over.
    ui_.loop().ProcessPendingEvents();
    Click();
    HideAllHelpLines();
    helpTimer_.Stop();
    context_.run.SaveSetting("recording", "record", "true");
    // An empty answer keeps the name chosen before; recording stays on either way.
    const std::string answer = context_.dialogs.InputBox(context_.run.settings.lastfile, *this);
    // The setting "record" is already saved as true before this point, so an empty answer only
    // keeps the old file name.
    if (answer.empty()) return;
    context_.run.settings.lastfile = answer;
    context_.run.SaveSetting("recording", "lastfile", answer);
}

void BriefingScreen::CycleAILevel() {
    // Wraps around 0, 1, 2, 0.
    aiLevel_ = static_cast<std::int16_t>((aiLevel_ + 1) % L::kAILevels);
    ShowAILevelState();
    context_.run.SaveSetting("instant", "difficulty", NumberText(aiLevel_));
    Click();
}

void BriefingScreen::CycleRealism() {
    realismLevel_ = static_cast<std::int16_t>((realismLevel_ + 1) % L::kRealismLevels);
    ShowRealismState();
    // Written without the leading blank that other numbers get, as the game reads it.
    context_.run.SaveSetting("instant", "relaxedrealism", std::to_string(realismLevel_));
    // The in-memory setting is updated too, so the next ShowScreen starts at this level.
    context_.run.settings.relaxedrealism = realismLevel_;
    Click();
}

// ---- buttons ----

void BriefingScreen::OnActiveButtonClick(int i) {
    // Button 5 and the unused indices 7 and 9 fall through to the default case and do nothing.
    switch (i) {
        case L::kLeave:
        case L::kLeaveToo:
            Click();
            context_.screens.mainMenu().ShowScreen();
            leaveScreen_ = true;
            break;
        case L::kScrollUp:
            Click();
            ScrollBriefing(-1);
            break;
        case L::kScrollDown:
            Click();
            ScrollBriefing(+1);
            break;
        case L::kMovie:
            // With movieEnabled_ false, a click on the movie button gives no sound and no action.
            if (movieEnabled_) ReplayMovie();
            break;
        case L::kStart:
            StartMission();
            break;
        case L::kRecord:
            ToggleRecording();
            break;
        case L::kAILevel:
            CycleAILevel();
            break;
        case L::kRealism:
            CycleRealism();
            break;
        default:
            break;  // the inactive button and the two without a button
    }
}

// The screen is hidden while the movie plays. Buttons and help lines are cleared before it
// returns, so nothing stays lit from before the replay.
void BriefingScreen::ReplayMovie() {
    Click();
    Hide();
    PlayMovieIfPresent();
    ClearButtons();
    HideAllHelpLines();
    helpTimer_.Stop();
    Show();
    BringToFront();
    PlaySound("\\res\\newpage.wav", PlayMode::Async);
}

void BriefingScreen::StartMission() {
    const FrontSettings& settings = context_.run.settings;
    const bool campaign = missionKind_ == kCampaign;
    const std::string& missionFile = campaign ? settings.campaignmission : settings.instantmission;
    // When not recording, the record file is empty rather than the last name used.
    const std::string recordFile = recording_ ? settings.lastfile : std::string();
    // The campaign leaves the aircraft to the game (-1); instant action flies aircraft 0.
    const std::int16_t plane = campaign ? -1 : 0;
    // The mission kind doubles as the game mode, and the three toggles are passed as the player
    // left them on this screen.
    context_.screens.launcher().LaunchGame({.missionFile = missionFile,
                                            .gameMode = missionKind_,
                                            .checkCode = context_.run.launchCodes[1],
                                            .pilotName = settings.pilotname,
                                            .pilotNation = settings.pilotNation,
                                            .difficulty = aiLevel_,
                                            .quickStart = false,
                                            .realism = realismLevel_,
                                            .record = recording_,
                                            .recordFile = recordFile,
                                            .plane = plane});
}

// ---- pointer ----

bool BriefingScreen::ButtonLights(int i) const {
    // For example, i = 4 with movieEnabled_ false returns false, and i = 5 always returns false.
    return !((i == L::kMovie && !movieEnabled_) || i == L::kInactive);
}

}  // namespace altavex
