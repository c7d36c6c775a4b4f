/*
 * Catches text written to standard error and passes caught lines on to the log. The first test
 * nests ConsoleCapture inside the capture of GoogleTest, so whatever gets past the inner one is
 * found in the outer one. The second gives LogCaughtLines a text directly and collects the result
 * through a log writer.
 */
#include "platform/debug/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/debug/DebugOutput.h"

namespace {

TEST(ConsoleCaptureTest, WhatALibraryPrintsOnStandardErrorIsCaughtAndStandardErrorComesBack) {
    ::testing::internal::CaptureStderr();
    {
        platform::ConsoleCapture console;
        std::fprintf(stderr, "ALSA lib pcm.c:2666: Unknown PCM default\n");
        std::fprintf(stderr, "AL lib: (EE) could not open playback device\n");
        EXPECT_EQ(console.Take(),
                  "ALSA lib pcm.c:2666: Unknown PCM default\nAL lib: (EE) could not open playback device\n");
        EXPECT_EQ(console.Take(), "");  // taken once
        // Take has ended the catching, so this line gets through although the console object is
        // still alive.
        std::fprintf(stderr, "after\n");
    }
    {
        // A capture that is never taken drops what it caught.
        platform::ConsoleCapture console;
        std::fprintf(stderr, "dropped\n");
    }
    std::fprintf(stderr, "last\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\nlast\n");
}

TEST(ConsoleCaptureTest, CaughtLinesGoToTheLogWithTheirPrefixAndTheFirstIsTheReason) {
    std::vector<std::string> logged;
    platform::SetLogWriter([&logged](std::string_view text) { logged.emplace_back(text); });
    const std::string first =
        platform::LogCaughtLines("\ncannot find card '0'\r\nUnknown PCM default\n\n", "Audio : the sound library: ");
    // The writer refers to the local vector, so it is removed before that vector goes away.
    platform::SetLogWriter({});
    EXPECT_EQ(first, "cannot find card '0'");
    EXPECT_EQ(logged, (std::vector<std::string>{"Audio : the sound library: cannot find card '0'\n",
                                                "Audio : the sound library: Unknown PCM default\n"}));
    EXPECT_EQ(platform::LogCaughtLines("", "x"), "");
}

}  // namespace
