/*
 * Loads a Windows-1252 text database into a GameDatabase and answers questions about the loaded
 * options. Fields splits the text into fields, trims unquoted ones and remembers the line each
 * started on. Loader walks those fields, takes the aircraft list and the welcome text for the
 * chosen language, and turns every other non-comment field into an option definition. The load
 * stops at the first problem, which is kept as a ParseError with its line. The file loader maps
 * read failures and parse failures to outcomes, and the free functions read the TEAMS and PLAYERS
 * options and the whole option table.
 */
#include "net/game_database.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/bounded_read.h"
#include "base/field_reader.h"
#include "base/letter_case.h"
#include "base/number_text.h"
#include "base/text_encoding.h"

namespace altavex {
namespace {

// Indexed by bit position in a nation mask, so mask 5 (bits 0 and 2) reads "UKGE".
constexpr std::array<std::string_view, kNationCount> kNationCodes = {"UK", "US", "GE", "IT"};

// Clamping before the cast saturates out-of-range values instead of wrapping, so 40000 becomes
// 32767.
std::int16_t ToInt16(double value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}

// A field with the blanks after an unquoted one dropped, and the line it started on.
class Fields {
public:
    explicit Fields(std::string_view text) : reader_(text) {}
    std::optional<std::string_view> Next() {
        // The line is taken before reading, so line() names where the field starts, not where the
        // reader stopped.
        line_ = reader_.line();
        auto field = reader_.Next();
        // Only unquoted fields lose their trailing blanks and tabs; a quoted field keeps them.
        if (field && !reader_.lastQuoted())
            while (!field->empty() && (field->back() == ' ' || field->back() == '\t')) field->remove_suffix(1);
        return field;
    }
    std::optional<std::string_view> NextLine() {
        line_ = reader_.line();
        return reader_.NextLine();
    }
    // The line the field or line given last started on, 1-based.
    int line() const { return line_; }
    bool failed() const { return reader_.failed(); }
    int failedLine() const { return reader_.failedLine(); }

private:
    FieldReader reader_;
    int line_ = 1;
};

// A field as a reason quotes it: cut short, since it may be most of the file.
std::string Quoted(std::string_view field) {
    constexpr std::size_t kShown = 40;
    // The cut is made on the single-byte text before conversion, so 40 means 40 source characters.
    return "\"" + Cp1252ToUtf8(field.substr(0, kShown)) + (field.size() > kShown ? "...\"" : "\"");
}

class Loader {
public:
    Loader(GameDatabase& database, std::string_view text, int language, std::string_view emptyWelcome)
        : database_(database), reader_(text), language_(language), emptyWelcome_(emptyWelcome) {}

    // Nothing when the whole text was read, else why the load stopped.
    std::optional<ParseError> Load() {
        if (Read()) return std::nullopt;
        return error_;
    }

private:
    bool Read() {
        std::optional<std::string_view> field = reader_.Next();
        while (field) {
            std::string_view t = *field;
            // Each section's keyword is tested once per pass, in file order; after a section the
            // next field takes its place (the end of the file ends the load).
            if (t == "AIRCRAFTLIST") {
                if (!ReadAircraftList()) return false;
                // Testing the next field against the following keywords lets sections that come in
                // this order follow one another within one pass.
                t = NextOrEmpty();
            }
            if (t == "ENGLISHWELCOME") {
                if (!ReadWelcome(t, language_ == 0 || language_ == 1)) return false;
                t = NextOrEmpty();
            }
            if (t == "FRENCHWELCOME") {
                if (!ReadWelcome(t, language_ == 2)) return false;
                t = NextOrEmpty();
            }
            if (t == "GERMANWELCOME") {
                if (!ReadWelcome(t, language_ == 3)) return false;
                t = NextOrEmpty();
            }
            // Empty fields and fields starting with ';' are passed over as comments; anything else
            // must open an option.
            if (!t.empty() && t.front() != ';' && !ReadOption(t)) return false;
            // Fail replaces the zero line and empty reason with the reader's own failed line when
            // the reader has failed.
            if (reader_.failed()) return Fail(0, {});
            field = reader_.Next();
        }
        // Running out of fields is success unless the reader stopped on an unclosed quote.
        return !reader_.failed() || Fail(0, {});
    }

    // The end of input becomes an empty field, which matches no keyword and is skipped as a
    // comment, so the loop's next Next ends it.
    std::string_view NextOrEmpty() { return reader_.Next().value_or(std::string_view()); }

    // Records why the load stops and gives false. A quoted text left open is the fault whatever
    // was expected after it, since it swallowed the rest of the file.
    bool Fail(int line, std::string reason) {
        error_ = reader_.failed() ? ParseError{reader_.failedLine(), "a quoted text has no closing quote"}
                                  : ParseError{line, std::move(reason)};
        return false;
    }

