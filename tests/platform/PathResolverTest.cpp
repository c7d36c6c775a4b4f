/*
 * Checks how game paths, written with backslashes and in any case, become real paths on disk, and
 * how generated files are kept apart from shipped ones. ResolvePath serves reading: it looks in
 * the generated folder first, when one is set, and then in place. ResolveGeneratedPath picks where
 * to write, and DefaultGeneratedFolder derives that folder from the config, the environment and
 * the data folder. The generated folder and the environment are shared by the whole process, so
 * two small guard classes put them back when a test ends.
 */
#include "platform/fs/PathResolver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/FolderKey.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PathResolverTest, ResolvesBackslashesAndMixedCaseToExistingFile) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("data"));
    ASSERT_TRUE(platform::MakeDirectory("data/Interface"));
    ASSERT_TRUE(platform::WriteWholeFile("data/Interface/MainMenu.bmp", "x"));

    // Each component is matched by itself: DATA finds data, interface finds Interface,
    // mainmenu.BMP finds MainMenu.bmp. A leading ./ stays in the result.
    EXPECT_EQ(platform::ResolvePath("DATA\\interface\\mainmenu.BMP"), "data/Interface/MainMenu.bmp");
    EXPECT_EQ(platform::ResolvePath("./Data/INTERFACE/MainMenu.bmp"), "./data/Interface/MainMenu.bmp");
    std::string contents;
    EXPECT_TRUE(platform::ReadWholeFile(".\\data\\interface\\MAINMENU.bmp", contents));
    EXPECT_EQ(contents, "x");
}

TEST(PathResolverTest, KeepsMissingComponentsAsWritten) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("SaveGames"));
    // The existing folder takes its real case, while the new file keeps the case the caller gave
    // it. This lets a save be created under the name asked for.
    EXPECT_EQ(platform::ResolvePath("savegames\\New.sav"), "SaveGames/New.sav");
    EXPECT_EQ(platform::ResolvePath("nothere/Sub/File.txt"), "nothere/Sub/File.txt");
}

TEST(PathResolverTest, SeesFilesCreatedAfterAnEarlierLookup) {
    testsupport::TempDir dir(true);
    // This lookup finds nothing. If that miss were remembered, the same call after the write would
    // still return LATE.txt.
    EXPECT_EQ(platform::ResolvePath("LATE.txt"), "LATE.txt");
    ASSERT_TRUE(platform::WriteWholeFile("late.txt", "1"));
    EXPECT_EQ(platform::ResolvePath("LATE.txt"), "late.txt");
}

// Sets the generated-files folder while it lives.
class GeneratedFolder {
public:
    explicit GeneratedFolder(const std::string& folder) { platform::SetGeneratedFolder(folder); }
    // Clears the setting instead of bringing back an earlier one, so these objects must not be
    // nested.
    ~GeneratedFolder() { platform::SetGeneratedFolder(""); }
};

TEST(PathResolverTest, GeneratedFileShadowsTheDataFileOfItsName) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(platform::MakeDirectory("data"));
    ASSERT_TRUE(platform::MakeDirectory("data/lmm"));
    ASSERT_TRUE(platform::WriteWholeFile("data/lmm/rand.lmm", "shipped"));
    ASSERT_TRUE(platform::WriteWholeFile("data/lmm/keep.lmm", "data"));
    GeneratedFolder generated(dir.File("gen"));

    const std::string target = platform::ResolveGeneratedPath(".\\Data\\LMM\\rand.lmm");
    EXPECT_EQ(target, dir.File("gen/Data/LMM/rand.lmm"));
    ASSERT_TRUE(platform::WriteWholeFile(target, "generated"));

    std::string contents;
    // Read by the ordinary data path in yet another case, the name leads to the generated copy.
    // The shipped file stays untouched beneath it, and keep.lmm, which has no generated copy,
    // still comes from data.
    ASSERT_TRUE(platform::ReadWholeFile("./data/lmm/RAND.LMM", contents));
    EXPECT_EQ(contents, "generated");
    ASSERT_TRUE(platform::ReadWholeFile("data\\lmm\\keep.lmm", contents));
    EXPECT_EQ(contents, "data");
    // A second generation writes over the first copy, whatever the case.
    EXPECT_EQ(platform::ResolveGeneratedPath("data/lmm/Rand.lmm"), target);
}

