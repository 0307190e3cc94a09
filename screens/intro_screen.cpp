#include "screens/intro_screen.h"

#include "movies/video_player.h"
#include "run/text_table.h"
#include "base/file_io.h"
#include "base/file_names.h"
#include "screens/intro_layout.h"
#include "ui/background_window.h"

namespace altavex {

namespace {

constexpr std::uint32_t kTitleMs = 7000;
constexpr std::uint32_t kDemoMs = 30000;

}  // namespace

IntroScreen::IntroScreen(ScreenContext& context)
    : Widget(nullptr, {0, 0, 640, 480}),
      context_(context),
      splash_(this, {0, 0, 640, 480}),
      timer_(context.ui.loop(), kTitleMs, [this] { OnTimer(); }) {
    SetVisible(false);
    splash_.SetVisible(false);
    splash_.SetEnabled(false);
    splash_.onMouseUp = [this](const MouseArgs&) { OnSplashMouseUp(); };
    // The pictures hold the keyboard while they show and do nothing with it: Escape during the
    // title or a demo picture does not reach the background window's quit question.
    splash_.onKeyDown = [](std::int32_t) { return true; };
}

void IntroScreen::Load() {
    if (loaded_) return;
    loaded_ = true;
    context_.ui.backgrounds.Attach(*this);
}

void IntroScreen::LanguageMessage() {
    // The plain box with its OK button: there is no language to take a text of the table from.
    context_.systemMessage(kUnknownLanguageText);
}

void IntroScreen::PlayMovie(const std::string& name) {
    VideoPlayer& player = context_.screens.videoPlayer();
    player.OpenMovie(*this, name, 0, 0, 640, 480);
    player.PlayUntilDone();
    player.CloseMovie();
}

void IntroScreen::PlayLogo(bool preventSkip, bool skipLogo) {
    Load();
    preventSkip_ = preventSkip;
    Show();
    BringToFront();
    introStage_ = 0;
    timer_.Stop();

    if (!skipLogo) {
        // The logo is not looked for first: a missing one is reported by the player.
        context_.run.Log("Intro: logo movie");
        PlayMovie(context_.run.paths.dataDir + "\\movies\\logo.mpg");
        const std::string intro = context_.run.paths.dataDir + "\\movies\\intro.mpg";
        if (FileExists(intro)) {
            context_.run.Log("Intro: intro movie");
            PlayMovie(intro);
        }
        context_.ui.sounds.Play("\\res\\click1.wav", PlayMode::Sync);
    }

    splash_.SetEnabled(true);
    splash_.Show();
    splash_.BringToFront();
    context_.ui.gui.SetFocus(&splash_);
    const std::int32_t language = context_.support.LanguageCode();
    switch (language) {
        case 0:
        case 2:
            splash_.SetPicture(TitlePicture(0));
            break;
        case 1:
            splash_.SetPicture(TitlePicture(2));
            break;
        case 3:
            splash_.SetPicture(TitlePicture(1));
            break;
        default:
            LanguageMessage();
            break;
    }

    context_.run.Log("Intro: title picture");
    timer_.SetInterval(kTitleMs);
    timer_.Start();
    introDone_ = false;
    context_.ui.loop().RunUntil([this] { return introDone_; });

    context_.ui.sounds.Play("\\res\\click1.wav", PlayMode::Sync);
    timer_.Stop();
    Hide();
    context_.run.Log("Intro: over");
}

Image IntroScreen::TitlePicture(std::size_t store) {
    // Only the edition's picture is read, and only once the movies are over: the logo's first
    // picture does not wait for it.
    return context_.ui.images.Get(kTitlePictures[store]);
}

void IntroScreen::OnSplashMouseUp() {
    if (!preventSkip_) PictureStep();
}

void IntroScreen::OnTimer() {
    PictureStep();
}

bool IntroScreen::ShowDemoPicture(const char* name) {
    Image picture = ImageLibrary::LoadFile(NativePath(context_.run.paths.frontEndDir + name));
    if (!picture) return false;
    splash_.SetPicture(std::move(picture));
    context_.run.Log(std::string("Intro: demo picture ") + name);
    return true;
}

void IntroScreen::PictureStep() {
    const std::int32_t language = context_.support.LanguageCode();
    // A demo picture that cannot be read is passed over: the sequence goes on to the next stage.
    bool passOver = false;
    if (introStage_ == 0) {
        introStage_ = 1;
        timer_.SetInterval(kDemoMs);
        const char* first = language == 0   ? kDemoBritish
                            : language == 1 ? kDemoAmerican
                            : language == 2 ? kDemoFrench1
                            : language == 3 ? kDemoGerman
                                            : nullptr;
        if (!first) {
            LanguageMessage();
        } else if (!ShowDemoPicture(first)) {
            passOver = true;
        }
        if (!passOver) context_.ui.sounds.Play("\\res\\click1.wav", PlayMode::Sync);
    } else if (introStage_ == 1) {
        if (language == 2) {
            if (ShowDemoPicture(kDemoFrench2)) {
                context_.ui.sounds.Play("\\res\\click1.wav", PlayMode::Sync);
            } else {
                passOver = true;
            }
        } else {
            timer_.Stop();
            introDone_ = true;
        }
        introStage_ = 2;
    } else {
        introDone_ = true;
    }
    timer_.Stop();
    timer_.Start();
    if (passOver) PictureStep();
}

}  // namespace altavex
