// The briefing screen: where a single-player mission is presented and started. It shows the
// mission's map and briefing text, plays its briefing movie, lets the player scroll the text,
// replay the movie, choose the AI level, the realism level and whether the flight is recorded,
// and then either returns to the main menu or starts the game through the launcher.
//
// It has no lamps and lights its buttons its own way: only the button under the mouse is lit, the
// inactive button and (for instant action) the movie button never light, and the help line of a
// button stays until the mouse leaves the buttons.
#pragma once

#include "screens/briefing_layout.h"
#include "screens/screen_context.h"
#include "support/records/mission_info_record.h"
#include "ui/menu_screen.h"

#include <array>
#include <cstdint>
#include <string>

namespace altavex {

class BriefingScreen final : public MenuScreen {
public:
    enum MissionKind : std::int16_t { kCampaign = 0, kInstantAction = 1 };

    explicit BriefingScreen(ScreenContext& context);

    // Shows the briefing of the configured campaign (0) or instant-action (1) mission and waits
    // inside the call until the player leaves to the main menu. Starting the mission ends the
    // program in the launcher; a missing mission file ends it as a corrupt installation.
    void ShowScreen(std::int16_t kind);

    // What the player sees and has chosen, for tests.
    std::int16_t Kind() const { return missionKind_; }
    bool MovieEnabled() const { return movieEnabled_; }
    std::int16_t AILevel() const { return aiLevel_; }
    bool Recording() const { return recording_; }
    std::int16_t RealismLevel() const { return realismLevel_; }
    std::int32_t TopLine() const { return topLine_; }
    std::int32_t LineCount() const { return lineCount_; }
    const std::string& BriefingText() const { return briefingText_; }
    const std::string& ShownText() const { return briefLabel_.Text(); }
    const std::string& HelpText(int i) const { return helpLabel_[i]->Text(); }
    const Image& MapPicture() const { return mapImage_.GetPicture(); }
    // Whether a toggle's picture under its button, and its lit picture, show `state`.
    bool RecordingShows(int state) const;
    bool AILevelShows(int level) const;
    bool RealismShows(int level) const;

private:
    using L = BriefingLayout;

    void Load();
    void OnActiveButtonClick(int i) override;
    // The pointer feedback of this screen, in place of the common one.
    bool ButtonLights(int i) const override;

    void ScrollBriefing(int delta);
    void ShowRecordingState();
    void ShowAILevelState();
    void ShowRealismState();
    // The toggles' lit pictures change with their state; a lit button shows the new one at once.
    void SetHighLight(int i, const Image& picture);
    void ToggleRecording();
    void CycleAILevel();
    void CycleRealism();
    void ReplayMovie();
    void StartMission();
    // Plays the mission's briefing movie with its subtitles when the file is there; the screen is
    // hidden meanwhile by the caller.
    void PlayMovieIfPresent();
    void ShowMap(const std::string& mapFile);
    void Click() { PlaySound("\\res\\click1.wav", PlayMode::Sync); }

    ScreenContext& context_;
    Picture mapImage_;
    Label briefLabel_;
    Picture recordLowLight_, aiLowLight_, realismBack_;
    std::array<Image, L::kRecordStates> recordLow_, recordHigh_;
    std::array<Image, L::kAILevels> aiLow_, aiHigh_;
    std::array<Image, 2 * L::kRealismLevels> realismImage_;

    bool loaded_ = false;
    std::int16_t missionKind_ = kCampaign;
    bool movieEnabled_ = false;
    std::string movieFile_;
    std::string mapFile_;
    std::int16_t aiLevel_ = 0;
    bool recording_ = false;
    std::int16_t realismLevel_ = 0;
    bool leaveScreen_ = false;
    std::int32_t topLine_ = 0;
    std::int32_t lineCount_ = 0;
    std::string briefingText_;
};

}  // namespace altavex
