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

// A refused text names one of its own lines (LF, CR LF and a lone CR each end one) and a reason.
void CheckRefusal(const std::optional<ParseError>& error, std::string_view text) {
    if (!error) return;
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    Require(error->line >= 1 && error->line <= lines, "a refusal names a line of the text");
    Require(!error->reason.empty(), "a refusal says why");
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
    const std::optional<ParseError> error = LoadGameDatabase(database, first, language, "No welcome");
    CheckRefusal(error, first);
    CheckTables(database, !error, input);
    if (loadTwice) {
        const std::optional<ParseError> again = LoadGameDatabase(database, second, language, "No welcome");
        CheckRefusal(again, second);
        CheckTables(database, !error && !again, input);
    }

    for (int mask = -1; mask <= 16; ++mask) {
        const std::string code = NationMaskToCode(mask);
        if (mask >= 1 && mask <= 15) Require(NationCodeToMask(code) == mask, "a nation set's code reads back");
    }
    NationCodeToMask(input.ConsumeRandomLengthString(12));
    return 0;
}
