/*
 * Runs the sound and music screen. The constructor builds the two volume digits, eight device
 * labels, nine lamp pictures and the help labels after the two buttons', and wires their mouse
 * handlers. Load, run once on first ShowScreen, fills the texts, reads the music device and sound
 * device option from the settings file, brings both into range and colours labels and digits.
 * Volume steps live in the run's settings and change with clicks on the digits, and every device
 * choice is saved at once. The lamp blinker, started by ShowScreen and stopped by Leave, lights
 * the chosen option's lamp and the music lamp on each lit phase.
 */
#include "screens/sound_screen.h"

#include "run/sound_devices.h"
#include "base/number_text.h"
#include "screens/main_menu.h"
#include "screens/options_screen.h"
#include "screens/sound_layout.h"

#include <algorithm>

namespace altavex {

namespace {

using L = SoundLayout;

// Settings section of every value read and written here.
constexpr const char* kSection = "sound and music";
// Volume steps run from 0 to 9.
constexpr int kMaxStep = 9;
constexpr int kOptions = 6;  // sound device options 0 to 5; only 0 and 1 are on screen

// A rectangle counts when it has width and its top-left lies inside 640 × 480: {217, 130} does,
// {217, 520} and the empty rectangles do not.
bool OnScreen(const Rect& r) {
    return r.w > 0 && r.x < 640 && r.y < 480;
}

}  // namespace

SoundScreen::SoundScreen(ScreenContext& context)
    : MenuScreen(context.ui, kSoundLayout),
      context_(context),
      sfxVolLabel_(this, L::kSfxDigit, FontStyle{FontFace::Arial, L::kDigitPoints, true}, L::kDigitRest, Align::Centre),
      musicVolLabel_(this, L::kMusicDigit, FontStyle{FontFace::Arial, L::kDigitPoints, true}, L::kDigitRest,
                     Align::Centre),
      lampTimer_(context.ui.loop(), [this](bool lit) { OnLampTimer(lit); }) {
    backdrop_.onMouseMove = [this](const MouseArgs&) { OnSoundBackdropMouseMove(); };
    // Each digit's handlers capture which volume they change.
    for (Volume volume : {Volume::Sfx, Volume::Music}) {
        Digit(volume).onMouseDown = [this, volume](const MouseArgs& args) { OnDigitMouseDown(volume, args); };
        Digit(volume).onMouseMove = [this, volume](const MouseArgs&) { OnDigitMouseMove(volume); };
    }
    for (int i = 0; i < L::kLabels; ++i) {
        label_[i] = std::make_unique<Label>(this, L::kLabelRects[i], FontStyle{FontFace::Arial, L::kLabelPoints, true},
                                            L::kUnselected, Align::Left);
        label_[i]->onMouseMove = [this, i](const MouseArgs&) { OnLabelMouseMove(i); };
        // The music label opens the device list; every other label sets the sound device option to
        // its index.
        label_[i]->onClick = [this, i] { i == L::kMusicLabel ? OnMusicLabelClick() : OnLabelClick(i); };
    }
    for (int j = 0; j < L::kLamps; ++j) {
        lamp_[j] = std::make_unique<Picture>(this, L::kLampRects[j]);
        lamp_[j]->onMouseMove = [this](const MouseArgs&) { OnSoundBackdropMouseMove(); };
        // Only lamps 2, 3 and 8 get lit pictures; 4 to 7 lie below the screen and 0 and 1 are
        // empty.
        if (j >= L::kFirstLamp && OnScreen(L::kLampRects[j])) {
            lampLit_[j] = context.ui.images.Get("res\\sound_lamp" + std::to_string(j) + ".jpg");
        }
    }
    // The two buttons have help lines 0 and 1; the digits and labels have the others.
    for (int i = ButtonCount(); i < L::kHelpLabels; ++i) AddHelpLabel(L::kHelpRects[i], Align::Centre);
}

void SoundScreen::Load() {
    PrepareAndAttach();
    // Availability covers all 12 help entries, not only the two buttons.
    buttonAvailable_.assign(L::kHelpLabels, true);
    LoadMenuScreen();

    ClearLamps();
    // Labels take texts 80 to 87, so the music label shows text 86 until a device name replaces
    // it.
    for (int i = 0; i < L::kLabels; ++i) label_[i]->SetText(context_.run.texts[80 + i]);
    for (int i = 0; i < L::kHelpLabels; ++i) helpLabel_[i]->SetText(context_.run.texts[L::kFirstHelpText + i]);

    const std::string file = context_.run.SettingsFile();
    // The stored device is its setting's leading number.
    std::int32_t device = static_cast<std::int32_t>(LeadingNumber(ReadSetting(file, kSection, "musicdevice")));
    const std::vector<std::string> devices = BuildMusicDeviceList(context_.run);
    // A device the list does not have: the first one is shown and handed to the game instead.
    if (device < 0 || device >= static_cast<std::int32_t>(devices.size())) device = 0;
    context_.run.musicDeviceIndex = device;
    // With an empty device list the music label keeps text 86.
    if (!devices.empty()) label_[L::kMusicLabel]->SetText(devices[device]);

    // An option that no label stands for would light nothing and mean nothing to the game.
    const auto option = LeadingNumber(ReadSetting(file, kSection, "sounddevice"));
    // An option outside 0 to 5 becomes 0.
    context_.run.soundDeviceOption = option >= 0 && option < kOptions ? static_cast<std::int32_t>(option) : 0;

    ColourLabels();
    ShowDigit(Volume::Sfx);
    ShowDigit(Volume::Music);
    loaded_ = true;
}

void SoundScreen::ShowScreen() {
    if (!loaded_) Load();
    ShowScreenCommon(PlayMode::Async);
    lampTimer_.Start();
}

// A reference into the run's settings, so a click changes the stored step directly.
std::int16_t& SoundScreen::Step(Volume volume) {
    return volume == Volume::Sfx ? context_.run.settings.soundvolume : context_.run.settings.musicvolume;
}

void SoundScreen::ShowDigit(Volume volume) {
    const int step = Step(volume);
    Label& digit = Digit(volume);
    // Step 0 shows as "-" in the darker zero grey.
    digit.SetText(step == 0 ? "-" : NumberText(step));
    digit.SetColour(step == 0 ? L::kDigitZero : L::kDigitRest);
}

void SoundScreen::ColourLabels(int except) {
    for (int i = 0; i < L::kLabels; ++i) {
        if (i == except) continue;
        // Selected is the label of the sound option, or the label at musicDeviceIndex + 6: device
        // 0 is label 6 and device 1 label 7.
        const bool selected =
            i == context_.run.soundDeviceOption || i == context_.run.musicDeviceIndex + L::kMusicLabel;
        label_[i]->SetColour(selected ? L::kSelected : L::kUnselected);
    }
}

void SoundScreen::ClearLamps() {
    for (auto& lamp : lamp_) lamp->Clear();
}

void SoundScreen::HideAllHelp() {
    for (auto& help : helpLabel_) {
        if (help->Visible()) help->Hide();
    }
}

void SoundScreen::MakeHelpCurrent(int index) {
    // The old help is hidden only when the index changes; the help timer restarts either way.
    if (currentHelp_ != index) HideHelp();
    currentHelp_ = static_cast<std::int16_t>(index);
    helpTimer_.Start();
}

void SoundScreen::OnDigitMouseDown(Volume volume, const MouseArgs& args) {
    std::int16_t& step = Step(volume);
    bool changed = false;
    if (args.button == MouseButton::Left && step < kMaxStep) {
        ++step;
        changed = true;
    } else if (args.button == MouseButton::Right && step > 0) {
        --step;
        changed = true;
    }
    if (changed) {
        // Only the effects volume reaches the wave volume, as step × 11: step 5 sets 55.
        if (volume == Volume::Sfx) context_.support.SetWaveVolume(step * 11);
        ShowDigit(volume);
        PlaySound("\\res\\click1.wav", PlayMode::Sync);
    }
    // Written in every case, also when the step was at its limit.
    context_.run.SaveSetting(kSection, volume == Volume::Sfx ? "soundvolume" : "musicvolume", NumberText(step));
}

void SoundScreen::OnDigitMouseMove(Volume volume) {
    Label& digit = Digit(volume);
    // Returning while already white plays the highlight sound once per entry, not on every move.
    if (digit.GetColour() == L::kUnderMouse) return;
    digit.SetColour(L::kUnderMouse);
    PlaySound("\\res\\highlight.wav", PlayMode::Async);
    MakeHelpCurrent(volume == Volume::Sfx ? L::kSfxHelp : L::kMusicHelp);
}

void SoundScreen::OnLabelClick(int i) {
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    context_.run.soundDeviceOption = i;
    context_.run.SaveSetting(kSection, "sounddevice", NumberText(i));
    ColourLabels();
}

void SoundScreen::OnMusicLabelClick() {
    // Without music devices the click does nothing.
    if (!context_.run.musicDevicesAvailable) return;
    ClearLamps();
    HideAllHelp();
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
    const std::vector<std::string> devices = BuildMusicDeviceList(context_.run);
    const std::optional<int> chosen = context_.dialogs.Requester(*this, devices);
    // On cancel the lamps stay cleared and the help hidden until the blinker's next lit phase.
    if (!chosen) return;
    context_.run.musicDeviceIndex = *chosen;
    context_.run.SaveSetting(kSection, "musicdevice", NumberText(*chosen));
    label_[L::kMusicLabel]->SetText(devices[*chosen]);
    ColourLabels();
}

void SoundScreen::OnLabelMouseMove(int i) {
    if (i == L::kMusicLabel && !context_.run.musicDevicesAvailable) return;
    // The label under the mouse goes white; every other one takes its colour.
    ColourLabels(i);
    if (label_[i]->GetColour() != L::kUnderMouse) {
        label_[i]->SetColour(L::kUnderMouse);
        // The highlight sound plays only on moving to a label other than the last one.
        if (i != lastLabel_) PlaySound("\\res\\highlight.wav", PlayMode::Async);
    }
    lastLabel_ = i;
    // Label i has help i + 4: label 0 shows help 4 (text 94), the music label help 10 (text 100).
    MakeHelpCurrent(i + 4);
}

void SoundScreen::OnSoundBackdropMouseMove() {
    for (Volume volume : {Volume::Sfx, Volume::Music}) {
        // A digit white under the mouse, or grey at zero, is shown again in its proper colour.
        if (Digit(volume).GetColour() != L::kDigitRest) ShowDigit(volume);
    }
    OnBackdropMouseMove();
    HideAllHelp();
    ColourLabels();
}

void SoundScreen::OnLampTimer(bool lit) {
    ClearLamps();
    if (!lit) return;
    const int option = context_.run.soundDeviceOption;
    // Option n lights lamp n + 2; the music lamp is lit on every lit phase.
    if (option >= 0 && option < kOptions) lamp_[option + L::kFirstLamp]->SetPicture(lampLit_[option + L::kFirstLamp]);
    lamp_[L::kMusicLamp]->SetPicture(lampLit_[L::kMusicLamp]);
}

void SoundScreen::Leave() {
    ClickPart();
    // The blinker stops before another screen appears, so it no longer changes the lamps.
    lampTimer_.Stop();
    ClearLamps();
    HideAllHelp();
}

void SoundScreen::OnActiveButtonClick(int i) {
    Leave();
    // Button 0, the left arrow, leads back to the options; button 1, the house, to the main menu.
    if (i == 0) {
        context_.screens.optionsScreen().ShowScreen();
    } else {
        context_.screens.mainMenu().ShowScreen();
    }
    Hide();
}

}  // namespace altavex
