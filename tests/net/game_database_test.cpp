// The game database: sections, option definitions, updates in place, failures, nation codes and
// the option string.
#include <gtest/gtest.h>

#include "base/text_encoding.h"
#include "net/game_database.h"
#include "temp_dir.h"

namespace altavex {
namespace {

// Language numbers as the welcome test below reads them: 0 and 1 take ENGLISHWELCOME, 2 takes
// FRENCHWELCOME and 3 takes GERMANWELCOME.
constexpr int kEnglish = 1;

// Empty when the whole text loads; else "line N: why", as the load refused it.
std::string Refusal(GameDatabase& database, std::string_view text, int language = kEnglish) {
    // The last argument is the fallback welcome; the language-3 case shows an empty section giving
    // this text followed by an empty line.
    const std::optional<ParseError> error = LoadGameDatabase(database, text, language, "Welcome to the lobby");
    // Detail() gives only "line N: why"; Message(kGameDatabaseFormat) in the refusal test adds the
    // "Invalid game database:" prefix.
    return error ? error->Detail() : "";
}

// Builds an option with just a name, its values and the chosen index, so tests can fill
// optionTable without loading text.
OptionDef Option(std::string name, std::vector<std::string> choices, std::int16_t current = 0) {
    OptionDef option;
    option.name = std::move(name);
    option.choices = std::move(choices);
    option.current = current;
    return option;
}

TEST(GameDatabaseTest, AnAircraftListAloneAllowsExactlyItsAircraft) {
    GameDatabase database;
    // An option is set up front to show that an aircraft-only text leaves the option table alone.
    database.optionTable = {Option("TEAMS", {"UKGE"})};
    // CRLF endings and one number per line are accepted.
    ASSERT_EQ("", Refusal(database, "AIRCRAFTLIST\r\n0\r\n3\r\nEND\r\n"));
    // Every index other than 0 and 3 comes out false, so the list replaces the allowed set rather
    // than adding to it.
    for (std::size_t i = 0; i < kAircraftCount; ++i) EXPECT_EQ(i == 0 || i == 3, database.aircraftAllowed[i]) << i;
    ASSERT_EQ(1u, database.optionTable.size());
    EXPECT_EQ("TEAMS", database.optionTable[0].name);
}

TEST(GameDatabaseTest, AircraftNumbersAreRoundedAndLargeOnesIgnoredButNegativeOnesFail) {
    GameDatabase database;
    // Comma-separated values on one line also work: 2.5 rounds to 2, 3.5 to 4, 12 is dropped as
    // too large and x reads as 0.
    ASSERT_EQ("", Refusal(database, "AIRCRAFTLIST, 2.5, 3.5, 12, x, END"));
    EXPECT_TRUE(database.aircraftAllowed[2]);  // halves go to the even neighbour
    EXPECT_TRUE(database.aircraftAllowed[4]);
    EXPECT_TRUE(database.aircraftAllowed[0]);  // not a number counts as 0
    EXPECT_FALSE(database.aircraftAllowed[3]);
    // One negative number refuses the whole text, even though 1 before it is valid.
    EXPECT_NE("", Refusal(database, "AIRCRAFTLIST, 1, -2, END"));
}

TEST(GameDatabaseTest, WelcomeLinesComeFromTheInstalledLanguage) {
    const std::string text =
        "ENGLISHWELCOME\n\"Hello, pilots\"\nEND\nFRENCHWELCOME\n\"Bonjour\"\nEND\nGERMANWELCOME\nEND\n";
    struct Case {
        int language;
        std::vector<std::string> lines;
    };
    // Language 0 falls back to English; language 3 has an empty German section and so gets the
    // fallback welcome plus an empty line.
    for (const Case& c : {Case{0, {"Hello, pilots"}}, Case{1, {"Hello, pilots"}}, Case{2, {"Bonjour"}},
                          Case{3, {"Welcome to the lobby", ""}}}) {
        GameDatabase database;
        ASSERT_EQ("", Refusal(database, text, c.language));
        EXPECT_EQ(c.lines, database.welcomeLines) << "language " << c.language;
    }
    GameDatabase database;
    // A section for a language other than the one asked for leaves the existing welcome lines
    // untouched.
    database.welcomeLines = {"kept"};
    ASSERT_EQ("", Refusal(database, "GERMANWELCOME\nEND\n", kEnglish));
    EXPECT_EQ(std::vector<std::string>{"kept"}, database.welcomeLines);

    // A 70-character line is cut to its first 64 characters.
    ASSERT_EQ("", Refusal(database, "ENGLISHWELCOME\n" + std::string(70, 'w') + "\nEND\n"));
    EXPECT_EQ(std::string(64, 'w'), database.welcomeLines.at(0));
}

TEST(GameDatabaseTest, OptionDefinitionsReadTheirValuesDefaultAndFreeze) {
    GameDatabase database;
    // Option kinds, types and CYCLE/END accept lower case; a quoted description keeps its comma;
    // values split on commas as well as blanks.
    ASSERT_EQ("", Refusal(database,
                          "; the options\n"
                          "Custom, TEAMS, \"Teams, by nation\", flagcombo\nCYCLE\nUKUS,GEIT UKUSGE\nFREEZE\nEND\n"
                          "RESERVED,TIME,\"Time of day\",INT\ncycle\n1 2 3 \nDEFAULT, 2\nend\n"
                          "CUSTOM,FLAK,Flak,BOOL\nCYCLE\n\nEND\n"));
    ASSERT_EQ(3u, database.optionTable.size());
    const OptionDef& teams = database.optionTable[0];
    // CUSTOM reads as kind 1 and RESERVED as 0; types are stored as text: FLAGCOMBO "1", INT "0",
    // BOOL "2".
    EXPECT_EQ(1, teams.kind);
    EXPECT_EQ("Teams, by nation", teams.description);
    EXPECT_EQ("1", teams.type);
    // "UKUS,GEIT UKUSGE" splits on both the comma and the blank into three values.
    EXPECT_EQ((std::vector<std::string>{"UKUS", "GEIT", "UKUSGE"}), teams.choices);
    EXPECT_TRUE(teams.frozen);
    const OptionDef& time = database.optionTable[1];
    EXPECT_EQ(0, time.kind);
    EXPECT_EQ("0", time.type);
    // A trailing blank gives one more, empty value.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", ""}), time.choices);
    // "DEFAULT, 2" sets defaultValue, not current.
    EXPECT_EQ(2, time.defaultValue);
    EXPECT_FALSE(time.frozen);
    EXPECT_EQ("2", database.optionTable[2].type);
    EXPECT_TRUE(database.optionTable[2].choices.empty());  // an empty value line adds nothing
}

TEST(GameDatabaseTest, LoadsUpdateInPlaceKeepingChosenValues) {
    GameDatabase database;
    // A is frozen with values 0-2 and B is not frozen; current is then set to 2 by hand.
    ASSERT_EQ("", Refusal(database, "CUSTOM,A,a,INT\nCYCLE\n0 1 2\nFREEZE\nEND\nCUSTOM,B,b,INT\nCYCLE\n0 1\nEND\n"));
    database.optionTable[0].current = 2;
    // A second load with one option shrinks the table to one entry and overwrites A's name and
    // values in place.
    ASSERT_EQ("", Refusal(database, "CUSTOM,C,c,BOOL\nCYCLE\nOFF ON\nEND\n"));
    ASSERT_EQ(1u, database.optionTable.size());
    const OptionDef& first = database.optionTable[0];
    EXPECT_EQ("C", first.name);
    // C has only OFF and ON (indexes 0 and 1), so the kept index 2 is out of range.
    EXPECT_EQ(2, first.current);         // kept, though C has no value 2 ...
    EXPECT_EQ("", first.CurrentText());  // ... which then reads as no value
    EXPECT_TRUE(first.frozen);           // kept as well
}

TEST(GameDatabaseTest, FailuresStopTheLoadAndKeepWhatWasRead) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Each text starts with a good option A before the fault, so the check below shows that what
    // was read before the refusal stays.
    for (const Case& c : {Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\nEND\nOTHER,B,b,INT\nEND\n", "unknown kind"},
                          Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\nEND\nCUSTOM,B,b,REAL\nEND\n", "unknown type"},
                          Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\nEND\nCUSTOM,B,b,INT\nSPIN\nEND\n", "unknown line"},
                          Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\nEND\nCUSTOM,B,b,INT\nCYCLE\n", "end inside"},
                          Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\nEND\naircraftlist\n1\nEND\n", "lower-case section"}}) {
        GameDatabase database;
        EXPECT_NE("", Refusal(database, c.text)) << c.why;
        ASSERT_GE(database.optionTable.size(), 1u) << c.why;
        EXPECT_EQ("A", database.optionTable[0].name) << c.why;
    }
}

TEST(GameDatabaseTest, ARefusedTextNamesItsLineAndWhy) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    for (const Case& c : {
             // Line numbers are counted through the raw text: a lone CR also ends a line, a
             // multi-line quote counts every line, and a missing END is reported at the line where
             // its option or section began.
             Case{"AIRCRAFTLIST\n1\n-2\nEND\n", 3, "aircraft \"-2\" is negative"},
             Case{"; header\nAIRCRAFTLIST\n1\n", 2, "AIRCRAFTLIST has no END"},
             Case{"ENGLISHWELCOME\n\"Hello\nEND\n", 2, "a quoted text has no closing quote"},
             // A quoted welcome line over two lines counts both.
             Case{"ENGLISHWELCOME\n\"two\nlines\"\nEND\nBAD\n", 5,
                  "\"BAD\" is not a section, an option (CUSTOM or RESERVED) or a comment"},
             Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\nEND\naircraftlist\n1\nEND\n", 5,
                  "\"aircraftlist\" is not a section, an option (CUSTOM or RESERVED) or a comment"},
             Case{"CUSTOM,A\n", 1, "an option needs a name, a description and a type"},
             Case{"CUSTOM,A,a,INT\nEND\n\nCUSTOM,B,b,REAL\nEND\n", 4,
                  "option B has the type \"REAL\", not INT, FLAGCOMBO or BOOL"},
             Case{"CUSTOM,A,a,INT\r\nCYCLE\r\n1 2\r\nSPIN\r\nEND\r\n", 4,
                  "\"SPIN\" in option A is not CYCLE, DEFAULT, FREEZE or END"},
             Case{"; one\r; two\rDEFAULT\r", 3,
                  "\"DEFAULT\" is not a section, an option (CUSTOM or RESERVED) or a comment"},
             Case{"CUSTOM,A,a,INT\nCYCLE\n", 2, "CYCLE of option A has no line of values after it"},
             Case{"CUSTOM,A,a,INT\nDEFAULT", 2, "DEFAULT of option A has no value"},
             Case{"CUSTOM,A,a,INT\nCYCLE\n1 2\n\n", 1, "option A has no END"},
         }) {
        GameDatabase database;
        const std::optional<ParseError> error = LoadGameDatabase(database, c.text, kEnglish, "");
        ASSERT_TRUE(error) << c.text;
        // The whole ParseError is compared, so both the line and the exact reason must match.
        EXPECT_EQ((ParseError{c.line, c.reason}), *error) << c.text;
    }
    GameDatabase database;
    EXPECT_EQ("Invalid game database: line 1: aircraft \"-1\" is negative",
              LoadGameDatabase(database, "AIRCRAFTLIST,-1,END", kEnglish, "")->Message(kGameDatabaseFormat));
}

