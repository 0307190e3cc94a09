// Game databases (net/game_database.h): any text loads or fails without harm, twice over into
// the same tables as a host that changes missions does, and everything the lobby asks of the
// tables afterwards (option values, nations, the player count, the option string) stays in range
// whatever value an option was cycled to.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_check.h"
#include "net/game_database.h"

namespace altavex {
namespace {

using fuzz::Require;

// `loaded`: the last load read its whole text (a failed one leaves the option it stopped in half
// made, as the lobby's tables always were).
void CheckTables(GameDatabase& database, bool loaded, FuzzedDataProvider& input) {
    for (const std::string& line : database.welcomeLines)
        Require(line.size() <= 3 * kWelcomeLineLength, "welcome lines are cut to their length");
    for (OptionDef& option : database.optionTable) {
        Require(!loaded || option.type == "0" || option.type == "1" || option.type == "2", "an option's type is known");
        option.current = input.ConsumeIntegral<std::int16_t>();
        const std::string& text = option.CurrentText();
        Require(
            text.empty() || (option.current >= 0 && static_cast<std::size_t>(option.current) < option.choices.size()),
            "a current value outside the choices shows nothing");
    }
    for (int nation = 0; nation < kNationCount; ++nation) {
        const int next = NextAllowedNation(database, nation);
        Require(next >= 0 && next < kNationCount, "the next allowed nation is a nation");
        Require(next == nation || NationAllowed(database, next), "the next allowed nation is allowed");
    }
    MaxPlayersOption(database);
    BuildOptionString(database);
}

}  // namespace
}  // namespace altavex

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace altavex;
    using fuzz::Require;
    FuzzedDataProvider input(data, size);
    const int language = input.ConsumeIntegralInRange(0, 3);
    const bool loadTwice = input.ConsumeBool();
    const std::string first = input.ConsumeRandomLengthString(size);
    const std::string second = input.ConsumeRandomLengthString(size);

    GameDatabase database;
    const std::int16_t result = LoadGameDatabase(database, first, language, "No welcome");
    Require(result == 0 || result == -1, "a load gives 0 or -1");
    CheckTables(database, result == 0, input);
    if (loadTwice) {
        const std::int16_t again = LoadGameDatabase(database, second, language, "No welcome");
        CheckTables(database, result == 0 && again == 0, input);
    }

    for (int mask = -1; mask <= 16; ++mask) {
        const std::string code = NationMaskToCode(mask);
        if (mask >= 1 && mask <= 15) Require(NationCodeToMask(code) == mask, "a nation set's code reads back");
    }
    NationCodeToMask(input.ConsumeRandomLengthString(12));
    return 0;
}
