#include "core/DebugLog.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0], "hidden 1\n");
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
