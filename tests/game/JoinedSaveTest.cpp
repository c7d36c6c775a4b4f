// A joining machine's part of the host's saved games, through the game
// object's frames on a fixture level: the host's save has it write back the
// characters it controls, and a save the host sends is loaded here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveGameRecords.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "core/StringTable.h"
#include "rules/CPlayerCharacter.h"
#include "world/clOBJECTSTATEMGR.h"
#include "tests/game/RosterCopyFiles.h"
#include "tests/game/SessionLevelFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::Contents;
using testsupport::RecordOf;

constexpr int STRING_SAVING_CHARACTERS = 1054;

class JoinedSaveTest : public testsupport::JoinedLevelFixture {
protected:
    void SetUp() override {
        testsupport::JoinedLevelFixture::SetUp();
        NameParty();
    }
    CPlayerCharacter& Member(size_t k) { return Character(k); }
};

TEST_F(JoinedSaveTest, TheHostsSaveHasThisMachineWriteBackTheCharactersItControls) {
    testsupport::EmptyRosterFolders();
    // Aldo has a roster file; Bea a copy the lobby marked; Cato is played on
    // another machine, Dara is one of the characters a new party is made
    // of: both have roster files, which stay as they are.
    ASSERT_TRUE(platform::WriteWholeFile("./roster/tq_0000000000.pc", "\x02\x00"));
    testsupport::WriteRosterRecord("./roster/tq_0000000001.pc", Member(0));
    testsupport::WriteRosterRecord("./roster/mp/tq_0000000005.pc", Member(1), true);
    testsupport::WriteRosterRecord("./roster/tq_0000000003.pc", Member(2));
    testsupport::WriteRosterRecord("./roster/tq_0000000004.pc", Member(3));
    // Bea was loaded from the marked copy, and keeps its mark.
    Member(1).lobbyFlag = 1;
    for (size_t k = 0; k < members.size(); ++k) {
        Member(k).gold = 900 + static_cast<uint32_t>(k);
        Member(k).rosterBacked = 1;
        Member(k).localControl = k == 2 ? 0 : 1;
        Member(k).isTemplate = k == 3 ? 1 : 0;
    }

    testsupport::LogCapture log;
    joiner->HearFromHost(NETPACKET_SAVE_CHARACTERS, {});
    Step();

    EXPECT_EQ(Contents("./roster/mp/tq_0000000001.pc"), RecordOf(Member(0)));
    EXPECT_EQ(Contents("./roster/mp/tq_0000000005.pc"), RecordOf(Member(1)));
    EXPECT_FALSE(platform::PathExists("./roster/mp/tq_0000000003.pc"));
    EXPECT_FALSE(platform::PathExists("./roster/mp/tq_0000000004.pc"));
    // The damaged roster file was passed over, not the end of the work.
    EXPECT_TRUE(log.Contains("CRoster::Activate() : Can't read rendType record"));
    char notice[256] = {};
    ASSERT_GT(GetString(STRING_SAVING_CHARACTERS, notice, sizeof notice), 0);
    EXPECT_TRUE(Holds(PanelLines(), notice));
}

}  // namespace

