// What ui/ and dialogs/ receive from the application: the few services they use, never the
// application itself.
#pragma once

#include "run/text_table.h"
#include "base/file_names.h"
#include "platform/event_loop.h"
#include "platform/gui.h"
#include "platform/image.h"
#include "platform/sound.h"

#include <functional>
#include <string>
#include <string_view>

namespace altavex {

class BackgroundWindows;

// The menu sounds, named as the screens name them ("\res\click1.wav"), played from FrontEndDir.
// Nothing plays before the installation is known.
class MenuSounds {
public:
    MenuSounds(SoundPlayer& player, const std::string& frontEndDir) : player_(player), frontEndDir_(frontEndDir) {}
    void Play(std::string_view name, PlayMode mode) {
        if (frontEndDir_.empty()) return;
        player_.Play(NativePath(frontEndDir_ + std::string(name)), mode);
    }

private:
    SoundPlayer& player_;
    const std::string& frontEndDir_;
};

struct UiContext {
    Gui& gui;
    ImageLibrary& images;
    MenuSounds& sounds;
    BackgroundWindows& backgrounds;
    const TextTable& texts;
    // Writes a line to the front end's log when logging is on: which screen and dialog the player
    // is in, for whoever reads the log after a problem (and for the end-to-end tests, which wait
    // on it).
    std::function<void(std::string_view line)> log;

    EventLoop& loop() const { return gui.loop(); }
};

}  // namespace altavex
