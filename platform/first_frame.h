// For scripts/bench: with ALTAVEX_REPORT_FIRST_FRAME set, the program says on standard error when
// its first real picture was on screen (milliseconds of the real-time clock), so that start-up
// can be compared with a bare program. The first caller in the process draws what is pending and
// reports; later calls do nothing.
#pragma once

namespace altavex {

class Gui;

void ReportFirstFrame(Gui& gui);

}  // namespace altavex
