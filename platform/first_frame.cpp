/*
 * Prints once per process, only when ALTAVEX_REPORT_FIRST_FRAME is set, the real-time clock in
 * milliseconds after drawing any pending redraw.
 */
#include "platform/first_frame.h"

#include "platform/gui.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace altavex {

void ReportFirstFrame(Gui& gui) {
    static bool reported = false;
    if (reported || !std::getenv("ALTAVEX_REPORT_FIRST_FRAME")) return;
    reported = true;
    // Draws what is pending before reading the clock, so the printed time comes after the picture.
    gui.RedrawIfDirty();
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    std::fprintf(stderr, "first frame at %lld\n", static_cast<long long>(now.count()));
}

}  // namespace altavex
