// The game database of a multiplayer mission: which aircraft may be flown, the welcome lines of
// the lobby's chat, and the game options the host sets for everybody.
//
// The file is a stream of fields (base/field_reader.h) in Windows-1252:
//   AIRCRAFTLIST, n, n, ..., END        the aircraft allowed (0 to 11; above 11 ignored)
//   ENGLISHWELCOME, "line", ..., END    welcome lines, read for the installation's language;
//   FRENCHWELCOME ... END                 the sections come in this order
//   GERMANWELCOME ... END
//   ; a comment (one field)
//   CUSTOM|RESERVED, NAME, "Description", INT|FLAGCOMBO|BOOL     an option, then its lines:
//     CYCLE                             the next whole line holds its values
//     DEFAULT, n                        kept, not used
//     FREEZE                            not to be changed once the session is locked
//     END
// Keywords of the sections are case-sensitive; those of the options are not. A load updates the
// tables in place: option values chosen earlier stay with the entry at the same position.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/parse_error.h"
#include "net/lobby_messages.h"

namespace altavex {

struct OptionDef {
    std::int16_t kind = 0;     // 0 RESERVED, 1 CUSTOM
    std::string name;          // keyword of the option string; "TEAMS" and "PLAYERS" are special
    std::string description;   // shown in the option list
    std::string type;          // "0" INT, "1" FLAGCOMBO (a nation set), "2" BOOL
    std::int16_t current = 0;  // index into choices
    std::int16_t defaultValue = 0;
    std::vector<std::string> choices;
    bool frozen = false;

    // The text of the current value; empty when current is not an index of choices.
    const std::string& CurrentText() const;
};

struct GameDatabase {
    AircraftFlags aircraftAllowed = AllAircraft();
    std::vector<std::string> welcomeLines;
    std::vector<OptionDef> optionTable;

    static AircraftFlags AllAircraft();
};

inline constexpr std::size_t kMaxGameDatabaseBytes = 256 * 1024;
inline constexpr std::size_t kWelcomeLineLength = 64;

// The format's name in messages: error->Message(kGameDatabaseFormat) gives
// "Invalid game database: line 12: option TIME has no END".
inline constexpr std::string_view kGameDatabaseFormat = "game database";

// Nothing when the whole text was read; else the line the load refused (counted in lines of the
// text, 1-based; a section or option that runs to the end without its END is refused at the line
// it opened on, a quoted text without its closing quote at the line of its opening quote) and
// why. What was read before the fault stays. `language` is the
// installation's (0 or 1 English, 2 French, 3 German); `emptyWelcome` is the first line of a
// welcome section that holds no lines.
std::optional<ParseError> LoadGameDatabase(GameDatabase& database, std::string_view cp1252Text, int language,
                                           std::string_view emptyWelcome);

// What loading a game database file came to.
struct GameDatabaseLoad {
    enum class Outcome {
        Loaded,      // the whole file was read
        Missing,     // nothing at that path; the tables are untouched
        Unreadable,  // a folder, FIFO or device, larger than kMaxGameDatabaseBytes, or a failed read; untouched
        Damaged,     // refused at error->line; what was read before the fault stays
    };
    Outcome outcome = Outcome::Loaded;
    // With Damaged the refused line and why; with Missing and Unreadable line 0 and what kept the
    // file from being read. Empty with Loaded.
    std::optional<ParseError> error;

    bool loaded() const { return outcome == Outcome::Loaded; }
};

// LoadGameDatabase from a file: only a regular file of at most kMaxGameDatabaseBytes is read,
// without blocking on a FIFO or a device.
GameDatabaseLoad LoadGameDatabaseFile(GameDatabase& database, const std::filesystem::path& file, int language,
                                      std::string_view emptyWelcome);

// Nations 0 UK, 1 US, 2 GE, 3 IT with bit values 1, 2, 4, 8; a set's code lists its members'
// codes in that order ("UKGE"). Masks outside 0 to 15 give "", unknown codes 0.
inline constexpr int kNationCount = 4;
std::string NationMaskToCode(int mask);
std::int16_t NationCodeToMask(std::string_view code);
// True when the nation's code occurs in the current value of the first option named TEAMS.
bool NationAllowed(const GameDatabase& database, int nation);
// The nation itself when allowed, else the next allowed one after it (3 wraps to 0); the nation
// itself when none is.
int NextAllowedNation(const GameDatabase& database, int nation);
// The number the current value of the first option named PLAYERS starts with; 0 without one.
std::int16_t MaxPlayersOption(const GameDatabase& database);
// "NAME value," for every option in order.
std::string BuildOptionString(const GameDatabase& database);

}  // namespace altavex
