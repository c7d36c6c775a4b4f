/*
 * Checks the manager that keeps object states in a ".sta" file of 460000 bytes, divided into slots
 * as large as its buffer. A current path comes first, from creating, copying, renaming or merely
 * naming a file. Saves then write the buffer into one slot, and loads bring a slot back into a
 * caller's vector or into that same buffer. The calls return 0 on success and 1 on failure. The
 * tests also read the file's raw bytes, so a mistake shared by save and load would still show.
 */
#include "world/clOBJECTSTATEMGR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "tests/support/ByteFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

// Members are built before SetUp runs, so the temporary directory exists by the time "savegames"
// is made. It is also declared before the manager and therefore outlives it.
class ObjectStateTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::MakeDirectory("savegames")); }

    testsupport::TempDir dir{true};
    clOBJECTSTATEMGR manager;
};

TEST_F(ObjectStateTest, ANewFileIsAllZeroAndBecomesTheCurrentOne) {
    EXPECT_EQ(manager.GetPath(), "");
    ASSERT_EQ(manager.CreateInitFile("savegames/one"), 0);
    EXPECT_EQ(manager.GetPath(), "savegames/one.sta");
    EXPECT_EQ(manager.GetCreated(), 1);
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("savegames/one.sta");
    ASSERT_EQ(bytes.size(), 460000u);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
    // No temporary file may stay behind next to the finished one.
    EXPECT_FALSE(platform::PathExists("savegames/one.sta.tmp"));
}

TEST_F(ObjectStateTest, SlotsLieAtTheirIndexTimesTheBufferSize) {
    // The second pass creates the same file again, which has to succeed and wipe the slots of the
    // first pass. Only the buffer size decides where a slot lies; the file is 460000 bytes in both
    // modes.
    for (const bool session : {false, true}) {
        manager.SetBufferSize(session);
        const size_t slotSize = session ? 5000 : 10000;
        ASSERT_EQ(manager.GetBuffer().size(), slotSize);
        ASSERT_EQ(manager.CreateInitFile("savegames/slots"), 0);
        // The buffer still holds what the previous pass loaded, so it is cleared before the two
        // edge bytes are set.
        std::fill(manager.GetBuffer().begin(), manager.GetBuffer().end(), uint8_t{0});
        manager.GetBuffer()[0] = 7;
        manager.GetBuffer()[slotSize - 1] = 9;
        ASSERT_EQ(manager.SaveOBjectStates(3, 2), 0);
        EXPECT_EQ(manager.GetSaveKind(), 2);
        const std::vector<uint8_t> bytes = testsupport::ReadFileBytes("savegames/slots.sta");
        ASSERT_EQ(bytes.size(), 460000u) << "the file keeps its size";
        // Slot 3 covers bytes 30000 to 39999 with the large buffer and 15000 to 19999 with the
        // small one. The first and last byte must land exactly on those edges, and the bytes just
        // outside must stay zero.
        EXPECT_EQ(bytes[3 * slotSize], 7);
        EXPECT_EQ(bytes[4 * slotSize - 1], 9);
        EXPECT_EQ(bytes[3 * slotSize - 1], 0);
        EXPECT_EQ(bytes[4 * slotSize], 0);

        // The 0xAA filling differs from both expected values, so a load that wrote nothing cannot
        // pass.
        std::vector<uint8_t> out(slotSize, 0xAA);
        ASSERT_EQ(manager.LoadObjectStates(3, out), 0);
        EXPECT_EQ(out[0], 7);
        EXPECT_EQ(out[slotSize - 1], 9);
        manager.Reset();
        EXPECT_EQ(manager.GetBuffer()[0], 0);
        // The path is set again after the reset and before the load. The buffer was just seen to
        // be zero, so the 7 found next must come from the file.
        manager.MakeStatePath("savegames/slots");
        ASSERT_EQ(manager.LoadLevelStates(3), 0);
        EXPECT_EQ(manager.GetBuffer()[0], 7);
        // The last slot that fits the file, and the first that does not.
        const int32_t last = static_cast<int32_t>(460000 / slotSize) - 1;
        EXPECT_EQ(manager.SaveOBjectStates(last, 0), 0);
        testsupport::LogCapture log;
        EXPECT_EQ(manager.SaveOBjectStates(last + 1, 0), 1);
        EXPECT_EQ(manager.SaveOBjectStates(-1, 0), 1);
        EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: SaveOBjectStates : Unable to seek to object state location."));
        EXPECT_EQ(manager.LoadObjectStates(last + 1, out), 1);
        EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: LoadObjectStates : Unable to seek to location."));
        // A refused save must not make the file grow.
        EXPECT_EQ(testsupport::ReadFileBytes("savegames/slots.sta").size(), 460000u);
    }
}

TEST_F(ObjectStateTest, AnEmptyPathFailsWithoutALogLine) {
    testsupport::LogCapture log;
    std::vector<uint8_t> out(10000);
    EXPECT_EQ(manager.SaveOBjectStates(3, 1), 1);
    EXPECT_EQ(manager.LoadObjectStates(3, out), 1);
    EXPECT_EQ(manager.LoadLevelStates(3), 1);
    EXPECT_EQ(manager.CopyStateFile("savegames/x"), 1);
    EXPECT_TRUE(log.Lines().empty());
    // An empty name stays empty instead of turning into a bare ".sta", so the path keeps meaning
    // that no file is set.
    manager.MakeStatePath("");
    EXPECT_EQ(manager.GetPath(), "");
}