TEST(GameDatabaseTest, AFileThatIsNotThereIsNotADamagedOne) {
    testing::TempDir dir;
    GameDatabase database;
    database.welcomeLines = {"kept"};
    using Outcome = GameDatabaseLoad::Outcome;
    const GameDatabaseLoad missing = LoadGameDatabaseFile(database, dir / "missing.gdb", kEnglish, "");
    EXPECT_EQ(Outcome::Missing, missing.outcome);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(0, missing.error->line);
    EXPECT_FALSE(missing.loaded());
    // A directory path cannot be read as a file and counts as Unreadable.
    EXPECT_EQ(Outcome::Unreadable, LoadGameDatabaseFile(database, dir.path(), kEnglish, "").outcome);
    // One byte over kMaxGameDatabaseBytes is refused as Unreadable without being parsed.
    dir.Write("big.gdb", std::string(kMaxGameDatabaseBytes + 1, ';'));
    EXPECT_EQ(Outcome::Unreadable, LoadGameDatabaseFile(database, dir / "big.gdb", kEnglish, "").outcome);
    EXPECT_EQ(std::vector<std::string>{"kept"}, database.welcomeLines);  // none of them was read

    dir.Write("damaged.gdb", "ENGLISHWELCOME\r\nHello\r\nEND\r\nCUSTOM,A,a,INT\r\nEND\r\nCUSTOM,B,b,INT\r\nSPIN\r\n");
    const GameDatabaseLoad damaged = LoadGameDatabaseFile(database, dir / "damaged.gdb", kEnglish, "");
    EXPECT_EQ(Outcome::Damaged, damaged.outcome);
    ASSERT_TRUE(damaged.error);
    EXPECT_EQ(7, damaged.error->line);
    EXPECT_EQ(std::vector<std::string>{"Hello"}, database.welcomeLines);  // read before the damaged line

    dir.Write("ok.gdb", "AIRCRAFTLIST,1,END\n");
    const GameDatabaseLoad ok = LoadGameDatabaseFile(database, dir / "ok.gdb", kEnglish, "");
    EXPECT_TRUE(ok.loaded());
    EXPECT_FALSE(ok.error);
}

