#include "platform/fs/PathResolver.h"

#include <gtest/gtest.h>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PathResolverTest, ResolvesBackslashesAndMixedCaseToExistingFile) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("data"));
    ASSERT_TRUE(platform::MakeDirectory("data/Interface"));
    ASSERT_TRUE(platform::WriteWholeFile("data/Interface/MainMenu.bmp", "x"));

    EXPECT_EQ(platform::ResolvePath("DATA\\interface\\mainmenu.BMP"), "data/Interface/MainMenu.bmp");
    EXPECT_EQ(platform::ResolvePath("./Data/INTERFACE/MainMenu.bmp"), "./data/Interface/MainMenu.bmp");
    std::string contents;
    EXPECT_TRUE(platform::ReadWholeFile(".\\data\\interface\\MAINMENU.bmp", contents));
    EXPECT_EQ(contents, "x");
}

TEST(PathResolverTest, KeepsMissingComponentsAsWritten) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("SaveGames"));
    EXPECT_EQ(platform::ResolvePath("savegames\\New.sav"), "SaveGames/New.sav");
    EXPECT_EQ(platform::ResolvePath("nothere/Sub/File.txt"), "nothere/Sub/File.txt");
}

TEST(PathResolverTest, SeesFilesCreatedAfterAnEarlierLookup) {
    testsupport::TempDir dir(true);
    EXPECT_EQ(platform::ResolvePath("LATE.txt"), "LATE.txt");
    ASSERT_TRUE(platform::WriteWholeFile("late.txt", "1"));
    EXPECT_EQ(platform::ResolvePath("LATE.txt"), "late.txt");
}

TEST(PathResolverTest, WildcardMatchIgnoresCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.sav", "game1.SAV", true}, {"*.sav", "game1.sa", false}, {"snap?.tga", "snap1.tga", true},
        {"snap?.tga", "snap12.tga", false}, {"*", "", true}, {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(PathResolverTest, ListingIsSortedAndFiltered) {
    testsupport::TempDir dir(true);
    for (const char* name : {"b.sav", "A.SAV", "c.txt", "a2.sav"}) ASSERT_TRUE(platform::WriteWholeFile(name, ""));
    const auto names = platform::ListFiles(".", "*.sav");
    EXPECT_EQ(names, (std::vector<std::string>{"A.SAV", "a2.sav", "b.sav"}));
}

TEST(PathResolverTest, DirectoryDoesNotOpenAsFile) {
    testsupport::TempDir dir(true);
    platform::File file;
    EXPECT_FALSE(file.Open("./", "rb"));
}

}  // namespace
