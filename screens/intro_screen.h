// The intro: at a normal start the logo movie and the intro movie play over the whole screen,
// then the title picture of the installed edition and one or two demo pictures follow, each
// staying a while (7 s for the title, 30 s for a demo picture) or until the player clicks it.
#pragma once

#include "platform/event_loop.h"
#include "platform/widget.h"
#include "screens/screen_context.h"

#include <cstdint>

namespace altavex {

class IntroScreen final : public Widget {
public:
    explicit IntroScreen(ScreenContext& context);

    // Plays the sequence and returns when it has run out or was clicked through. With
    // `skipLogo` the movies and the click after them are left out; with `preventSkip` clicks on
    // the pictures do nothing.
    void PlayLogo(bool preventSkip, bool skipLogo);

    // For tests: the stage reached and the picture on show.
    std::int16_t IntroStage() const { return introStage_; }
    const Image& SplashPicture() const { return splash_.GetPicture(); }
    bool TimerRunning() const { return timer_.Running(); }
    std::uint32_t TimerInterval() const { return timer_.Interval(); }

private:
    void Load();
    void PlayMovie(const std::string& name);
    void OnSplashMouseUp();
    void OnTimer();
    // Shows the next picture of the sequence, or ends it.
    void PictureStep();
    // Loads a demo picture into the splash; false when its file cannot be read.
    bool ShowDemoPicture(const char* name);
    void LanguageMessage();
    // Title picture `store` of kTitlePictures.
    Image TitlePicture(std::size_t store);

    ScreenContext& context_;
    bool loaded_ = false;
    Picture splash_;
    Timer timer_;
    std::int16_t introStage_ = 0;
    bool introDone_ = false;
    bool preventSkip_ = false;
};

}  // namespace altavex