TEST(GameDatabaseTest, NationCodesAndTheTeamsCheck) {
    // The bits are UK=1, US=2, GE=4, IT=8, so 13 (1+4+8) gives "UKGEIT"; 16 has no known bit and
    // gives "".
    EXPECT_EQ("UKGEIT", NationMaskToCode(13));
    EXPECT_EQ("", NationMaskToCode(0));
    EXPECT_EQ("", NationMaskToCode(16));
    EXPECT_EQ(15, NationCodeToMask("UKUSGEIT"));
    EXPECT_EQ(0, NationCodeToMask(""));
    // The codes are matched case-sensitively, so lower case gives mask 0.
    EXPECT_EQ(0, NationCodeToMask("ukus"));
    // Every mask from 0 to 15 survives the round trip through its code.
    for (int mask = 0; mask < 16; ++mask) EXPECT_EQ(mask, NationCodeToMask(NationMaskToCode(mask)));

    GameDatabase database;
    EXPECT_FALSE(NationAllowed(database, 0));  // no TEAMS option: nobody
    // TEAMS is found by name, and OTHER is ignored; current index 1 selects "UKUS", which allows
    // nations 0 (UK) and 1 (US) only.
    database.optionTable = {Option("OTHER", {"UKUSGEIT"}), Option("TEAMS", {"UKGE", "UKUS"}, 1)};
    EXPECT_TRUE(NationAllowed(database, 0));
    EXPECT_TRUE(NationAllowed(database, 1));
    EXPECT_FALSE(NationAllowed(database, 2));
    EXPECT_FALSE(NationAllowed(database, 3));
    // From 2 the search skips 3, which is not allowed, and wraps to 0.
    EXPECT_EQ(0, NextAllowedNation(database, 2));
    database.optionTable[1].choices = {};
    // With no choices nothing is allowed, and the search ends back at the nation it started from.
    EXPECT_EQ(2, NextAllowedNation(database, 2));  // none allowed: four steps come back
}

