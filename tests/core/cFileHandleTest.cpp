/*
 * Checks how a game file name becomes a path and how cFileHandle opens, reads, positions and
 * closes the file behind it. The extension selects the folder, so the tests create their files at
 * the resolved place inside a temporary folder and then open them by bare name. Results are plain
 * numbers: 0 for success, -2 for a failed open and -1 for most calls on a closed handle.
 * OpenGameFile and CloseGameFile offer the same handle through a pointer.
 */
#include "core/cFileHandle.h"

#include <gtest/gtest.h>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

TEST(cFileHandleTest, ResolvesNamesThroughTheExtensionTable) {
    struct Case {
        const char* name;
        const char* path;
    };
    // The table's text is put in front of the name as it stands: bank.cnk becomes
    // ./data/inkbank.cnk because no slash follows ink. With a second dot, a.b.wsm no longer
    // matches its extension's folder, although wall.wsm opens from data/wsm further down. Names
    // starting with a drive or two backslashes are kept, and a name without a dot is dropped,
    // leaving only ./.
    const Case cases[] = {
        {"options.prf", "./data/options.prf"},
        {"mstat.cfg", "./mstat.cfg"},
        {"keymap.txt", "./keymap.txt"},
        {"hero.wav", "./data/sound/hero.wav"},
        {"figure.cnb", "./data/anims/figure.cnb"},
        {"bank.cnk", "./data/inkbank.cnk"},
        {"a.b.wsm", "./a.b.wsm"},
        {"WALL.INK", "./WALL.INK"},
        {"./savegames/x.sav", "././savegames/x.sav"},
        {"C:\\game\\x.q", "C:\\game\\x.q"},
        {"\\\\server\\x.q", "\\\\server\\x.q"},
        {"noextension", "./"},
    };
    for (const Case& c : cases) EXPECT_EQ(cFileHandle::ResolveName(c.name), c.path) << c.name;
}

TEST(cFileHandleTest, OpensReadsSeeksAndTracksPosition) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteTextFile("data/options.prf", "0123456789"));

    cFileHandle handle;
    ASSERT_EQ(handle.Open("options.prf", "rb"), 0);
    char buffer[16] = {};
    // Read takes the item size before the count and returns whole items, while Tell counts bytes:
    // two items of 4 leave the position at 8.
    EXPECT_EQ(handle.Read(buffer, 4, 2), 2);
    EXPECT_EQ(handle.Tell(), 8);
    // Only two bytes remain: one whole item of 4 cannot be read and the
    // position moves by the bytes that were actually there.
    EXPECT_EQ(handle.Read(buffer, 4, 1), 0);
    EXPECT_EQ(handle.Tell(), 10);
    // The second argument of Seek is the origin: 0 counts from the start, 1 from the current
    // position. Reading the byte at 3 moves the position to 4, which the failed seek must then
    // keep.
    EXPECT_EQ(handle.Seek(3, 0), 0);
    EXPECT_EQ(ReadGameFileByte(&handle), '3');
    EXPECT_EQ(handle.Seek(-100, 1), -1);  // before the start: reported, position kept
    EXPECT_EQ(handle.Tell(), 4);
    EXPECT_EQ(handle.Close(), 0);
    EXPECT_EQ(handle.Close(), -1);
    EXPECT_EQ(handle.Read(buffer, 1, 1), -1);
    EXPECT_EQ(handle.Seek(0, 0), -1);
    // On a closed handle Tell answers 0 and not -1, so its result doesn't tell a closed file from
    // one at its start.
    EXPECT_EQ(handle.Tell(), 0);
}

TEST(cFileHandleTest, FailuresReportMinusTwoAndNull) {
    testsupport::TempDir dir(true);
    cFileHandle handle;
    EXPECT_EQ(handle.Open("missing.wsm", "rb"), -2);
    // This name resolves to ./, which is a folder, so the open fails just as it does for a missing
    // file.
    EXPECT_EQ(handle.Open("noextension", "rb"), -2);
    EXPECT_EQ(OpenGameFile("missing.wsm", true, true), nullptr);
    EXPECT_EQ(CloseGameFile(nullptr), -1);
}

TEST(cFileHandleTest, UntrustedNamesStayInsideTheDataFolders) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteTextFile("data/wsm/ok.wsm", "x"));
    testsupport::LogCapture log;
    cFileHandle handle;
    // A plain name opens through this call as it does through Open, so the refusals below come
    // from the form of the names.
    EXPECT_EQ(handle.OpenUntrusted("ok.wsm", "rb"), 0);
    // The names climb out with either kind of slash, climb out after first going into a folder,
    // start at a root or a drive, or are empty. Each gives the same -2 as a missing file, and the
    // log tells a refusal apart.
    for (const char* name : {"../ok.wsm", "a/../../x.wsm", "..\\x.wsm", "/etc/passwd.txt", "C:x.wsm", ""}) {
        EXPECT_EQ(handle.OpenUntrusted(name, "rb"), -2) << name;
    }
    EXPECT_TRUE(log.Contains("refused file name"));
}

TEST(cFileHandleTest, OpensThroughTheTableWhateverTheCaseOnDisk) {
    // The data folders and files exist in another letter case than the
    // table and the names use, and a name may carry backslashes.
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteTextFile("Data/WSM/Wall.WSM", "wall"));
    ASSERT_TRUE(forge::WriteTextFile("SaveGames/SLOT1.sav", "slot"));
    ASSERT_TRUE(forge::WriteTextFile("roster/Hero.pc", "hero"));
    ASSERT_TRUE(forge::WriteTextFile("data/wsm/Sub/Deep.wsm", "deep"));
    struct Case {
        const char* name;
        const char* contents;
    };
    // Folders and file names are both matched without regard to case: wall.wsm is found as
    // Data/WSM/Wall.WSM, and sub\DEEP.wsm as data/wsm/Sub/Deep.wsm.
    const Case cases[] = {
        {"wall.wsm", "wall"},
        {"slot1.sav", "slot"},
        {"HERO.pc", "hero"},
        {"sub\\DEEP.wsm", "deep"},
    };
    for (const Case& c : cases) {
        cFileHandle handle;
        ASSERT_EQ(handle.Open(c.name, "rb"), 0) << c.name;
        std::string contents;
        ASSERT_TRUE(handle.ReadRest(contents)) << c.name;
        EXPECT_EQ(contents, c.contents) << c.name;
    }
}

TEST(cFileHandleTest, OpenGameFileWritesAndReadsBack) {
    testsupport::TempDir dir(true);
    // settings.prf resolves to ./data/settings.prf, so the folder has to be there before the file
    // can be created.
    ASSERT_TRUE(platform::MakeDirectory("data"));
    cFileHandle* out = OpenGameFile("settings.prf", true, false);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Write("abc", 1, 3), 3);
    // The file is closed before it is read back, since written bytes may still sit in a buffer
    // until then.
    EXPECT_EQ(CloseGameFile(out), 0);
    std::string contents;
    ASSERT_TRUE(platform::ReadWholeFile("data/settings.prf", contents));
    EXPECT_EQ(contents, "abc");
}

}  // namespace
