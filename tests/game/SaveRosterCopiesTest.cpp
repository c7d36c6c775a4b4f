// A saved game refreshes the roster copies of the characters that have
// roster files, through the game object's save on a fixture level.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/game/UnwritableItem.h"
#include "tests/game/RosterCopyFiles.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::Contents;
using testsupport::PlayLevelFixture;
using testsupport::RecordOf;

constexpr const char* ROSTER_FILE = "./roster/tq_0000000001.pc";
constexpr const char* COPY_OF_ROSTER_FILE = "./roster/mp/tq_0000000001.pc";
// A copy the lobby marked, under a name of its own.
constexpr const char* MARKED_COPY = "./roster/mp/tq_0000000007.pc";

class SaveRosterCopiesTest : public PlayLevelFixture {
protected:
    void SetUp() override {
        PlayLevelFixture::SetUp();
        NameParty();
    }
    CPlayerCharacter& Member() { return Character(0); }
    // The roster folder afresh: the roster files the case names, written as
    // the character stood before the play that the save keeps.
    void MakeRoster(bool rosterFile, bool markedCopy) {
        testsupport::EmptyRosterFolders();
        // Files that cannot be read come first in the search and are passed
        // over: one without its kind word, one cut inside its actor record.
        ASSERT_TRUE(platform::WriteWholeFile("./roster/tq_0000000000.pc", "\x02"));
        ASSERT_TRUE(platform::WriteWholeFile("./roster/tq_0000000000a.pc", RecordOf(Member()).substr(0, 40)));
        if (rosterFile) testsupport::WriteRosterRecord(ROSTER_FILE, Member());
        if (markedCopy) testsupport::WriteRosterRecord(MARKED_COPY, Member(), true);
    }
};

TEST_F(SaveRosterCopiesTest, ASaveRefreshesTheCopyOfEachCharacterWithARosterFileAndPassesOverDamagedFiles) {
    struct Case {
        const char* what;
        bool rosterFile;
        bool markedCopy;
        uint8_t fromNonPlayer;
        uint8_t rosterBacked;
        uint8_t localControl;
        // The file that receives the character's record, null for none.
        const char* written;
    };
    const Case cases[] = {
        {"a roster file", true, false, 0, 1, 1, COPY_OF_ROSTER_FILE},
        {"a roster file and a marked copy", true, true, 0, 1, 1, nullptr},
        {"a marked copy only", false, true, 0, 1, 1, MARKED_COPY},
        {"neither", false, false, 0, 1, 1, nullptr},
        {"made from another creature", true, false, 1, 1, 1, nullptr},
        {"no roster file to write back", true, false, 0, 0, 1, nullptr},
        {"played on another machine", true, false, 0, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayerCharacter& member = Member();
        member.fromNonPlayer = 0;
        member.rosterBacked = 1;
        member.localControl = 1;
        member.gold = 10;
        MakeRoster(c.rosterFile, c.markedCopy);
        const std::string copyBefore = Contents(COPY_OF_ROSTER_FILE);
        const std::string markedBefore = Contents(MARKED_COPY);
        // Play changes the character; the save keeps it as it is now.
        member.gold = 4321;
        member.fromNonPlayer = c.fromNonPlayer;
        member.rosterBacked = c.rosterBacked;
        member.localControl = c.localControl;
        testsupport::LogCapture log;
        ASSERT_TRUE(game.SaveFile("roster", &World(), nullptr, 0));
        EXPECT_TRUE(log.Contains("CRoster::Activate() : Can't read rendType record"));
        EXPECT_TRUE(log.Contains("cActor::LoadFile : Can't read cActorSaveData record"));
        const std::string now = RecordOf(member);
        const std::string written = c.written != nullptr ? c.written : "";
        EXPECT_EQ(Contents(COPY_OF_ROSTER_FILE), written == COPY_OF_ROSTER_FILE ? now : copyBefore);
        EXPECT_EQ(Contents(MARKED_COPY), written == MARKED_COPY ? now : markedBefore);
        // No temporary file is left beside the copies.
        EXPECT_EQ(platform::ListFiles("./roster/mp", "*.part").size(), 0u);
    }
}

TEST_F(SaveRosterCopiesTest, ASaveThatFailsChangesNoRosterFile) {
    MakeRoster(true, false);
    Member().gold = 4321;
    Add(std::make_unique<testsupport::UnwritableItem>());
    EXPECT_FALSE(game.SaveFile("roster", &World(), nullptr, 0));
    EXPECT_FALSE(platform::PathExists(COPY_OF_ROSTER_FILE));
}

}  // namespace
