// The options screen: the hub between the main menu and the controls, the sound and music, and
// the screen resolution, which is chosen here with the list requester.
#pragma once

#include "screens/screen_context.h"
#include "ui/menu_screen.h"

namespace altavex {

class OptionsScreen final : public MenuScreen {
public:
    explicit OptionsScreen(ScreenContext& context);

    void ShowScreen();

    const std::string& HelpText(int i) const { return helpLabel_[i]->Text(); }

private:
    void Load();
    void OnActiveButtonClick(int i) override;
    void ChooseResolution();
    // Help texts from the text table; button 2's names the current screen mode.
    void SetHelpTexts();

    ScreenContext& context_;
    bool loaded_ = false;
};

}  // namespace altavex
