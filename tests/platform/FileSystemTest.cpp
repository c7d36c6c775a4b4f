#include "platform/fs/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/File.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FileSystemTest, RenameWithoutReplaceKeepsAnExistingTarget) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::WriteWholeFile("old.sta", "old"));
    ASSERT_TRUE(platform::WriteWholeFile("taken.sta", "taken"));

    EXPECT_FALSE(platform::RenameFileNoReplace("old.sta", "TAKEN.sta"));
    std::string contents;
    ASSERT_TRUE(platform::ReadWholeFile("taken.sta", contents));
    EXPECT_EQ(contents, "taken");
    EXPECT_TRUE(platform::PathExists("old.sta"));

    EXPECT_TRUE(platform::RenameFileNoReplace("old.sta", "new.sta"));
    EXPECT_FALSE(platform::PathExists("old.sta"));
    ASSERT_TRUE(platform::ReadWholeFile("new.sta", contents));
    EXPECT_EQ(contents, "old");
}

TEST(FileSystemTest, RenameReplacesAnExistingTarget) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::WriteWholeFile("a.txt", "a"));
    ASSERT_TRUE(platform::WriteWholeFile("b.txt", "b"));
    EXPECT_TRUE(platform::RenameFile("a.txt", "b.txt"));
    std::string contents;
    ASSERT_TRUE(platform::ReadWholeFile("b.txt", contents));
    EXPECT_EQ(contents, "a");
}

}  // namespace
