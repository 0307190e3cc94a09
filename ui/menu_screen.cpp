/*
 * Builds and drives the part of a menu screen that all screens share. The constructor makes a
 * full-canvas backdrop, then one button picture, one lamp picture and one help line per layout
 * entry, all sharing index i, and routes their mouse moves to the handlers here. A button's lit
 * pictures are read once, on first lighting or at once with ArtLoading::Now. Entering a button
 * lights it, starts its lamp blinking and arms the help timer; the backdrop and help lines put
 * these out again. currentIcon_ and currentHelp_ hold the button in use, and -1 when there is
 * none.
 */
#include "ui/menu_screen.h"

#include "ui/background_window.h"

#include <string>

namespace altavex {

namespace {

// The help timer fires once: OnHelpTimer stops it after showing the line.
constexpr std::uint32_t kHelpDelayMs = 500;

// True when the rectangle reaches onto the 640 x 480 canvas; a button at x = 700 fails, so no lit
// picture is read for it and its entry stays null.
bool OnCanvas(const Rect& r) {
    return r.x < 640 && r.y < 480 && r.x + r.w > 0 && r.y + r.h > 0;
}

// ArtName("main", "_lit", 2) gives res\main_lit2.jpg.
std::string ArtName(const char* stem, const char* kind, int i) {
    return std::string("res\\") + stem + kind + std::to_string(i) + ".jpg";
}

}  // namespace

MenuScreen::MenuScreen(UiContext& ui, const MenuScreenLayout& layout, ArtLoading art)
    : Widget(nullptr, {0, 0, 640, 480}),
      ui_(ui),
      layout_(layout),
      backdrop_(this, {0, 0, 640, 480}),
      helpTimer_(ui.loop(), kHelpDelayMs, [this] { OnHelpTimer(); }),
      bulbTimer_(ui.loop(), [this](bool lit) { OnBulbTimer(lit); }) {
    // Hidden until ShowOnTop shows it.
    SetVisible(false);
    backdrop_.onMouseMove = [this](const MouseArgs&) { OnBackdropMouseMove(); };

    // Every button starts unavailable, so none lights until the screen marks it available.
    const int count = static_cast<int>(layout.buttons.size());
    buttonAvailable_.assign(count, false);
    for (int i = 0; i < count; ++i) {
        const MenuButtonLayout& b = layout.buttons[i];
        auto button = std::make_unique<Picture>(this, b.button);
        button->onMouseMove = [this, i](const MouseArgs&) { OnActiveButtonMouseMove(i); };
        button->onClick = [this, i] { OnActiveButtonClick(i); };
        activeButton_.push_back(std::move(button));
        buttonHighLight_.push_back(nullptr);

        // A button without a lamp still gets a hidden, empty picture, so that activeBulb_ and
        // bulbHighLight_ line up with the buttons by index.
        auto bulb = std::make_unique<Picture>(this, b.bulb.value_or(Rect{}));
        bulb->SetVisible(b.bulb.has_value());
        // A lamp is part of the backdrop as far as the mouse is concerned.
        bulb->onMouseMove = [this](const MouseArgs&) { OnBackdropMouseMove(); };
        activeBulb_.push_back(std::move(bulb));
        bulbHighLight_.push_back(nullptr);
    }
    // The buttons' help lines come first, so helpLabel_[i] belongs to button i; lines added later
    // by AddHelpLabel follow them.
    for (const MenuButtonLayout& b : layout.buttons) AddHelpLabel(b.help, b.helpAlign);
    litLoaded_.assign(count, false);
    if (art == ArtLoading::Now) {
        LoadArt();
        for (int i = 0; i < count; ++i) LoadLitPictures(i);
    }
}

void MenuScreen::LoadArt() {
    // Set before the read, so a second call never reads the backdrop again.
    if (artLoaded_) return;
    artLoaded_ = true;
    backdrop_.SetPicture(ui_.images.Get(std::string("res\\") + layout_.artStem + ".jpg"));
}

void MenuScreen::LoadLitPictures(int i) {
    if (litLoaded_[i]) return;
    litLoaded_[i] = true;
    const MenuButtonLayout& b = layout_.buttons[i];
    // The lamp's lit picture is read only when the button also has a lit picture.
    if (b.litPicture && OnCanvas(b.button)) buttonHighLight_[i] = ui_.images.Get(ArtName(layout_.artStem, "_lit", i));
    if (b.bulb && b.litPicture && OnCanvas(*b.bulb))
        bulbHighLight_[i] = ui_.images.Get(ArtName(layout_.artStem, "_bulb", i));
}

MenuScreen::~MenuScreen() = default;

void MenuScreen::AddHelpLabel(const Rect& rect, Align align) {
    auto help = std::make_unique<HelpLine>(this, rect, align, layout_.helpPlates);
    help->SetWordWrap(true);
    help->SetVisible(false);
    help->onMouseMove = [this](const MouseArgs&) { OnHelpLabelMouseMove(); };
    helpLabel_.push_back(std::move(help));
}

bool MenuScreen::ButtonLit(int i) const {
    // A cleared button has no picture, so it counts as dark.
    return activeButton_[i]->GetPicture() != nullptr && activeButton_[i]->Shows(buttonHighLight_[i]);
}

bool MenuScreen::BulbLit(int i) const {
    return activeBulb_[i]->GetPicture() != nullptr && activeBulb_[i]->Shows(bulbHighLight_[i]);
}

bool MenuScreen::HelpShown(int i) const {
    return helpLabel_[i]->Visible();
}

void MenuScreen::PrepareAndAttach() {
    ui_.backgrounds.Attach(*this);
}

void MenuScreen::LoadMenuScreen() {
    currentIcon_ = -1;
    // No help line is in use yet. (Starting at line 0 would keep the first button's help from
    // ever showing until another button had been entered.)
    currentHelp_ = kNoHelp;
    // The buttons' help lines; a screen with further help lines (for its own controls) sets those.
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
        // helpText is a text number looked up in the text table.
        helpLabel_[i]->SetText(ui_.texts[layout_.buttons[i].helpText]);
    }
    ClearButtons();
    ClearBulbs();
}

