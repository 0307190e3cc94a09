// The main menu: the hub of the front end and the first screen loaded. Its load performs the
// start-up initialisation and decides, from the command line, whether the player comes back from
// the game or sees the intro first.
#pragma once

#include "screens/screen_context.h"
#include "support/records/front_end_return_record.h"
#include "ui/menu_screen.h"

#include <optional>
#include <string>
#include <vector>

namespace altavex {

class MainMenu final : public MenuScreen {
public:
    explicit MainMenu(ScreenContext& context);

    // Fetches what the game handed back when the command line is "fromgame"; called by the entry
    // routine before the main menu loads.
    void GetFromGameData();
    // The load: runs once, when the entry routine first shows the main menu.
    void Load();
    void ShowScreen();

    const std::string& VersionText() const { return verLabel_.Text(); }

private:
    void OnActiveButtonClick(int i) override;
    bool EndsAfterLighting(int i) const override;
    void ResumeFromGame();
    void ReplayRecording();

    ScreenContext& context_;
    Label verLabel_;
    std::optional<FrontEndReturnRecord> fromGame_;
};

// The names of the files in the working directory that match `pattern`, as many as the list
// requester shows.
std::vector<std::string> ListFiles(std::string_view pattern);

}  // namespace altavex
