// For scripts/bench: leaves the return record the game writes after a flight (in the file that
// ALTAVEX_RETURN_RECORD names), so that a start with "fromgame" can be timed without flying.
#include "support/korsupport.h"
#include "support/records/front_end_return_record.h"

#include <cstdio>

int main() {
    altavex::FrontEndReturnRecord record;
    record.soundVolume = 7;
    record.musicVolume = 5;
    record.cloudDetail = 2;
    // The mode the default installation's front end hands the game, back unchanged: a mode changed
    // in the game would have the front end rewrite its settings on the way to the main menu.
    record.screenMode = 1;
    const auto bytes = altavex::EncodeFrontEndReturnRecord(record);
    if (const int result = SetFrontEndParams(bytes.data()); result != 0) {
        std::fprintf(stderr, "return_record: the record could not be written (%d)\n", result);
        return 1;
    }
    return 0;
}