void MenuScreen::ShowScreenCommon(PlayMode newPageSound, Widget* focus) {
    ShowOnTop(focus);
    PlaySound("\\res\\newpage.wav", newPageSound);
}

void MenuScreen::ShowOnTop(Widget* focus) {
    ui_.log(std::string("Screen: ") + layout_.artStem);
    Show();
    ui_.gui.SetFocus(focus);
    BringToFront();
    ui_.loop().ProcessPendingEvents();
}

void MenuScreen::ClearButtons() {
    for (auto& button : activeButton_) button->Clear();
}

void MenuScreen::ClearOtherButtons(int i) {
    for (std::size_t k = 0; k < activeButton_.size(); ++k) {
        if (static_cast<int>(k) != i) activeButton_[k]->Clear();
    }
}

void MenuScreen::ClearBulbs() {
    for (auto& bulb : activeBulb_) bulb->Clear();
}

void MenuScreen::StopBulbs() {
    // A lamp caught in its lit phase would otherwise stay lit until the next lit button.
    bulbTimer_.Stop();
    ClearBulbs();
}

void MenuScreen::HideHelp() {
    // The kNoHelp check keeps the index -1 from being used.
    if (currentHelp_ != kNoHelp && helpLabel_[currentHelp_]->Visible()) helpLabel_[currentHelp_]->Hide();
}

void MenuScreen::ClickPart() {
    ui_.loop().ProcessPendingEvents();
    HideHelp();
    ClearBulbs();
    bulbTimer_.Stop();
    helpTimer_.Stop();
    // Sync: the click plays to its end before the button's action goes on.
    PlaySound("\\res\\click1.wav", PlayMode::Sync);
}

