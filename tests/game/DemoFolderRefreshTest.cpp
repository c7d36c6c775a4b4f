// The demo folder written again over an older one, as the run command does
// after the content builder changed, and the stamp that tells it which
// builder wrote the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InstallKey.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoData.h"

namespace {

std::string Contents(const std::string& path) {
    std::string contents;
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value; a
    // failed read is recorded and the test goes on with what was read.
    EXPECT_TRUE(platform::ReadWholeFile(path, contents)) << path;
    return contents;
}

TEST(DemoFolderRefreshTest, WritingOverAnOlderFolderKeepsThePlayersSavesAndCharactersAndRenewsTheRest) {
    testsupport::TempDir dir;
    struct PlayersFile {
        const char* path;
        const char* contents;
    };
    // Character 101 carries the name of a ready-made one but has been played, so the builder must
    // go by the file being there and leave it; 102 and 103 are absent and are checked for at the
    // end.
    const std::vector<PlayersFile> players = {
        {"savegames/save0001.sav", "a saved game"},
        {"mpsaves/save0002.sav", "a saved network game"},
        {"roster/tq_0000000999.pc", "a character the player made"},
        {"roster/mp/tq_0000000101.pc", "a ready-made character after a network game"},
        {"data/options.prf", "the options the player chose"},
    };
    for (const PlayersFile& file : players) ASSERT_TRUE(forge::WriteTextFile(dir.File(file.path), file.contents));
    // The counterpart to the files above: a file that is the builder's to renew, so its older text
    // must go.
    ASSERT_TRUE(forge::WriteTextFile(dir.File("keymap.txt"), "an older key map\n"));

    ASSERT_TRUE(forge::WriteDemoFolder(dir.Path()));

    for (const PlayersFile& file : players) EXPECT_EQ(Contents(dir.File(file.path)), file.contents) << file.path;
    EXPECT_NE(Contents(dir.File("keymap.txt")), "an older key map\n");
    // The ready-made characters the folder lacked are written.
    EXPECT_TRUE(platform::PathExists(dir.File("roster/mp/tq_0000000102.pc")));
    EXPECT_TRUE(platform::PathExists(dir.File("roster/mp/tq_0000000103.pc")));
}

// The settings file keeps the player's sections and keys; its install key
// names the folder the demo is written in, wherever an older file said the
// game was.
TEST(DemoFolderRefreshTest, TheSettingsFileKeepsThePlayersKeysAndNamesTheFolder) {
    struct Case {
        const char* what;
        // Null means that no settings file is written before the builder runs.
        const char* older;
    };
    // The older file has a lower-case section name, a key spelled " installdir = " with spaces,
    // and CR LF line ends. The builder has to recognise these as the install section and its key,
    // or the old folder would stay in the file beside the new one.
    const Case cases[] = {
        {"no settings file yet", nullptr},
        {"the player's settings and an older folder",
         "[platform]\r\nvideo = fullscreen\r\n; the player's note\r\n"
         "[hkey_local_machine\\software\\quellbrook studios\\zarnholt 2]\r\n"
         "InstallSource=/elsewhere/\r\n installdir = /elsewhere/\r\nLanguage=en\r\n[NETCORE]\r\nport=3001\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        if (c.older != nullptr) {
            ASSERT_TRUE(forge::WriteTextFile(dir.File("zarn2.ini"), c.older));
        }
        ASSERT_TRUE(forge::WriteDemoFolder(dir.Path()));
        platform::Config settings;
        ASSERT_TRUE(settings.Load(dir.File("zarn2.ini")));
        // The install values end in a slash, which the folder's path is given here.
        const std::string base = dir.Path() + "/";
        EXPECT_EQ(settings.GetString(INSTALL_KEY, INSTALL_SOURCE_VALUE, ""), base);
        EXPECT_EQ(settings.GetString(INSTALL_KEY, "InstallDir", ""), base);
        // What follows was planted by the older file, so it has no meaning for the case without
        // one.
        if (c.older == nullptr) continue;
        EXPECT_EQ(settings.GetString("platform", "video", ""), "fullscreen");
        EXPECT_EQ(settings.GetString(INSTALL_KEY, "Language", ""), "en");
        EXPECT_EQ(settings.GetString("NETCORE", "port", ""), "3001");
        // The raw text is searched because a note is not a key that GetString could look up.
        EXPECT_NE(Contents(dir.File("zarn2.ini")).find("; the player's note"), std::string::npos);
        // Searched in the raw text as well, so an old path left in a second line for the same key
        // would still be found.
        EXPECT_EQ(Contents(dir.File("zarn2.ini")).find("/elsewhere/"), std::string::npos);
    }
}

// The lengths sit on both sides of the limit: 128 characters are accepted and 129 refused. An
// empty identity, a path, a space and a line break are refused too.
TEST(DemoFolderRefreshTest, TheStampHoldsOnlyAPlainIdentity) {
    struct Case {
        std::string identity;
        bool written;
    };
    const std::vector<Case> cases = {
        {"3f9a0c", true},
        {std::string(128, 'e'), true},
        {"", false},
        {std::string(129, 'e'), false},
        {"../other", false},
        {"two words", false},
        {"line\nend", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity);
        testsupport::TempDir dir;
        const std::string stamp = dir.File(forge::DEMO_STAMP_FILE);
        // An older stamp is there first, so a refusal can be seen to leave it as it was and not
        // emptied or half replaced.
        ASSERT_TRUE(forge::WriteTextFile(stamp, "older\n"));
        EXPECT_EQ(forge::WriteDemoStamp(dir.Path(), c.identity), c.written);
        // An accepted identity is stored with one line end after it: "3f9a0c" gives seven bytes.
        EXPECT_EQ(Contents(stamp), c.written ? c.identity + "\n" : std::string("older\n"));
    }
}

}  // namespace
