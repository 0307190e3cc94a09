// The sound and music screen: the sound-effects and music volumes (steps 0 to 9, raised with the
// left and lowered with the right mouse button on their digits), the sound device option and the
// music device. Every choice is written to the settings at once.
#pragma once

#include "screens/screen_context.h"
#include "ui/menu_screen.h"

#include <array>
#include <memory>

namespace altavex {

class SoundScreen final : public MenuScreen {
public:
    explicit SoundScreen(ScreenContext& context);

    void ShowScreen();

    // What tests look at.
    const Label& SfxDigit() const { return sfxVolLabel_; }
    const Label& MusicDigit() const { return musicVolLabel_; }
    const Label& DeviceLabel(int i) const { return *label_[i]; }
    bool LampLit(int j) const { return lamp_[j]->GetPicture() != nullptr; }

private:
    enum class Volume { Sfx, Music };

    void Load();
    void OnActiveButtonClick(int i) override;
    void OnDigitMouseDown(Volume volume, const MouseArgs& args);
    void OnDigitMouseMove(Volume volume);
    void OnLabelClick(int i);
    void OnMusicLabelClick();
    void OnLabelMouseMove(int i);
    void OnSoundBackdropMouseMove();
    void OnLampTimer(bool lit);

    Label& Digit(Volume volume) { return volume == Volume::Sfx ? sfxVolLabel_ : musicVolLabel_; }
    std::int16_t& Step(Volume volume);
    void ShowDigit(Volume volume);
    void ColourLabels(int except = -1);
    void ClearLamps();
    void HideAllHelp();
    void MakeHelpCurrent(int index);
    void Leave();

    ScreenContext& context_;
    Label sfxVolLabel_;
    Label musicVolLabel_;
    std::array<std::unique_ptr<Label>, 8> label_;
    std::array<std::unique_ptr<Picture>, 9> lamp_;  // 2 to 8 are used
    std::array<Image, 9> lampLit_;
    LampBlinker lampTimer_;
    int lastLabel_ = -1;  // the label the mouse was last over
    bool loaded_ = false;
};

}  // namespace altavex
