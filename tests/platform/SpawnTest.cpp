/*
 * Checks starting other programs and the filter on web addresses. StartProgram takes a program,
 * its arguments and a wait in milliseconds; an exit within the wait decides the result, and a
 * program still running afterwards counts as started. The tests write small shell scripts into a
 * temporary folder and run them.
 */
#include "platform/process/Spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

// A shell script in the folder, made runnable through the shell itself.
std::string WriteScript(const testsupport::TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.File(name);
    EXPECT_TRUE(platform::WriteWholeFile(path, "#!/bin/sh\n" + body));
    // The wait matters: chmod has to finish before the caller runs the script.
    EXPECT_TRUE(platform::StartProgram("/bin/chmod", {"755", path}, 5000));
    return path;
}

TEST(SpawnTest, TheExitOfTheProgramWithinTheWaitDecides) {
    testsupport::TempDir dir;
    EXPECT_TRUE(platform::StartProgram(WriteScript(dir, "good", "exit 0\n"), {}, 5000));
    EXPECT_FALSE(platform::StartProgram(WriteScript(dir, "bad", "exit 3\n"), {}, 5000));
    // The script kills itself by signal, so there is no exit code, and this counts as failure too.
    EXPECT_FALSE(platform::StartProgram(WriteScript(dir, "killed", "kill -9 $$\n"), {}, 5000));
    EXPECT_FALSE(platform::StartProgram(dir.File("missing"), {}, 5000));
    EXPECT_FALSE(platform::StartProgram("zarn-no-such-program-here", {}, 5000));
    EXPECT_FALSE(platform::StartProgram("", {}, 5000));
}

TEST(SpawnTest, AProgramStillRunningAfterTheWaitCountsAsStartedAndTheCallReturns) {
    testsupport::TempDir dir;
    const std::string slow = WriteScript(dir, "slow", "sleep 3\n");
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::StartProgram(slow, {}, 100));
    // The bound lies between the wait of 100 ms and the script's 3 seconds, so waiting for the
    // script to end would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

TEST(SpawnTest, ArgumentsReachTheProgramWordForWordWithoutAShell) {
    testsupport::TempDir dir;
    const std::string record = dir.File("args.txt");
    // Writes each argument in brackets on its own line, so one split at its spaces would show up
    // as extra lines.
    const std::string echo = WriteScript(dir, "echo", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" +
                                                          record + "\"\n");
    const std::string hostile = "x; touch " + dir.File("owned") + " $(id) `id` | &";
    ASSERT_TRUE(platform::StartProgram(echo, {"+svc", "zrn2", hostile}, 5000));
    std::string written;
    ASSERT_TRUE(platform::ReadWholeFile(record, written));
    EXPECT_EQ(written, "[+svc]\n[zrn2]\n[" + hostile + "]\n");
    // Had a shell read the argument, its touch command would have made this file.
    EXPECT_FALSE(platform::PathExists(dir.File("owned")));
}

TEST(SpawnTest, OnlyWebAddressesMayBeOpened) {
    struct Case {
        const char* text;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org/install", true},
        {"http://example.org", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"HTTPS://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsWebAddress(c.text), c.web) << c.text;
        // Only refused texts are passed on, so the test opens no browser.
        if (!c.web) {
            EXPECT_FALSE(platform::OpenWebAddress(c.text, 100)) << c.text;
        }
    }
}

}  // namespace
