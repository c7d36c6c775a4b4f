/*
 * Logs into a file in a temporary directory, closes it, reads it back and compares the text with
 * what was logged. The logging switch decides what reaches the file, while LogCapture sees lines
 * either way. A hold keeps early lines until the switch or a failed release lets them out. The
 * switch outlives a test, so those that turn it on turn it off again.
 */
#include "core/DebugLog.h"

#include <gtest/gtest.h>

#include "core/DebugLogHold.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/File.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(DebugLogTest, WritesFileOnlyWhenLoggingIsOnButAlwaysTheDebuggerOutput) {
    testsupport::TempDir dir(true);
    testsupport::LogCapture capture;
    ASSERT_TRUE(OpenDebugLogFile("debug.txt"));
    SetDebugLogging(false);
    DebugLog("hidden %d\n", 1);
    SetDebugLogging(true);
    DebugLog("shown %s\n", "two");
    DebugLogPair("Missing MCZ:", "tile01.mcz");
    SetDebugLogging(false);
    CloseDebugLogFile();

    std::string contents;
    ASSERT_TRUE(platform::ReadWholeFile("debug.txt", contents));
    EXPECT_EQ(contents, "shown two\nMissing MCZ: tile01.mcz\n");
    // Three lines against the file's two: the one logged while the switch was off is captured too,
    // and comes first.
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0], "hidden 1\n");
}

TEST(DebugLogTest, AHeldStartUpIsWrittenWhenTheLogTurnsOnOrTheStartUpFailsAndTheLayersLinesGoInToo) {
    struct Case {
        const char* what;
        bool turnedOn;
        bool failed;
        const char* written;
    };
    const Case cases[] = {
        {"the flags turn the log on", true, false, "start\nplatform: no display\nflags read\nplaying\n"},
        {"a start-up that fails", false, true, "start\nplatform: no display\n"},
        {"the log stays off", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir(true);
        ASSERT_TRUE(OpenDebugLogFile("debug.txt"));
        SetDebugLogging(false);
        HoldDebugLog();
        DebugLog("start\n");
        platform::WriteLogLine("platform: no display\n");
        if (c.turnedOn) {
            // Logged before the switch goes on, so it reaches the file only through the hold, and
            // must still land ahead of "playing".
            DebugLog("flags read\n");
            SetDebugLogging(true);
        }
        // With logging off, the argument decides: true writes the held lines, false leaves the
        // file empty, as in the third case.
        ReleaseDebugLog(c.failed);
        if (c.turnedOn) DebugLog("playing\n");
        SetDebugLogging(false);
        CloseDebugLogFile();
        std::string contents;
        ASSERT_TRUE(platform::ReadWholeFile("debug.txt", contents));
        EXPECT_EQ(contents, c.written);
    }
}

TEST(DebugLogTest, FileSizeOfMissingFileLogsAndIsZero) {
    testsupport::TempDir dir(true);
    testsupport::LogCapture capture;
    EXPECT_EQ(GetFileSizeByName("nothing.bin"), 0u);
    EXPECT_TRUE(capture.Contains("Could not create file for sizing purposes.\n"));
    ASSERT_TRUE(platform::WriteWholeFile("five.bin", "12345"));
    EXPECT_EQ(GetFileSizeByName("five.bin"), 5u);
}

}  // namespace
