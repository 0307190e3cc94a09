// The behaviour that every menu screen shares: a backdrop with the buttons painted unlit, a lit
// picture over a button while the mouse is on it, a lamp beside it that blinks every second tick
// of a 150 ms timer, a help line half a second after the mouse reached the button, and the
// highlight, click and new-page sounds. A screen builds this from its layout table and adds its
// own controls and actions; the hooks below are the places where screens differ.
#pragma once

#include "platform/event_loop.h"
#include "platform/widget.h"
#include "ui/help_line.h"
#include "ui/lamp_blinker.h"
#include "ui/screen_layout.h"
#include "ui/ui_context.h"

#include <memory>
#include <vector>

namespace altavex {

class MenuScreen : public Widget {
public:
    // When the screen's pictures are read: at once, or the backdrop at LoadArt and a button's lit
    // pictures when the pointer first lights it (the main menu: made at start-up before the logo
    // plays, it reads its backdrop after the logo, and nothing else before its first picture).
    enum class ArtLoading { Now, Later };
    MenuScreen(UiContext& ui, const MenuScreenLayout& layout, ArtLoading art = ArtLoading::Now);
    ~MenuScreen() override;

    // State that tests and screens look at.
    std::int16_t CurrentIcon() const { return currentIcon_; }
    std::int16_t CurrentHelp() const { return currentHelp_; }
    bool ButtonLit(int i) const;
    bool BulbLit(int i) const;
    bool HelpShown(int i) const;
    const HelpLine& HelpLineOf(int i) const { return *helpLabel_[i]; }
    bool BulbTimerRunning() const { return bulbTimer_.Running(); }
    bool HelpTimerRunning() const { return helpTimer_.Running(); }
    int ButtonCount() const { return static_cast<int>(layout_.buttons.size()); }

protected:
    // The common set-up of every screen: lay out (the canvas has one layout unit per pixel, so
    // nothing scales) and attach to the background window, giving it the keyboard focus.
    void PrepareAndAttach();
    // The load of a menu screen after the common set-up: CurrentIcon -1, CurrentHelp 0, help
    // texts from the text table, every button and bulb dark. ButtonAvailable is set before.
    void LoadMenuScreen();
    // Reads the backdrop, once.
    void LoadArt();
    // Reads the lit pictures of button `i` and its lamp, once.
    void LoadLitPictures(int i);
    // What every ShowScreen does: ShowOnTop, then the new-page sound.
    void ShowScreenCommon(PlayMode newPageSound, Widget* focus = nullptr);
    // Show, give `focus` the keyboard (none: the background window, where Escape is handled),
    // bring to the front and process pending events. Logs the screen's name ("Screen: options").
    void ShowOnTop(Widget* focus = nullptr);

    // Handlers of the shared controls.
    void OnActiveButtonMouseMove(int i);
    void OnBackdropMouseMove();
    void OnHelpLabelMouseMove();
    void OnHelpTimer();
    void OnBulbTimer(bool lit);
    virtual void OnActiveButtonClick(int i) = 0;

    // Where screens differ: the main menu ends the mouse-move handler after lighting some
    // buttons; screens say whether a button without a bulb stops the bulb timer.
    virtual bool EndsAfterLighting(int /*i*/) const { return false; }
    virtual bool StopsBulbForButtonWithoutBulb() const { return true; }

    // Screens without lamps (the lobby, the briefing) answer the pointer their own way: a button
    // lights under it only while ButtonLights(i) holds, a dark one is quiet, and moving off the
    // buttons puts out what is lit and every help line.
    void OnLamplessButtonMouseMove(int i);
    void OnLamplessQuietMouseMove();
    virtual bool ButtonLights(int i) const { return buttonAvailable_[i]; }
    // A button whose picture belongs to something else (the lobby's blinking lock) is not lit by
    // the pointer, only sounds, once per visit; while that something runs, putting out the buttons
    // leaves its picture alone.
    virtual bool LitByPointer(int /*i*/) const { return true; }
    virtual bool PictureHeldElsewhere(int /*i*/) const { return false; }
    // Puts out every button the pointer lit.
    void PutOutButtons();
    void HideAllHelpLines();

    // One more help line, hidden until its time comes, after those of the buttons.
    void AddHelpLabel(const Rect& rect, Align align);

    // Screen operations.
    void ClearButtons();
    void ClearOtherButtons(int i);
    void ClearBulbs();
    void HideHelp();
    void StopBulbs();
    // Process pending events, hide the help line, put out the lamps, stop both timers and play the
    // click to its end: what every button click starts with.
    void ClickPart();
    void PlaySound(std::string_view name, PlayMode mode) { ui_.sounds.Play(name, mode); }

    UiContext& ui_;
    const MenuScreenLayout& layout_;
    Picture backdrop_;
    std::vector<std::unique_ptr<Picture>> activeButton_;
    std::vector<std::unique_ptr<Picture>> activeBulb_;
    std::vector<Image> buttonHighLight_;
    std::vector<Image> bulbHighLight_;
    bool artLoaded_ = false;
    std::vector<bool> litLoaded_;
    std::vector<std::unique_ptr<HelpLine>> helpLabel_;
    std::vector<bool> buttonAvailable_;
    Timer helpTimer_;
    LampBlinker bulbTimer_;
    std::int16_t currentIcon_ = -1;
    static constexpr std::int16_t kNoHelp = -1;
    std::int16_t currentHelp_ = kNoHelp;
    // The once-per-visit sound of a button the pointer does not light.
    bool pointerSounded_ = false;
};

}  // namespace altavex