    bool ReadAircraftList() {
        const int start = reader_.line();
        // The list replaces the allowed set rather than adding to it; an empty list allows no
        // aircraft.
        database_.aircraftAllowed.fill(false);
        for (;;) {
            const auto field = reader_.Next();
            if (!field) return Fail(start, "AIRCRAFTLIST has no END");
            if (*field == "END") return true;
            const double n = RoundedLeadingNumber(*field);
            if (n < 0) return Fail(reader_.line(), "aircraft " + Quoted(*field) + " is negative");
            // Numbers at or past kAircraftCount are ignored without an error.
            if (n < kAircraftCount) database_.aircraftAllowed[static_cast<std::size_t>(n)] = true;
        }
    }

    bool ReadWelcome(std::string_view keyword, bool wanted) {
        const int start = reader_.line();
        const std::string section(keyword);
        // Lines are collected even for an unwanted language, so its END is still found and the
        // section is skipped whole.
        std::vector<std::string> lines;
        for (;;) {
            const auto field = reader_.Next();
            if (!field) return Fail(start, section + " has no END");
            if (*field == "END") break;
            lines.push_back(Cp1252ToUtf8(field->substr(0, kWelcomeLineLength)));
        }
        if (wanted)
            database_.welcomeLines = lines.empty() ? std::vector<std::string>{std::string(emptyWelcome_), ""} : lines;
        return true;
    }

    bool ReadOption(std::string_view kind) {
        const int start = reader_.line();
        const std::size_t i = definitions_++;
        auto& table = database_.optionTable;
        // The slot is made before any check, so an option that fails leaves a partly filled entry.
        // Each definition resizes the table to the count read so far.
        table.resize(i + 1);
        OptionDef& option = table[i];

        if (EqualsIgnoringCase(kind, "RESERVED"))
            option.kind = 0;
        else if (EqualsIgnoringCase(kind, "CUSTOM"))
            option.kind = 1;
        else
            return Fail(start, Quoted(kind) + " is not a section, an option (CUSTOM or RESERVED) or a comment");
        const auto name = reader_.Next();
        // Each field is read only if the previous one exists, so any missing part is reported at
        // the option's first line.
        const auto description = name ? reader_.Next() : std::nullopt;
        const auto type = description ? reader_.Next() : std::nullopt;
        if (!type) return Fail(start, "an option needs a name, a description and a type");
        option.name = Cp1252ToUtf8(*name);
        option.description = Cp1252ToUtf8(*description);
        // The type is stored as the text "0", "1" or "2".
        if (EqualsIgnoringCase(*type, "INT"))
            option.type = "0";
        else if (EqualsIgnoringCase(*type, "FLAGCOMBO"))
            option.type = "1";
        else if (EqualsIgnoringCase(*type, "BOOL"))
            option.type = "2";
        else
            return Fail(reader_.line(),
                        "option " + option.name + " has the type " + Quoted(*type) + ", not INT, FLAGCOMBO or BOOL");

        for (;;) {
            const auto line = reader_.Next();
            if (!line) return Fail(start, "option " + option.name + " has no END");
            const int at = reader_.line();
            if (EqualsIgnoringCase(*line, "END")) return true;
            if (EqualsIgnoringCase(*line, "CYCLE")) {
                // CYCLE takes the rest of the line as its values, not a single field.
                const auto values = reader_.NextLine();
                if (!values) return Fail(at, "CYCLE of option " + option.name + " has no line of values after it");
                ReadCycle(option, *values);
            } else if (EqualsIgnoringCase(*line, "DEFAULT")) {
                const auto value = reader_.Next();
                if (!value) return Fail(at, "DEFAULT of option " + option.name + " has no value");
                std::string_view number = *value;
                while (!number.empty() && (number.front() == ',' || number.front() == ' ')) number.remove_prefix(1);
                option.defaultValue = ToInt16(RoundedLeadingNumber(number));
            } else if (EqualsIgnoringCase(*line, "FREEZE")) {
                option.frozen = true;
            } else if (!line->empty()) {
                return Fail(at, Quoted(*line) + " in option " + option.name + " is not CYCLE, DEFAULT, FREEZE or END");
            }
        }
    }

    // Values are separated by blanks or commas; a line ending in one gains an empty last value.
    static void ReadCycle(OptionDef& option, std::string_view rest) {
        // An empty line leaves the option's earlier choices in place.
        if (rest.empty()) return;
        std::vector<std::string> choices;
        while (!rest.empty()) {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
            // Blanks and commas both separate values: "UK US,GE" gives UK, US and GE. For "a, b,"
            // the final comma leaves an empty rest, so end is 0 and an empty value is added.
            const std::size_t end = std::min(rest.find_first_of(" ,"), rest.size());
            choices.push_back(Cp1252ToUtf8(rest.substr(0, end)));
            rest.remove_prefix(end);
        }
        option.choices = std::move(choices);
    }