TEST(GameDatabaseTest, PlayersOptionAndOptionString) {
    GameDatabase database;
    // Without a PLAYERS option the result is 0.
    EXPECT_EQ(0, MaxPlayersOption(database));
    database.optionTable = {Option("A", {"0", "1"}, 1), Option("B", {"0"}), Option("C", {"UKGE"}),
                            Option("PLAYERS", {"4", "8"}, 1)};
    // PLAYERS's current index 1 selects "8".
    EXPECT_EQ(8, MaxPlayersOption(database));
    // Each option is written as "name current-value," in table order, with a trailing comma.
    EXPECT_EQ("A 1,B 0,C UKGE,PLAYERS 8,", BuildOptionString(database));
}

TEST(GameDatabaseTest, TheInstalledChannelDuelLoadsInEveryLanguage) {
    const std::filesystem::path file = std::filesystem::path(ALTAVEX_TEST_INSTALL_DIR) / "res" / "channel_duel.gdb";
    for (int language : {1, 2, 3}) {
        GameDatabase database;
        ASSERT_TRUE(LoadGameDatabaseFile(database, file, language, "").loaded()) << language;
        EXPECT_EQ(3u, database.welcomeLines.size()) << language;
        // Each shipped line fits whole: a line as long as the limit was cut.
        for (const std::string& line : database.welcomeLines)
            EXPECT_LT(Utf8ToCp1252(line).size(), kWelcomeLineLength) << line;
        EXPECT_GT(database.optionTable.size(), 11u);  // more than the list shows at once
        EXPECT_TRUE(NationAllowed(database, 0));
        // The shipped file's PLAYERS value currently reads as 2.
        EXPECT_EQ(2, MaxPlayersOption(database));
        EXPECT_FALSE(database.aircraftAllowed[11]);
    }
}

}  // namespace
}  // namespace altavex
