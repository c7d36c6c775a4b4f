/*
 * Covers the engine's log, the settings that steer it, the error texts and the debug bits. The
 * settings come from the [NETCORE] section of an ini file, from which the log path and the debug
 * bits are worked out; the log brackets its lines with a banner when it opens and closes.
 * Configuration and debug bits are shared by the whole process, so a test that changes settings
 * has to drop them again.
 */
#include "net/engine/RtLog.h"

#include <gtest/gtest.h>

#include <string>

#include "net/engine/RtConfig.h"
#include "net/engine/RtError.h"
#include "net/engine/RtState.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// The whole file is compared with this text, so the trailing spaces and the blank line at the end
// count.
constexpr const char* kBanner =
    "                                \n"
    "--------------------------------\n"
    "|                               \n"
    "| NETCORE Engine Log File         \n"
    "|                               \n"
    "--------------------------------\n\n";

std::string ReadFile(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path, text);
    return text;
}

TEST(RtLogTest, DefaultsNameTheLogInTheWorkingFolderAndLeaveItOff) {
    testsupport::TempDir folder(true);
    // The folder is new and holds no such file, so the defaults apply.
    platform::ReloadConfig("zarn2.ini");
    const sRtConfig config = log_ReadConfig();
    EXPECT_EQ(config.enableLog, 0);
    EXPECT_EQ(log_ConfigLogPath(config), ".\\RT_Log.txt");
    EXPECT_EQ(log_ConfigDebugBits(config), 0u);
    log_Printf("dropped\n");
    EXPECT_FALSE(platform::PathExists("RT_Log.txt")) << "nothing is written without an open log";
}

TEST(RtLogTest, TheNetcoreSectionSetsPathFileAndDebugBits) {
    testsupport::TempDir folder(true);
    ASSERT_TRUE(platform::WriteWholeFile("zarn2.ini",
                                         "[NETCORE]\nEnableLog=1\nNetcorePath=logs/\nLogFile=engine_log_with_a_long_name.txt\n"
                                         "DebugNetwork=1\nDebugMaster=2\n"));
    platform::ReloadConfig("zarn2.ini");
    const sRtConfig config = log_ReadConfig();
    EXPECT_EQ(config.enableLog, 1);
    // The folder part isn't counted in the 20 characters, and the cut takes the extension with it.
    EXPECT_EQ(log_ConfigLogPath(config), "logs/engine_log_with_a_lo") << "the file name is cut to 20 characters";
    // One setting can stand for several bits: DebugNetwork turns on both sending and receiving.
    // DebugMaster=2 shows that a value other than 1 also sets its bit.
    EXPECT_EQ(log_ConfigDebugBits(config), uint32_t{RT_DEBUG_SEND | RT_DEBUG_RECEIVE | RT_DEBUG_MASTER});
    // Loading a file that doesn't exist puts the defaults back for the tests that follow.
    platform::ReloadConfig("no-settings-here.ini");
}

TEST(RtLogTest, TheLogStartsAndEndsWithTheBannerAndFormatsItsLines) {
    testsupport::TempDir folder(true);
    log_Open("RT_Log.txt");
    log_Printf("plain %d\n", 7);
    log_Debug("debug %s\n", "line");
    // log_Error appends the text for errno, so a value left over from an earlier call would change
    // the line. 0 gives "Success".
    errno = 0;
    log_Error("-- ERROR -- \tRTS Create... socket()");
    // The file is read after closing, when the second banner has been written.
    log_Close();
    const std::string expected = std::string(kBanner) + "plain 7\n" + "-- DEBUG --\tdebug line\n" +
                                 "\n-- ERROR -- \tRTS Create... socket(): Success\n" + kBanner;
    EXPECT_EQ(ReadFile("RT_Log.txt"), expected);
}

TEST(RtLogTest, ALogThatCannotBeOpenedIsReportedOnTheConsole) {
    testsupport::TempDir folder(true);
    // The capture has to be in place before the log is opened, since the message comes from that
    // call.
    testsupport::LogCapture console;
    // The folder isn't created on demand, so the open fails and the log stays closed.
    log_Open("missing-folder/RT_Log.txt");
    EXPECT_FALSE(log_IsOpen());
    EXPECT_TRUE(console.Contains("open of logfile missing-folder/RT_Log.txt failed, errno"));
}

TEST(RtErrorTextTest, KnownCodesHaveTheirTextOthersAreUnspecified) {
    EXPECT_STREQ(rt_ErrorText(12), "NETCORE: TIMEOUT EXPIRED");
    EXPECT_STREQ(rt_ErrorText(36), "NETCORE: OBJECT TRANSPORT IS INVLAID");
    EXPECT_STREQ(rt_ErrorText(94), "NETCORE: BAD IDF LINK");
    // Codes without a text of their own share one answer, and the caller gets a usable string for
    // them too.
    for (int32_t code : {0, 1, 50, 100}) EXPECT_STREQ(rt_ErrorText(code), "Unspecified Error!!") << code;
}

TEST(RtDebugFlagsTest, FlagsOnlyEverAddBits) {
    // An old error shows that setting the flags clears it.
    g_RtEngine.lastError = 75;
    // The argument isn't stored as it is: 1 turns on two bits, sending and receiving.
    EXPECT_EQ(rt_SetDebugFlags(1), 1);
    EXPECT_EQ(g_RtEngine.lastError, 0);
    EXPECT_TRUE(log_DebugOn(RT_DEBUG_SEND));
    EXPECT_TRUE(log_DebugOn(RT_DEBUG_RECEIVE));
    rt_SetDebugFlags(0);
    EXPECT_TRUE(log_DebugOn(RT_DEBUG_SEND)) << "0 turns nothing off";
    // 4 turns on the object bit, while 0x80 is dropped without an error.
    rt_SetDebugFlags(4 | 0x80);
    EXPECT_TRUE(log_DebugOn(RT_DEBUG_OBJECT));
    EXPECT_FALSE(log_DebugOn(0x80));
}

}  // namespace