    GameDatabase& database_;
    Fields reader_;
    int language_;
    std::string_view emptyWelcome_;
    // Counts the options read in this load and gives the table slot for the next one.
    std::size_t definitions_ = 0;
    std::optional<ParseError> error_;
};

const OptionDef* FindOption(const GameDatabase& database, std::string_view name) {
    const auto& table = database.optionTable;
    // The first option whose name matches exactly, with case, wins.
    const auto found = std::find_if(table.begin(), table.end(), [&](const OptionDef& o) { return o.name == name; });
    return found != table.end() ? &*found : nullptr;
}

}  // namespace

const std::string& OptionDef::CurrentText() const {
    // A static empty string keeps the returned reference valid when current is negative or past
    // the last choice.
    static const std::string kNone;
    return current >= 0 && static_cast<std::size_t>(current) < choices.size()
               ? choices[static_cast<std::size_t>(current)]
               : kNone;
}

AircraftFlags GameDatabase::AllAircraft() {
    AircraftFlags all{};
    all.fill(true);
    return all;
}

std::optional<ParseError> LoadGameDatabase(GameDatabase& database, std::string_view cp1252Text, int language,
                                           std::string_view emptyWelcome) {
    return Loader(database, cp1252Text, language, emptyWelcome).Load();
}

GameDatabaseLoad LoadGameDatabaseFile(GameDatabase& database, const std::filesystem::path& file, int language,
                                      std::string_view emptyWelcome) {
    const BoundedRead read = ReadRegularFile(file.string(), kMaxGameDatabaseBytes);
    if (read.error) {
        const auto outcome = *read.error == BoundedReadError::Missing ? GameDatabaseLoad::Outcome::Missing
                                                                      : GameDatabaseLoad::Outcome::Unreadable;
        return {outcome, ParseError{0, BoundedReadErrorText(*read.error)}};
    }
    if (std::optional<ParseError> error = LoadGameDatabase(database, read.bytes, language, emptyWelcome))
        return {GameDatabaseLoad::Outcome::Damaged, std::move(error)};
    return {};
}

std::string NationMaskToCode(int mask) {
    // Masks outside 0..15 and mask 0 all give an empty code; codes follow bit order, so 6 gives
    // "USGE".
    if (mask < 0 || mask > 15) return {};
    std::string code;
    for (int n = 0; n < kNationCount; ++n)
        if (mask & (1 << n)) code += kNationCodes[static_cast<std::size_t>(n)];
    return code;
}

std::int16_t NationCodeToMask(std::string_view code) {
    // The search tries all 15 masks, so only codes written in bit order match: "GEUK" gives 0.
    for (int mask = 1; mask <= 15; ++mask)
        if (NationMaskToCode(mask) == code) return static_cast<std::int16_t>(mask);
    return 0;
}

bool NationAllowed(const GameDatabase& database, int nation) {
    const OptionDef* teams = FindOption(database, "TEAMS");
    if (teams == nullptr || nation < 0 || nation >= kNationCount) return false;
    // The nation's code may sit anywhere in TEAMS' current text, so "UKUS" allows nations 0 and 1.
    return teams->CurrentText().find(kNationCodes[static_cast<std::size_t>(nation)]) != std::string::npos;
}

int NextAllowedNation(const GameDatabase& database, int nation) {
    int candidate = nation;
    // Up to four candidates are tested, starting with nation itself. For nation in 0..3 with none
    // allowed, the fourth step wraps back, and nation is returned unchanged.
    for (int tries = 0; tries <= 3 && !NationAllowed(database, candidate); ++tries)
        candidate = (candidate + 1) % kNationCount;
    return candidate;
}

std::int16_t MaxPlayersOption(const GameDatabase& database) {
    const OptionDef* players = FindOption(database, "PLAYERS");
    if (players == nullptr) return 0;
    // A missing PLAYERS option gives 0; otherwise its current text is read as a number clamped to
    // 16 bits.
    return ToInt16(RoundedLeadingNumber(players->CurrentText()));
}

std::string BuildOptionString(const GameDatabase& database) {
    std::string text;
    // Each option adds "NAME value," with a trailing comma, e.g. "PLAYERS 8,TEAMS UKUS,". An
    // option with no current choice gives "NAME ,".
    for (const OptionDef& option : database.optionTable) text += option.name + " " + option.CurrentText() + ",";
    return text;
}

}  // namespace altavex
