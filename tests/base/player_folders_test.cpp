/*
 * Tests where the program finds its installation and where each player's files go.
 * LocateInstallation picks a folder from the given home, the program's folder, or a share folder
 * relative to it, using a supplied file test. ChoosePlayerFolders weighs the resulting
 * InstallationLocation and FolderFacts to choose between the installation's folders and per-player
 * XDG folders. PreparePlayerFolders then makes those folders, copies the installed defaults and
 * moves into the data folder.
 */
#include "base/player_folders.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace altavex {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WorkingDirectory;

TEST(LocateInstallation, NamedBesideTheProgramOrInstalledBesideThePrograms) {
    const fs::path games = "/opt/x/games";
    const fs::path share = "/opt/x/share/altavex";
    struct Case {
        const char* what;
        std::string home;
        std::set<fs::path> files;
        fs::path folder;
        bool systemWide;
    };
    // The file test is a set lookup, so no real files are needed, and support.ini is the file
    // sought. "/srv/./altavex" comes back as "/srv/altavex". With no support.ini anywhere, the
    // program's folder is still returned and is not system-wide.
    const Case cases[] = {
        {"ALTAVEX_HOME wins", "/srv/./altavex", {games / "support.ini", share / "support.ini"}, "/srv/altavex", false},
        {"laid out in one folder", "", {games / "support.ini", share / "support.ini"}, games, false},
        {"installed system-wide", "", {share / "support.ini"}, share, true},
        {"nothing anywhere: the program's folder, where it is missed", "", {}, games, false},
    };
    for (const Case& c : cases) {
        const InstallationLocation found = LocateInstallation(
            c.home, games, "../share/altavex", [&](const fs::path& file) { return c.files.contains(file); });
        EXPECT_EQ(found.folder, c.folder) << c.what;
        EXPECT_EQ(found.systemWide, c.systemWide) << c.what;
    }
}

TEST(ChoosePlayerFolders, PortableBesideTheProgramElseTheXdgFolders) {
    const InstallationLocation together{"/home/ann/altavex", false};
    const InstallationLocation shared{"/usr/share/altavex", true};
    struct Case {
        const char* what;
        FolderFacts facts;
        bool perPlayer;
        fs::path settings, data;
    };
    const Case cases[] = {
        {"the build's own installation", {together, false, true, "", "", "/home/ann"}, false, {}, {}},
        {"a portable file, even read-only", {together, true, false, "", "", "/home/ann"}, false, {}, {}},
        {"a portable file in a shared one", {shared, true, false, "", "", "/home/ann"}, false, {}, {}},
        {"read-only in one folder",
         {together, false, false, "", "", "/home/ann"},
         true,
         "/home/ann/.config/altavex",
         "/home/ann/.local/share/altavex"},
        // Root may write /usr, but a shared installation is never the place for one player's files.
        {"shared, even when writable",
         {shared, false, true, "", "", "/root"},
         true,
         "/root/.config/altavex",
         "/root/.local/share/altavex"},
        {"the XDG variables",
         {shared, false, false, "/cfg", "/dat/", "/home/ann"},
         true,
         "/cfg/altavex",
         "/dat/altavex"},
        {"relative XDG variables are ignored",
         {shared, false, false, "cfg", "dat", "/home/ann"},
         true,
         "/home/ann/.config/altavex",
         "/home/ann/.local/share/altavex"},
        {"no home at all: the installation's folders", {shared, false, false, "", "", ""}, false, {}, {}},
        {"a relative home is no home", {shared, false, false, "", "", "ann"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // perPlayer false with empty paths means the installation's folders are used. A relative
        // XDG variable or home counts as absent. A shared installation goes per-player whenever
        // there is an absolute home, even when writable. "/dat/" with its trailing slash still
        // yields "/dat/altavex".
        const PlayerFolders folders = ChoosePlayerFolders(c.facts);
        EXPECT_EQ(folders.perPlayer, c.perPlayer) << c.what;
        EXPECT_EQ(folders.settings, c.settings) << c.what;
        EXPECT_EQ(folders.data, c.data) << c.what;
    }
}

TEST(PreparePlayerFolders, CopiesTheInstalledDefaultsOnceAndWorksInTheDataFolder) {
    TempDir dir;
    dir.Write("install/frontkor.ini", "[misc]\nlog=true\n");
    dir.Write("install/controls.ini", "default bindings\n");
    const PlayerFolders folders{true, dir / "config/altavex", dir / "data/altavex"};
    // PreparePlayerFolders changes the current directory, as checked below, so a WorkingDirectory
    // is held for the test.
    WorkingDirectory stay(dir.path());

    // No value means success.
    ASSERT_EQ(PreparePlayerFolders(folders, dir / "install"), std::nullopt);
    EXPECT_EQ(fs::current_path(), folders.data);
    EXPECT_EQ(ReadBytes(folders.settings / "frontkor.ini"), "[misc]\nlog=true\n");
    // The settings folder is made with owner-only permissions.
    EXPECT_EQ(fs::status(folders.settings).permissions() & fs::perms::all, fs::perms::owner_all);

    // The player's own files are kept on every later start.
    dir.Write("config/altavex/controls.ini", "the player's bindings\n");
    ASSERT_EQ(PreparePlayerFolders(folders, dir / "install"), std::nullopt);
    // The second run copies nothing over a file the player already has.
    EXPECT_EQ(ReadBytes(folders.settings / "controls.ini"), "the player's bindings\n");

    // A folder that cannot be made is said, and nothing else is tried.
    dir.Write("blocked", "a file where a folder should be");
    const PlayerFolders blocked{true, dir / "blocked/altavex", dir / "data/altavex"};
    // A regular file where the folder must go makes creation fail, and a message comes back
    // instead of no value.
    EXPECT_NE(PreparePlayerFolders(blocked, dir / "install"), std::nullopt);
}

}  // namespace
}  // namespace altavex
