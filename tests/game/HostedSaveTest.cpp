// The host's saved games of a network session, through the game object's
// frames on a fixture level.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/FileSystem.h"
#include "core/SaveGameRecords.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/RosterCopyFiles.h"
#include "tests/game/SessionLevelFixture.h"

namespace {

using testsupport::Contents;
using testsupport::RecordOf;

class HostedSaveTest : public testsupport::HostedLevelFixture {
protected:
    void SetUp() override {
        testsupport::HostedLevelFixture::SetUp();
        NameParty();
    }
    CPlayerCharacter& Member(size_t k) { return Character(k); }
};

TEST_F(HostedSaveTest, ANetworkSaveWritesTheCopyUnderTheRosterFilesNameEvenBesideAMarkedCopy) {
    testsupport::EmptyRosterFolders();
    testsupport::WriteRosterRecord("./roster/tq_0000000001.pc", Member(0));
    testsupport::WriteRosterRecord("./roster/mp/tq_0000000007.pc", Member(0), true);
    const std::string marked = Contents("./roster/mp/tq_0000000007.pc");
    Member(0).gold = 4321;
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    EXPECT_EQ(Contents("./roster/mp/tq_0000000001.pc"), RecordOf(Member(0)));
    EXPECT_EQ(Contents("./roster/mp/tq_0000000007.pc"), marked);
    EXPECT_EQ(ListSaves("./mpsaves").size(), 1u);
}

}  // namespace
