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

constexpr std::array<std::string_view, kNationCount> kNationCodes = {"UK", "US", "GE", "IT"};

std::int16_t ToInt16(double value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}

// A field with the blanks after an unquoted one dropped.
class Fields {
public:
    explicit Fields(std::string_view text) : reader_(text) {}
    std::optional<std::string_view> Next() {
        auto field = reader_.Next();
        if (field && !reader_.lastQuoted())
            while (!field->empty() && (field->back() == ' ' || field->back() == '\t')) field->remove_suffix(1);
        return field;
    }
    std::optional<std::string_view> NextLine() { return reader_.NextLine(); }
    bool failed() const { return reader_.failed(); }

private:
    FieldReader reader_;
};

class Loader {
public:
    Loader(GameDatabase& database, std::string_view text, int language, std::string_view emptyWelcome)
        : database_(database), reader_(text), language_(language), emptyWelcome_(emptyWelcome) {}

    bool Load() {
        std::optional<std::string_view> field = reader_.Next();
        while (field) {
            std::string_view t = *field;
            // Each section's keyword is tested once per pass, in file order; after a section the
            // next field takes its place (the end of the file ends the load).
            if (t == "AIRCRAFTLIST") {
                if (!ReadAircraftList()) return false;
                t = NextOrEmpty();
            }
            if (t == "ENGLISHWELCOME") {
                if (!ReadWelcome(language_ == 0 || language_ == 1)) return false;
                t = NextOrEmpty();
            }
            if (t == "FRENCHWELCOME") {
                if (!ReadWelcome(language_ == 2)) return false;
                t = NextOrEmpty();
            }
            if (t == "GERMANWELCOME") {
                if (!ReadWelcome(language_ == 3)) return false;
                t = NextOrEmpty();
            }
            if (!t.empty() && t.front() != ';' && !ReadOption(t)) return false;
            if (reader_.failed()) return false;
            field = reader_.Next();
        }
        return !reader_.failed();
    }

private:
    std::string_view NextOrEmpty() { return reader_.Next().value_or(std::string_view()); }

    bool ReadAircraftList() {
        database_.aircraftAllowed.fill(false);
        for (;;) {
            const auto field = reader_.Next();
            if (!field) return false;
            if (*field == "END") return true;
            const double n = RoundedLeadingNumber(*field);
            if (n < 0) return false;
            if (n < kAircraftCount) database_.aircraftAllowed[static_cast<std::size_t>(n)] = true;
        }
    }

    bool ReadWelcome(bool wanted) {
        std::vector<std::string> lines;
        for (;;) {
            const auto field = reader_.Next();
            if (!field) return false;
            if (*field == "END") break;
            lines.push_back(Cp1252ToUtf8(field->substr(0, kWelcomeLineLength)));
        }
        if (wanted)
            database_.welcomeLines = lines.empty() ? std::vector<std::string>{std::string(emptyWelcome_), ""} : lines;
        return true;
    }

    bool ReadOption(std::string_view kind) {
        const std::size_t i = definitions_++;
        auto& table = database_.optionTable;
        table.resize(i + 1);
        OptionDef& option = table[i];

        if (EqualsIgnoringCase(kind, "RESERVED"))
            option.kind = 0;
        else if (EqualsIgnoringCase(kind, "CUSTOM"))
            option.kind = 1;
        else
            return false;
        const auto name = reader_.Next();
        const auto description = name ? reader_.Next() : std::nullopt;
        const auto type = description ? reader_.Next() : std::nullopt;
        if (!type) return false;
        option.name = Cp1252ToUtf8(*name);
        option.description = Cp1252ToUtf8(*description);
        if (EqualsIgnoringCase(*type, "INT"))
            option.type = "0";
        else if (EqualsIgnoringCase(*type, "FLAGCOMBO"))
            option.type = "1";
        else if (EqualsIgnoringCase(*type, "BOOL"))
            option.type = "2";
        else
            return false;

        for (;;) {
            const auto line = reader_.Next();
            if (!line) return false;
            if (EqualsIgnoringCase(*line, "END")) return true;
            if (EqualsIgnoringCase(*line, "CYCLE")) {
                const auto values = reader_.NextLine();
                if (!values) return false;
                ReadCycle(option, *values);
            } else if (EqualsIgnoringCase(*line, "DEFAULT")) {
                const auto value = reader_.Next();
                if (!value) return false;
                std::string_view number = *value;
                while (!number.empty() && (number.front() == ',' || number.front() == ' ')) number.remove_prefix(1);
                option.defaultValue = ToInt16(RoundedLeadingNumber(number));
            } else if (EqualsIgnoringCase(*line, "FREEZE")) {
                option.frozen = true;
            } else if (!line->empty()) {
                return false;
            }
        }
    }

    // Values are separated by blanks or commas; a line ending in one gains an empty last value.
    static void ReadCycle(OptionDef& option, std::string_view rest) {
        if (rest.empty()) return;
        std::vector<std::string> choices;
        while (!rest.empty()) {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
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
    std::size_t definitions_ = 0;
};

const OptionDef* FindOption(const GameDatabase& database, std::string_view name) {
    const auto& table = database.optionTable;
    const auto found = std::find_if(table.begin(), table.end(), [&](const OptionDef& o) { return o.name == name; });
    return found != table.end() ? &*found : nullptr;
}

}  // namespace

const std::string& OptionDef::CurrentText() const {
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

std::int16_t LoadGameDatabase(GameDatabase& database, std::string_view cp1252Text, int language,
                              std::string_view emptyWelcome) {
    return Loader(database, cp1252Text, language, emptyWelcome).Load() ? 0 : -1;
}

std::int16_t LoadGameDatabaseFile(GameDatabase& database, const std::filesystem::path& file, int language,
                                  std::string_view emptyWelcome) {
    const BoundedRead read = ReadRegularFile(file.string(), kMaxGameDatabaseBytes);
    if (read.error) return -1;
    return LoadGameDatabase(database, read.bytes, language, emptyWelcome);
}

std::string NationMaskToCode(int mask) {
    if (mask < 0 || mask > 15) return {};
    std::string code;
    for (int n = 0; n < kNationCount; ++n)
        if (mask & (1 << n)) code += kNationCodes[static_cast<std::size_t>(n)];
    return code;
}

std::int16_t NationCodeToMask(std::string_view code) {
    for (int mask = 1; mask <= 15; ++mask)
        if (NationMaskToCode(mask) == code) return static_cast<std::int16_t>(mask);
    return 0;
}

bool NationAllowed(const GameDatabase& database, int nation) {
    const OptionDef* teams = FindOption(database, "TEAMS");
    if (teams == nullptr || nation < 0 || nation >= kNationCount) return false;
    return teams->CurrentText().find(kNationCodes[static_cast<std::size_t>(nation)]) != std::string::npos;
}

int NextAllowedNation(const GameDatabase& database, int nation) {
    int candidate = nation;
    for (int tries = 0; tries <= 3 && !NationAllowed(database, candidate); ++tries)
        candidate = (candidate + 1) % kNationCount;
    return candidate;
}

std::int16_t MaxPlayersOption(const GameDatabase& database) {
    const OptionDef* players = FindOption(database, "PLAYERS");
    if (players == nullptr) return 0;
    return ToInt16(RoundedLeadingNumber(players->CurrentText()));
}

std::string BuildOptionString(const GameDatabase& database) {
    std::string text;
    for (const OptionDef& option : database.optionTable) text += option.name + " " + option.CurrentText() + ",";
    return text;
}

}  // namespace altavex
