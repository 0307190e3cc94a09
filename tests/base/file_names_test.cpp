/*
 * Tests the helpers that map Windows-style names onto the Linux file system. NativePath turns
 * backslashes into slashes and matches each existing component without regard to case.
 * MatchesWildcard and ListFiles select names by '*' and '?' patterns. The others report a file's
 * change time, the running program's folder, and whether a readable regular file exists. TempDir
 * gives each test a scratch folder, and WorkingDirectory sets the current directory for the
 * relative-name case.
 */
#include "base/file_names.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "base/file_io.h"
#include "temp_dir.h"

namespace altavex {
namespace {

using testing::TempDir;
using testing::WorkingDirectory;

TEST(NativePath, BackslashesBecomeSlashes) {
    EXPECT_EQ(NativePath("no\\such\\file.ini"), std::filesystem::path("no/such/file.ini"));
    // An empty name gives an empty path, not "." or the working directory.
    EXPECT_EQ(NativePath(""), std::filesystem::path());
}

TEST(NativePath, FindsEachComponentWithoutRegardToCase) {
    TempDir dir;
    dir.Write("Res/Front.ENG", "1,a");
    const std::string base = dir.path().string();

    EXPECT_EQ(NativePath(base + "\\res\\front.eng"), dir / "Res/Front.ENG");
    EXPECT_EQ(NativePath(base + "\\RES\\FRONT.eng"), dir / "Res/Front.ENG");
    // The exact name is used as it stands.
    EXPECT_EQ(NativePath(base + "\\Res\\Front.ENG"), dir / "Res/Front.ENG");
}

TEST(NativePath, ANewFileLandsInTheExistingFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Res");
    // Only components that exist are matched by case. The new last name keeps the spelling given,
    // so "new.ini" lands under the real "Res".
    EXPECT_EQ(NativePath(dir.path().string() + "\\res\\new.ini"), dir / "Res/new.ini");
}

TEST(NativePath, RelativeNamesAreLookedUpInTheWorkingDirectory) {
    TempDir dir;
    dir.Write("RES/defcont.INI", "");
    WorkingDirectory inDir(dir.path());
    // The lookup runs from the working directory, but the result stays relative and takes the
    // spelling found on disk.
    EXPECT_EQ(NativePath("res\\DefCont.ini"), std::filesystem::path("RES/defcont.INI"));
    // A folder that is not there keeps the spelling given, with slashes only.
    EXPECT_EQ(NativePath("missing\\file.ini"), std::filesystem::path("missing/file.ini"));
}

TEST(Wildcard, MatchesStarsAndQuestionMarksWithoutRegardToCase) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"flight.rec", "*.rec", true},
        {"FLIGHT.REC", "*.rec", true},
        {"flight.rec.bak", "*.rec", false},
        {".rec", "*.rec", true},
        {"rec", "*.rec", false},
        {"a1.rec", "a?.rec", true},
        {"a.rec", "a?.rec", false},
        {"abcabd", "*abd", true},
        {"x", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"ab", "a*b*", true},
        {"*x.rec", "*.rec", true},  // a '*' in the name is no reason to take the pattern's literally
        {"a*b.rec", "a*.rec", true},
        {"*", "*", true},
    };
    // '*' may match nothing, so "" matches "*", but '?' needs exactly one character. A '*' inside
    // the name is matched like any other character.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

TEST(ListFiles, GivesMatchingRegularFilesSortedWithoutRegardToCase) {
    TempDir dir;
    for (const char* name :
         {"charlie.rec", "Bravo.REC", "three.txt", "foxtrot.rec", "echo.rec", "alpha.rec", "ALPHA.rec", "golf.rec"}) {
        dir.Write(name, "x");
    }
    // A folder whose name fits the pattern must be left out, since only regular files are listed.
    std::filesystem::create_directories(dir / "folder.rec");
    EXPECT_EQ(ListFiles(dir.path(), "*.rec"),
              (std::vector<std::string>{"ALPHA.rec", "alpha.rec", "Bravo.REC", "charlie.rec", "echo.rec", "foxtrot.rec",
                                        "golf.rec"}));
    // A missing folder yields an empty list, not an error.
    EXPECT_TRUE(ListFiles(dir / "missing", "*.rec").empty());
}

TEST(LastChangeTime, IsKnownForFilesOnly) {
    TempDir dir;
    const auto file = dir.Write("korvane.exe", "MZ");
    // The time is set 50 hours back so it cannot match the time of the write just made. The exact
    // equality then requires LastChangeTime to return the stored value unrounded.
    const std::filesystem::file_time_type when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(50);
    std::filesystem::last_write_time(file, when);
    ASSERT_TRUE(LastChangeTime(file).has_value());
    EXPECT_EQ(*LastChangeTime(file), when);
    EXPECT_FALSE(LastChangeTime(dir / "missing.exe").has_value());
}

TEST(ExecutableDirectory, HoldsTheRunningProgram) {
    const std::filesystem::path directory = ExecutableDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    // This holds only when the test binary is named base_tests.
    EXPECT_TRUE(std::filesystem::exists(directory / "base_tests"));
}

TEST(FileExists, TrueForReadableRegularFilesOnlyAndNeverWaits) {
    TempDir dir;
    dir.Write("Maps/Dover.jpg", "x");
    dir.Write("empty.txt", "");
    std::filesystem::create_directories(dir / "movies");
    ASSERT_EQ(0, ::mkfifo((dir / "pipe").c_str(), 0600));  // opening it for reading would block

    const std::string folder = dir.path().string();
    EXPECT_TRUE(FileExists(folder + "\\maps\\dover.jpg"));  // Windows form, any case
    EXPECT_TRUE(FileExists(folder + "/empty.txt"));
    EXPECT_FALSE(FileExists(folder + "\\maps\\missing.jpg"));
    EXPECT_FALSE(FileExists(folder + "\\movies"));
    // The FIFO is false, and the call must return without blocking on it.
    EXPECT_FALSE(FileExists(folder + "\\pipe"));
    // An empty name is never an existing file.
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace altavex