TEST_F(ObjectStateTest, AShortFileFailsReadsAndCopiesAndKeepsThePath) {
    ASSERT_TRUE(forge::WriteFile("savegames/short.sta", std::vector<uint8_t>(25000, 5)));
    manager.MakeStatePath("savegames/short");
    testsupport::LogCapture log;
    std::vector<uint8_t> out(10000, 0);
    // Slot 3 starts at byte 30000, past the 25000 bytes present, and is reported as a failed read
    // rather than a failed seek.
    EXPECT_EQ(manager.LoadObjectStates(3, out), 1);
    EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: LoadObjectStates : Unable to read object state file."));
    // Slot 2 starts at byte 20000, so only 5000 of its 10000 bytes exist. The call fails, but the
    // vector already holds those 5000; a caller must not take a failed load to mean untouched
    // output.
    EXPECT_EQ(manager.LoadObjectStates(2, out), 1);
    EXPECT_EQ(out[4999], 5) << "the bytes read stay";
    EXPECT_EQ(out[5000], 0);

    // The three bytes already in the target show whether a failed copy has begun to overwrite it.
    ASSERT_TRUE(forge::WriteFile("savegames/target.sta", {1, 2, 3}));
    EXPECT_EQ(manager.CopyStateFile("savegames/target"), 1);
    EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: CopyStateFile : Unable to read object state file."));
    EXPECT_EQ(manager.GetPath(), "savegames/short.sta");
    EXPECT_EQ(testsupport::ReadFileBytes("savegames/target.sta"), (std::vector<uint8_t>{1, 2, 3}));

    EXPECT_EQ(manager.CopyStateFile("nofolder/x"), 1);
    // Naming a file does not check that it exists; the load is the first call to notice.
    manager.MakeStatePath("savegames/missing");
    EXPECT_EQ(manager.LoadObjectStates(0, out), 1);
    EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: LoadObjectStates : Unable to open object state file."));
}

TEST_F(ObjectStateTest, CopiesAndRenamesMoveTheCurrentFile) {
    ASSERT_EQ(manager.CreateInitFile("savegames/first"), 0);
    // Byte 10 of slot 1 lands at 10000 + 10 = 10010 in the file, the offset looked up after the
    // copy and the rename.
    manager.GetBuffer()[10] = 4;
    ASSERT_EQ(manager.SaveOBjectStates(1, 0), 0);
    ASSERT_EQ(manager.CopyStateFile("savegames/second"), 0);
    EXPECT_EQ(manager.GetPath(), "savegames/second.sta");
    EXPECT_EQ(testsupport::ReadFileBytes("savegames/second.sta"), testsupport::ReadFileBytes("savegames/first.sta"));

    // The rename acts on "second.sta", which the copy made current. "first.sta" stays on disk and
    // serves as the occupied name below.
    ASSERT_EQ(manager.RenameStateFile("savegames/third"), 0);
    EXPECT_EQ(manager.GetPath(), "savegames/third.sta");
    EXPECT_FALSE(platform::PathExists("savegames/second.sta"));
    EXPECT_EQ(testsupport::ReadFileBytes("savegames/third.sta")[10010], 4);

    // A rename onto an existing file fails and leaves both as they were.
    testsupport::LogCapture log;
    EXPECT_EQ(manager.RenameStateFile("savegames/first"), 1);
    EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: RenameStateFile : Unable to rename object state file."));
    EXPECT_EQ(manager.GetPath(), "savegames/third.sta");
    EXPECT_TRUE(platform::PathExists("savegames/third.sta"));
    EXPECT_EQ(testsupport::ReadFileBytes("savegames/first.sta")[10010], 4);
}

TEST_F(ObjectStateTest, ClearForgetsTheFileAndResetAlsoEmptiesTheBuffer) {
    ASSERT_EQ(manager.CreateInitFile("savegames/c"), 0);
    manager.SetSaveKind(3);
    manager.GetBuffer()[1] = 8;
    manager.Clear();
    EXPECT_EQ(manager.GetPath(), "");
    EXPECT_EQ(manager.GetCreated(), 0);
    EXPECT_EQ(manager.GetSaveKind(), 0);
    // Clear leaves the buffer's contents alone, so old states can still be read or saved after it;
    // Reset is the call that zeroes them.
    EXPECT_EQ(manager.GetBuffer()[1], 8);
    manager.Reset();
    EXPECT_EQ(manager.GetBuffer()[1], 0);
}

TEST_F(ObjectStateTest, PathsLongerThanTheirFieldAreRefused) {
    const std::string fits(75, 'a');     // 75 + ".sta" = 79 characters
    const std::string tooLong(76, 'a');  // 80 characters
    testsupport::LogCapture log;
    manager.MakeStatePath(fits);
    EXPECT_EQ(manager.GetPath(), fits + ".sta");
    // A refused name leaves the earlier path in force instead of storing a shortened one, which
    // would point at a different file.
    manager.MakeStatePath(tooLong);
    EXPECT_EQ(manager.GetPath(), fits + ".sta");
    EXPECT_TRUE(log.Contains("clOBJECTSTATEMGR :: MakeStatePath : State file name too long."));
    // The length counts with ".sta" added, and all three calls refuse before they change the path
    // or create a file.
    EXPECT_EQ(manager.CreateInitFile(tooLong), 1);
    EXPECT_EQ(manager.CopyStateFile(tooLong), 1);
    EXPECT_EQ(manager.RenameStateFile(tooLong), 1);
    EXPECT_EQ(manager.GetPath(), fits + ".sta");
    EXPECT_FALSE(platform::PathExists(tooLong + ".sta"));
}

}  // namespace