TEST(PathResolverTest, GeneratedPathsStayInsideTheGeneratedFolder) {
    testsupport::TempDir dir(true);
    {
        // The inner block ends this setting before the last check, which needs no generated folder
        // and finds the plain.txt written below.
        GeneratedFolder generated(dir.File("gen"));
        EXPECT_EQ(platform::ResolveGeneratedPath("../escape.txt"), "");
        // Going down one folder and up two ends one level above the start, so the whole path
        // counts, not just its first component. The refusal is an empty string.
        EXPECT_EQ(platform::ResolveGeneratedPath("Data/../../escape.txt"), "");
        // An absolute path comes back as it is and is not moved under the generated folder.
        EXPECT_EQ(platform::ResolveGeneratedPath(dir.File("Plain.TXT")), dir.File("Plain.TXT"));
        ASSERT_TRUE(platform::WriteWholeFile("plain.txt", "data"));
        ASSERT_TRUE(platform::WriteWholeFile(platform::ResolveGeneratedPath("a/b/c.txt"), "x"));
        EXPECT_TRUE(platform::IsDirectory(dir.File("gen/a/b")));
        // A path that climbs out is never looked up in the generated folder.
        EXPECT_EQ(platform::ResolvePath("../x/plain.txt"), "../x/plain.txt");
    }
    // Without a generated folder a generated file is written in place.
    EXPECT_EQ(platform::ResolveGeneratedPath("Plain.TXT"), "plain.txt");
}

TEST(PathResolverTest, TheGeneratedSettingNamesTheDefaultFolder) {
    platform::Config& config = platform::GetConfig();
    config.SetValue("platform", "generated", "/var/tmp/zarn2-generated");
    EXPECT_EQ(platform::DefaultGeneratedFolder("/games/one"), "/var/tmp/zarn2-generated");
    config.SetValue("platform", "generated", "");
    // The changed setting shows at once, so the config is read on each call and not remembered
    // from the first.
    EXPECT_NE(platform::DefaultGeneratedFolder("/games/one"), "/var/tmp/zarn2-generated");
}

// Sets an environment variable while it lives, and restores it after.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        // Copied because setenv may invalidate the text that getenv returned. had_ tells a
        // variable that was unset from one that was set but empty.
        if (had_) before_ = before;
        setenv(name, value, 1);
    }
    ~EnvironmentValue() {
        if (had_) {
            setenv(name_, before_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, when the first had already done so.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    bool had_ = false;
    std::string before_;
};

// Two games of one user in two data folders (a host and a joiner on one
// machine) generate their levels into folders of their own, and a game in
// the same data folder finds its own again.
TEST(PathResolverTest, EachDataFolderGeneratesIntoAFolderOfItsOwnInTheCache) {
    const EnvironmentValue cache("XDG_CACHE_HOME", "/var/cache/tester");
    const std::string one = platform::DefaultGeneratedFolder("/games/one");
    const std::string two = platform::DefaultGeneratedFolder("/games/two");
    EXPECT_NE(one, two);
    EXPECT_EQ(platform::DefaultGeneratedFolder("/games/one"), one);
    EXPECT_EQ(one, "/var/cache/tester/zarn2/" + platform::FolderKey("/games/one"));
    EXPECT_EQ(platform::FolderKey("/games/one").size(), 16u);
    // A relative XDG_CACHE_HOME is ignored, and the folder falls back to .cache under HOME. This
    // object goes before the one named cache, so the variable steps back to /var/cache/tester and
    // then to its value before the test.
    const EnvironmentValue relative("XDG_CACHE_HOME", "cache");
    const EnvironmentValue home("HOME", "/home/tester");
    EXPECT_EQ(platform::DefaultGeneratedFolder("/games/two"),
              "/home/tester/.cache/zarn2/" + platform::FolderKey("/games/two"));
}

TEST(PathResolverTest, WildcardMatchIgnoresCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A question mark takes exactly one character, so snap12.tga has one too many; a star may take
    // none, so it matches even an empty name.
    const Case cases[] = {
        {"*.sav", "game1.SAV", true}, {"*.sav", "game1.sa", false}, {"snap?.tga", "snap1.tga", true},
        {"snap?.tga", "snap12.tga", false}, {"*", "", true}, {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(PathResolverTest, ListingIsSortedAndFiltered) {
    testsupport::TempDir dir(true);
    for (const char* name : {"b.sav", "A.SAV", "c.txt", "a2.sav"}) ASSERT_TRUE(platform::WriteWholeFile(name, ""));
    // A.SAV passes the filter despite its case. It precedes a2.sav whether or not case counts in
    // sorting, since a dot sorts before a 2.
    const auto names = platform::ListFiles(".", "*.sav");
    EXPECT_EQ(names, (std::vector<std::string>{"A.SAV", "a2.sav", "b.sav"}));
}

TEST(PathResolverTest, DirectoryDoesNotOpenAsFile) {
    testsupport::TempDir dir(true);
    platform::File file;
    // On Linux fopen with "rb" succeeds on a folder and only reading fails, so success of such a
    // call alone would not be enough.
    EXPECT_FALSE(file.Open("./", "rb"));
}

}  // namespace
