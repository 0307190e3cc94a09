/*
 * Tests how the support library reads the install section of support.ini. GetKorvanePaths resolves
 * folders into five caller buffers, and GetKorvaneLanguage reads a language number.
 * InstallationFolder decides which folder's support.ini is read. Each case first writes the file
 * into a TempInstallation folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/core/installation.h"
#include "support/korsupport.h"
#include "temp_installation.h"

namespace altavex {
namespace {

struct Paths {
    int32_t result;
    std::string frontEnd, second, data, fourth, fifth;
};

// Fills every 256-byte buffer with 'x' first, so a buffer the call leaves unwritten cannot pass as
// an empty string.
Paths GetPaths() {
    char p[5][256];
    for (auto& buffer : p) std::fill(std::begin(buffer), std::end(buffer), 'x');
    const int32_t result = GetKorvanePaths(p[0], p[1], p[2], p[3], p[4]);
    return {result, p[0], p[1], p[2], p[3], p[4]};
}

// Section and key names match regardless of case, and blanks around = are dropped. Relative
// folders are joined to the installation folder and trailing separators removed, while an unset
// fifth key gives an empty string.
TEST(InstallPaths, RelativeFoldersAreTakenFromTheInstallationAndAbsoluteOnesKept) {
    TempInstallation install;
    install.WriteSupportIni(
        "[Install]\r\n"
        "frontend = .\r\n"
        "second=game/\r\n"
        "data=../shared/data\r\n"
        "fourth=/opt/altavex/extra/\r\n");
    const Paths paths = GetPaths();
    const std::string home = install.folder().string();
    EXPECT_NE(0, paths.result);
    EXPECT_EQ(home, paths.frontEnd);  // no trailing separator
    EXPECT_EQ(home + "/game", paths.second);
    // The ../ climbs from the installation folder to its parent before shared/data is added.
    EXPECT_EQ(install.folder().parent_path().string() + "/shared/data", paths.data);
    EXPECT_EQ("/opt/altavex/extra", paths.fourth);
    EXPECT_EQ("", paths.fifth);
}

TEST(InstallPaths, AnIncompleteInstallationFailsWithEmptyBuffers) {
    TempInstallation install;
    const std::string complete = "[install]\nfrontend=.\nsecond=.\ndata=.\nfourth=.\n";
    // One blank, missing or overlong required path fails the whole call, and even the good paths
    // come back empty. A missing fifth key is not a failure.
    const struct {
        const char* what;
        std::string ini;
    } cases[] = {
        {"empty data path", "[install]\nfrontend=.\nsecond=.\ndata=  \nfourth=.\n"},
        {"missing fourth path", "[install]\nfrontend=.\nsecond=.\ndata=.\n"},
        {"path too long for its buffer",
         "[install]\nfrontend=/" + std::string(255, 'a') + "\nsecond=.\ndata=.\nfourth=.\n"},
    };
    for (const auto& c : cases) {
        install.WriteSupportIni(c.ini);
        const Paths paths = GetPaths();
        EXPECT_EQ(0, paths.result) << c.what;
        EXPECT_EQ("", paths.frontEnd) << c.what;
        EXPECT_EQ("", paths.data) << c.what;
    }

    // Without support.ini the call fails as well.
    std::filesystem::remove(install.folder() / "support.ini");
    EXPECT_EQ(0, GetPaths().result) << "missing support.ini";

    install.WriteSupportIni(complete);
    EXPECT_NE(0, GetPaths().result);
    char buffer[256];
    // A null pointer among the five buffers fails the call.
    EXPECT_EQ(0, GetKorvanePaths(buffer, buffer, nullptr, buffer, buffer));
}

// The file's Windows-1252 byte reaches the caller unchanged inside the joined path.
TEST(InstallPaths, AccentedFolderReachesTheCallerInWindows1252) {
    TempInstallation install;
    install.WriteSupportIni(
        "[install]\nfrontend=Sp\xE9"
        "cial\nsecond=.\ndata=.\nfourth=.\n");  // file in Windows-1252
    const Paths paths = GetPaths();
    EXPECT_NE(0, paths.result);
    EXPECT_EQ(install.folder().string() +
                  "/Sp\xE9"
                  "cial",
              paths.frontEnd);
}

TEST(Language, CodesComeFromTheInstallation) {
    TempInstallation install;
    const struct {
        const char* value;  // nullptr: no language key
        int32_t expected;
    } cases[] = {{nullptr, 0}, {"1", 1}, {"2", 2}, {" 3 ", 3}, {"7", 7}, {"-2", -2}, {"German", -1}};
    for (const auto& c : cases) {
        install.WriteSupportIni(c.value ? std::string("[install]\nlanguage=") + c.value + "\n" : "[install]\n");
        // The argument is null, so the language comes from support.ini alone.
        EXPECT_EQ(c.expected, GetKorvaneLanguage(nullptr)) << (c.value ? c.value : "no key");
    }
}

// While a TempInstallation exists, its folder is the installation folder. With ALTAVEX_HOME unset,
// the installation folder is the one holding the running executable, found through /proc/self/exe.
TEST(Installation, TheFolderIsAltavexHomeOrTheProgramsOwn) {
    {
        TempInstallation install;
        EXPECT_EQ(install.folder(), InstallationFolder());
    }
    const char* saved = std::getenv("ALTAVEX_HOME");
    const std::string keep = saved ? saved : "";
    ::unsetenv("ALTAVEX_HOME");
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path(), InstallationFolder());
    // ALTAVEX_HOME is put back so later tests see the environment they started with.
    if (saved) ::setenv("ALTAVEX_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace altavex
