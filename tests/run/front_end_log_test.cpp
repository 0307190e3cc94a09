/*
 * Checks that FrontEndLog writes nothing until OpenLog succeeds, then appends each line with a
 * line end to the existing file. Also checks that WriteHeader adds a start line and the
 * executable's time stamp, both formatted by ShortDateTime.
 */
#include "run/front_end_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "temp_dir.h"

namespace altavex {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WorkingDirectory;

TEST(FrontEndLog, WritesNothingUntilOpened) {
    FrontEndLog log;
    EXPECT_FALSE(log.IsOpen());
    // Before OpenLog succeeds, writes report false.
    EXPECT_FALSE(log.WriteLog("No command line parameter found"));
    log.WriteHeader();  // silently lost
}

TEST(FrontEndLog, AppendsLinesAcrossStarts) {
    TempDir dir;
    const auto file = dir.Write("frontend.log", "earlier run\n");
    {
        FrontEndLog log;
        ASSERT_TRUE(log.OpenLog(file));
        EXPECT_TRUE(log.WriteLog("Return KEY is  4"));
    }
    FrontEndLog log;
    ASSERT_TRUE(log.OpenLog(file));
    EXPECT_TRUE(log.WriteLog("Pilote é"));
    // Earlier text is kept, each line ends in LF only, and é is written as one byte.
    EXPECT_EQ(ReadBytes(file), "earlier run\nReturn KEY is  4\nPilote \xE9\n");
}

TEST(FrontEndLog, AnUnopenableFileIsReportedNotFatal) {
    TempDir dir;
    FrontEndLog log;
    EXPECT_FALSE(log.OpenLog(dir / "missing/frontend.log"));
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(log.OpenLog(dir.path()));
}

TEST(FrontEndLog, TheHeaderNamesTheStartAndTheExeTimeStamp) {
    TempDir dir;
    WorkingDirectory inDir(dir.path());
    const std::time_t start = 1700000000;
    FrontEndLog log;
    ASSERT_TRUE(log.OpenLog("frontend.log"));

    // The start time is passed in so the expected text is known. Before the exe exists the header
    // says so; after that, the lower-case name finds the mixed-case file in the working directory.
    log.WriteHeader("korvane.exe", start);
    const auto exe = dir.Write("Korvane.EXE", "MZ");
    struct stat status {};
    ASSERT_EQ(::stat(exe.c_str(), &status), 0);
    log.WriteHeader("korvane.exe", start + 60);

    const std::string expected = "\nKorvane Front End Log : " + ShortDateTime(start) +
                                 "\nCouldn't get exe timestamp\n" +
                                 "\nKorvane Front End Log : " + ShortDateTime(start + 60) +
                                 "\nExe time stamp : " + ShortDateTime(status.st_mtime) + "\n";
    EXPECT_EQ(ReadBytes(dir / "frontend.log"), expected);
}

TEST(ShortDateTime, GivesDateAndTimeApart) {
    const std::string text = ShortDateTime(1700000000);
    // Dates a day apart and times a minute apart must both differ.
    ASSERT_NE(text.find(' '), std::string::npos);
    EXPECT_NE(text, ShortDateTime(1700000000 + 86400));
    EXPECT_NE(text, ShortDateTime(1700000000 + 60));
}

}  // namespace
}  // namespace altavex