void MenuScreen::OnActiveButtonMouseMove(int i) {
    LoadLitPictures(i);
    ClearOtherButtons(i);
    // An unavailable button stays dark, yet still becomes current below; its help timer runs, but
    // OnHelpTimer then shows nothing.
    if (buttonAvailable_[i]) activeButton_[i]->SetPicture(buttonHighLight_[i]);
    // Returning here leaves currentIcon_, the lamp and the help timer as they were.
    if (EndsAfterLighting(i)) return;
    // The sound and the lamp are set up only when the pointer arrives at a new button, not on each
    // move within it.
    if (currentIcon_ != i) {
        if (buttonAvailable_[i]) PlaySound("\\res\\highlight.wav", PlayMode::Async);
        currentIcon_ = static_cast<std::int16_t>(i);
        if (layout_.buttons[i].bulb) {
            if (buttonAvailable_[i]) {
                // Started without a phase, the lamp resumes the phase it had when it was stopped.
                bulbTimer_.Start();
            } else {
                StopBulbs();
            }
        } else if (StopsBulbForButtonWithoutBulb()) {
            StopBulbs();
        }
    }
    // Tracked apart from currentIcon_, so the help timer is re-armed only on a new help line.
    if (currentHelp_ != i) {
        HideHelp();
        currentHelp_ = static_cast<std::int16_t>(i);
        helpTimer_.Start();
    }
}

void MenuScreen::OnBackdropMouseMove() {
    ClearButtons();
    currentIcon_ = -1;
    if (bulbTimer_.Running()) {
        bulbTimer_.Stop();
        ClearBulbs();
    }
    HideHelp();
    if (helpTimer_.Running()) helpTimer_.Stop();
}

void MenuScreen::OnLamplessButtonMouseMove(int i) {
    if (currentHelp_ != i) {
        PutOutButtons();
        HideHelp();
    }
    if (!ButtonLights(i)) {
        // A button that cannot act now stays dark and silent, with no help line to come.
        PutOutButtons();
        HideAllHelpLines();
        helpTimer_.Stop();
        return;
    }
    // Such a button only sounds, and only once until PutOutButtons clears pointerSounded_.
    if (!LitByPointer(i)) {
        if (!pointerSounded_) PlaySound("\\res\\highlight.wav", PlayMode::Async);
        pointerSounded_ = true;
    } else if (!activeButton_[i]->Shows(buttonHighLight_[i])) {
        PlaySound("\\res\\highlight.wav", PlayMode::Async);
        PutOutButtons();
        activeButton_[i]->SetPicture(buttonHighLight_[i]);
    }
    currentHelp_ = static_cast<std::int16_t>(i);
    helpTimer_.Start();
}

void MenuScreen::OnLamplessQuietMouseMove() {
    PutOutButtons();
    helpTimer_.Stop();
    HideAllHelpLines();
}

void MenuScreen::PutOutButtons() {
    for (int i = 0; i < ButtonCount(); ++i) {
        // A picture that belongs to something else is left alone.
        if (PictureHeldElsewhere(i)) continue;
        if (activeButton_[i]->GetPicture() != nullptr) activeButton_[i]->Clear();
    }
    pointerSounded_ = false;
}

void MenuScreen::HideAllHelpLines() {
    for (auto& help : helpLabel_) help->Hide();
}

void MenuScreen::OnHelpLabelMouseMove() {
    HideHelp();
    if (helpTimer_.Running()) helpTimer_.Stop();
}

void MenuScreen::OnHelpTimer() {
    // Unavailable buttons never show their help.
    if (currentHelp_ != kNoHelp && buttonAvailable_[currentHelp_]) helpLabel_[currentHelp_]->Show();
    helpTimer_.Stop();
}

void MenuScreen::OnBulbTimer(bool lit) {
    ClearBulbs();
    // currentIcon_ is -1 when the pointer is off the buttons; then, as on an unlit tick, every
    // lamp stays dark.
    if (lit && currentIcon_ >= 0 && currentIcon_ < static_cast<int>(activeBulb_.size())) {
        activeBulb_[currentIcon_]->SetPicture(bulbHighLight_[currentIcon_]);
    }
}

}  // namespace altavex
