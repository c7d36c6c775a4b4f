// A joining machine's part of the host's saved games, through the game
// object's frames on a fixture level: the host's save has it write back the
// characters it controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/session/NetPacket.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "core/StringTable.h"
#include "rules/CPlayerCharacter.h"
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
