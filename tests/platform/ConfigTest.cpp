/*
 * Parses settings text into sections and keys and reads them back as strings and numbers, with a
 * default where nothing is found. For the platform section an environment variable goes before the
 * parsed value.
 */
#include "platform/config/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ConfigTest, ReadsRegistryStyleSectionsIgnoringCase) {
    platform::Config config;
    config.Parse(
        "; comment\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\r\n"
        "InstallSource = /media/cd \r\n"
        "[NETCORE]\n"
        "LogLevel=3\n"
        "broken line\n");
    std::string value;
    // The lookup is in lower case although the text is not, and the value comes without the blank
    // that stood before its line end.
    ASSERT_TRUE(config.GetValue("hkey_local_machine\\software\\quellbrook studios\\zarnholt 2", "installsource", value));
    EXPECT_EQ(value, "/media/cd");
    EXPECT_EQ(config.GetInt("NETCORE", "LogLevel", 0), 3);
    EXPECT_EQ(config.GetInt("NETCORE", "Missing", 7), 7);
    EXPECT_FALSE(config.GetValue("NoSection", "x", value));
}

TEST(ConfigTest, MissingFileBehavesLikeMissingKeys) {
    platform::Config config;
    EXPECT_FALSE(config.Load("/nonexistent/zarn2.ini"));
    EXPECT_EQ(config.GetString("platform", "video", "window"), "window");
}

TEST(ConfigTest, EnvironmentOverridesPlatformSection) {
    platform::Config config;
    config.Parse("[platform]\nframes=10\n");
    // A variable inherited from the shell would hide the parsed value.
    unsetenv("ZARN2_FRAMES");
    EXPECT_EQ(config.GetPlatformSetting("frames", "0"), "10");
    setenv("ZARN2_FRAMES", "99", 1);
    EXPECT_EQ(config.GetPlatformSetting("frames", "0"), "99");
    unsetenv("ZARN2_FRAMES");
}

}  // namespace
