// The platform objects a program of this project runs its window on, made and ended in the right
// order: the clock, SDL's input, the event loop, the fonts, the Gui and the real window, which
// shows what the Gui draws. SDL's video must be up before one is made.
#pragma once

#include "base/clock.h"
#include "platform/display.h"
#include "platform/event_loop.h"
#include "platform/event_source.h"
#include "platform/fonts.h"
#include "platform/gui.h"

#include <string>

namespace altavex {

struct WindowedProgram {
    explicit WindowedProgram(const std::string& caption) : display(caption) { gui.AttachDisplay(&display); }

    SystemClock clock;
    SdlEventSource source{clock};
    EventLoop loop{clock, source};
    FontLibrary fonts;
    Gui gui{loop, fonts};
    Display display;
};

}  // namespace altavex