namespace {

constexpr uint32_t FADE_HURRY_MS = 190;
constexpr uint32_t SENT_NUMBER = 123;

TEST_F(JoinedSaveTest, TheHostsSaveIsLoadedHereMarksTheCopiesOfThisMachinesCharactersAndIsThenDeleted) {
    clock.observer = [this](int) { clock.Sleep(FADE_HURRY_MS); };
    // The host's game: this machine's game as it stands, saved.
    Member(0).gold = 321;
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    const std::string written = SavePath("./mpsaves", game.GetLastSaveName());
    std::string save;
    ASSERT_TRUE(platform::ReadWholeFile(written, save));
    platform::RemoveFile(written);
    platform::RemoveFile(StatePathOf(written));
    // Aldo's copy of this machine lies in "./roster/mp"; Bea's does not.
    testsupport::EmptyRosterFolders();
    testsupport::WriteRosterRecord("./roster/mp/tq_0000000001.pc", Member(0), true);
    Member(0).gold = 5;
    Member(0).rosterBacked = 0;
    Member(1).rosterBacked = 1;

    // A save of this machine's own has the number the host's save carries.
    const std::string own = SavePath("./mpsaves", SaveFileName(SENT_NUMBER));
    ASSERT_TRUE(platform::WriteWholeFile(own, "this machine's own save"));
    ASSERT_TRUE(platform::WriteWholeFile(StatePathOf(own), "its object states"));

    std::vector<uint8_t> payload;
    ASSERT_TRUE(PackPayload(SaveFileName(SENT_NUMBER), std::vector<uint8_t>(save.begin(), save.end()), payload));
    joiner->SetSessionState(NETSTATE_JOINED);
    testsupport::LogCapture log;
    joiner->HearFromHost(NETPACKET_SAVE_GAME, payload);
    Step();
    Step();

    EXPECT_FALSE(log.Contains("Invalid save file.\n"));
    // The host sends no object states: the level's objects keep their own.
    EXPECT_TRUE(log.Contains("CGame::LoadFile : .sta file does not exist."));
    EXPECT_EQ(World().GetLevelId(), 42);
    EXPECT_EQ(Member(0).gold, 321u);
    EXPECT_EQ(Member(0).rosterBacked, 1);
    EXPECT_EQ(Member(0).receivedCopy, 1);
    EXPECT_EQ(Member(1).rosterBacked, 0);
    EXPECT_EQ(Member(1).receivedCopy, 0);
    // A joining machine keeps no copy of the host's save, and its own stays.
    EXPECT_EQ(ListSaves("./mpsaves").size(), 0u);
    EXPECT_EQ(platform::ListFiles("./mpsaves", "*").size(), 2u);
    EXPECT_EQ(Contents(own), "this machine's own save");
    EXPECT_EQ(Contents(StatePathOf(own)), "its object states");
    // Loaded, it tells the host it is ready.
    EXPECT_EQ(joiner->GetSessionState(), NETSTATE_READY);
}

// A rejoining machine is sent the object states of the host's level before
// the save: they are written beside it, and the level loads with them (the
// doors the host opened stay open here).
TEST_F(JoinedSaveTest, TheHostsObjectStatesArriveBeforeItsSaveAndTheLevelLoadsWithThem) {
    clock.observer = [this](int) { clock.Sleep(FADE_HURRY_MS); };
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    const std::string written = SavePath("./mpsaves", game.GetLastSaveName());
    std::string save;
    std::string states;
    ASSERT_TRUE(platform::ReadWholeFile(written, save));
    ASSERT_TRUE(platform::ReadWholeFile(StatePathOf(written), states));
    ASSERT_EQ(states.size(), static_cast<size_t>(clOBJECTSTATEMGR::FILE_SIZE));
    platform::RemoveFile(written);
    platform::RemoveFile(StatePathOf(written));
    // The host's level (42, the first slot of a network game) holds an
    // object the host changed.
    constexpr size_t CHANGED = 11;
    states[CHANGED] = '\x5C';

    std::vector<uint8_t> statesPayload;
    std::vector<uint8_t> savePayload;
    const std::string name = SaveFileName(SENT_NUMBER);
    ASSERT_TRUE(PackPayload(name + NET_STATES_ENDING, std::vector<uint8_t>(states.begin(), states.end()),
                            statesPayload));
    ASSERT_TRUE(PackPayload(name, std::vector<uint8_t>(save.begin(), save.end()), savePayload));
    joiner->SetSessionState(NETSTATE_LATE_JOIN_ACCEPTED);
    testsupport::LogCapture log;
    joiner->HearFromHost(NETPACKET_SAVE_GAME, statesPayload);
    Step();
    EXPECT_FALSE(platform::PathExists(SavePath("./mpsaves", name))) << "the states wait for their save";
    joiner->HearFromHost(NETPACKET_SAVE_GAME, savePayload);
    Step();
    Step();

    EXPECT_FALSE(log.Contains("Invalid save file.\n"));
    EXPECT_FALSE(log.Contains("CGame::LoadFile : .sta file does not exist."));
    EXPECT_EQ(World().GetLevelId(), 42);
    const std::string path = SavePath("./mpsaves", name);
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(path));
    EXPECT_EQ(Contents(StatePathOf(path)), states);
    EXPECT_EQ(GetObjectStateManager().GetBuffer()[CHANGED], 0x5C);
}

}  // namespace
