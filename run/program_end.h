// Ending the program from deep inside a handler (the exit routine, a game launch, a fatal
// problem): the call unwinds to the entry point, which closes the window and every open file on
// the way out and returns the status.
#pragma once

namespace altavex {

struct ProgramEnd {
    int status = 0;
};

[[noreturn]] inline void EndProgram(int status = 0) {
    throw ProgramEnd{status};
}

}  // namespace altavex
