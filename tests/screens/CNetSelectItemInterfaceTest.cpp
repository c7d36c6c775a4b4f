/*
 * Drives the window in which a player picks one of this machine's characters for a network game.
 * Tests put characters straight into the world's actor list, open the window, choose a row and
 * press a button, then read the answer: a character's id, or -1 for none. Where a plain character
 * shares its name with a marked copy, the window asks before it overwrites the copy both in the
 * world and on disk. The id waiting for that question is a static of the class, so it is shared
 * between windows and tests.
 */
#include "screens/multiplayer/CNetSelectItemInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/cFileHandle.h"
#include "core/sGameMessage.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "tests/screens/NetSelectFixture.h"
#include "tests/screens/RosterFixture.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace {

constexpr int32_t CHARACTER_FIGURE = 40;
// WriteCopyFile, ReadCopyFile and the checks for a ".part" file beside it share this path, so they
// must change together.
constexpr const char* COPY_FILE = "./roster/mp/tq_0000000009.pc";

class CNetSelectItemInterfaceTest
    : public screentest::NetSelectFixture<CNetSelectItemInterface, screentest::RosterFixture> {
protected:
    // PendingReplaceId is static and outlives a window, so a test that stopped with the question
    // still open would hand its id to the next one.
    void SetUp() override {
        screentest::RosterFixture::SetUp();
        CNetSelectItemInterface::PendingReplaceId = -1;
    }
    // A character of the level in the world; own characters are this
    // machine's, sent ones were chosen for the session, copies came from
    // the multiplayer roster.
    CPlayerCharacter* Add(const char* name, int level, bool own, bool sent, bool copy, uint32_t experience = 0) {
        // One class carries the whole level, so a character added with level 2 must report 2 from
        // GetCharacterLevel.
        auto made = std::make_unique<CPlayerCharacter>();
        made->classCount = 1;
        made->classOrder[0] = 0;
        made->classLevel[0] = static_cast<uint8_t>(level);
        made->abilityScore.fill(12);
        made->experience = experience;
        made->rosterBacked = own ? 1 : 0;
        made->lobbyFlag = sent ? 1 : 0;
        made->lobbyMark = copy ? 1 : 0;
        EXPECT_TRUE(made->Spawn(name, THING_TYPE_PLAYER_CHARACTER, CHARACTER_FIGURE, &world_, Vector3()));
        // The pointer is taken before the move, which leaves made empty. From then on the actor
        // list owns the character, and the pointer is for looking only.
        CPlayerCharacter* added = made.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(made)));
        return added;
    }
    // The copy's file in the multiplayer roster, as the lobby read it.
    void WriteCopyFile(CPlayerCharacter& copy) {
        platform::MakeDirectory("roster");
        platform::MakeDirectory("roster/mp");
        cFileHandle file;
        // A failed ASSERT leaves just this helper; the test that called it carries on.
        ASSERT_EQ(file.Open(COPY_FILE, "wb"), 0);
        ASSERT_TRUE(copy.SaveFile(&file));
    }
    // EXPECT is used here because gtest's ASSERT macros need a function that returns void. The
    // caller owns the character that was read.
    std::unique_ptr<CPlayerCharacter> ReadCopyFile() {
        cFileHandle file;
        EXPECT_EQ(file.Open(COPY_FILE, "rb"), 0);
        return ReadCharacterFile(file, world_);
    }
    std::vector<CPlayerCharacter*> Named(const std::string& name) {
        std::vector<CPlayerCharacter*> found;
        // The walk starts at the first player character and ends at the first thing of another
        // type, so it relies on the list keeping player characters next to each other.
        for (cRenderedThing* thing = world_.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            if (thing->name == name) found.push_back(static_cast<CPlayerCharacter*>(thing));
        }
        return found;
    }
};

// Stranger is not this machine's and gets no row. Brand was sent and Moss is a copy, and both
// carry the same marker; Wanderer is neither and has none.
TEST_F(CNetSelectItemInterfaceTest, OnlyThisMachinesCharactersAreListedWithTheirLevelAndTheMarker) {
    Add("Wanderer", 3, true, false, false);
    Add("Stranger", 2, false, false, false);
    Add("Brand", 1, true, true, false);
    Add("Moss", 4, true, false, true);
    Open();
    // An empty marker would make marked and plain rows look alike, and the comparison below would
    // prove nothing.
    const std::string marker = ScreenText(974);
    ASSERT_FALSE(marker.empty());
    const std::string level = ScreenText(1129);
    EXPECT_EQ(window->GetLines(), (std::vector<std::string>{"Wanderer (" + level + " 3)",
                                                             "Brand (" + level + " 1)" + marker,
                                                             "Moss (" + level + " 4)" + marker}));
    // Accept waits for a row; cancel always answers none.
    EXPECT_TRUE(IsButtonDisabled(window->GetWindow().acceptId));
    Choose(1);
    EXPECT_FALSE(IsButtonDisabled(window->GetWindow().acceptId));
    PressCancel();
    EXPECT_EQ(window->GetAnswer(), -1);
    EXPECT_EQ(Closes(), 1);
    // Closing the window must not disturb the answer, since it is read again afterwards.
    window->Deactivate();
    EXPECT_EQ(window->GetAnswer(), -1);
}

// Rows follow the order of adding: 0 is Wanderer, 1 the plain Brand, 2 its copy. Row 1 is the one
// that would raise the question, so it is left out here.
TEST_F(CNetSelectItemInterfaceTest, ACharacterWithoutACopyAndACopyItselfAreAnsweredAtOnce) {
    const CPlayerCharacter* wanderer = Add("Wanderer", 3, true, false, false);
    const CPlayerCharacter* brand = Add("Brand", 1, true, false, false);
    const CPlayerCharacter* brandCopy = Add("Brand", 1, true, false, true);
    struct Case {
        int32_t row;
        const CPlayerCharacter* answer;
    };
    for (const Case c : {Case{0, wanderer}, Case{2, brandCopy}}) {
        Open();
        Choose(c.row);
        PressAccept();
        EXPECT_EQ(window->GetConfirmationBox(), nullptr) << c.row;
        EXPECT_EQ(window->GetAnswer(), static_cast<int32_t>(c.answer->id)) << c.row;
        EXPECT_EQ(Closes(), 1) << c.row;
        window->Deactivate();
    }
    // The two Brands differ in id, so the answer for row 2 names the copy and not its namesake.
    EXPECT_NE(brand->id, brandCopy->id);
}

TEST_F(CNetSelectItemInterfaceTest, APlainCharacterReplacesItsMarkedCopyOnlyAfterTheQuestionKeepingTheCopysId) {
    CPlayerCharacter* plain = Add("Brand", 2, true, false, false, 5000);
    CPlayerCharacter* copy = Add("Brand", 1, true, false, true, 1000);
    // Ids are noted up front because after the replacement the character is looked up by id, not
    // through the old copy pointer.
    const uint32_t plainId = plain->id;
    const uint32_t copyId = copy->id;
    // The replacement needs this file to exist; without it the copy stays as it was, as the next
    // test shows.
    WriteCopyFile(*copy);
    Open();
    Choose(0);
    PressAccept();
    ASSERT_NE(window->GetConfirmationBox(), nullptr);
    EXPECT_TRUE(window->GetConfirmationBox()->IsActive());
    EXPECT_STREQ(window->GetConfirmationBox()->GetQuestion(), ScreenText(975).c_str());
    // The pending id is the copy's, the one to be overwritten, not that of the chosen row.
    EXPECT_EQ(CNetSelectItemInterface::PendingReplaceId, static_cast<int32_t>(copyId));
    EXPECT_NE(window->GetWindow().darkenAreaId, -1);
    EXPECT_TRUE(IsButtonDisabled(window->GetWindow().acceptId));
    EXPECT_FALSE(Manager().GetObject(window->GetWindow().listId)->IsVisible());
    EXPECT_EQ(Closes(), 0);
    // Cancel goes back to the list with nothing changed.
    ClickWidget(window->GetConfirmationBox()->cancelId);
    Frames(1);
    EXPECT_EQ(window->GetConfirmationBox(), nullptr);
    EXPECT_EQ(window->GetWindow().darkenAreaId, -1);
    EXPECT_TRUE(Manager().GetObject(window->GetWindow().listId)->IsVisible());
    EXPECT_EQ(world_.GetActorList().FindById(copyId), copy);
    EXPECT_EQ(Closes(), 0);
    // Accepted, the copy's id holds the plain character's state.
    PressAccept();
    ClickWidget(window->GetConfirmationBox()->acceptId);
    Frames(2);
    EXPECT_EQ(window->GetAnswer(), static_cast<int32_t>(copyId));
    EXPECT_EQ(Closes(), 1);
    EXPECT_EQ(window->GetConfirmationBox(), nullptr);
    EXPECT_EQ(CNetSelectItemInterface::PendingReplaceId, -1);
    const std::vector<CPlayerCharacter*> brands = Named("Brand");
    // Still two: the plain character stays in the world and the copy is replaced, not joined by a
    // third.
    ASSERT_EQ(brands.size(), 2u);
    auto* replaced = dynamic_cast<CPlayerCharacter*>(world_.GetActorList().FindById(copyId));
    ASSERT_NE(replaced, nullptr);
    // Experience 5000 and level 2 come from the plain character; the copy had 1000 and 1. The
    // lobby flag is set on the replacement alone.
    EXPECT_EQ(replaced->experience, 5000u);
    EXPECT_EQ(replaced->GetCharacterLevel(), 2);
    EXPECT_NE(replaced->lobbyFlag, 0);
    EXPECT_EQ(world_.GetActorList().FindById(plainId), plain);
    EXPECT_EQ(plain->lobbyFlag, 0);
    // The multiplayer roster's file holds it too.
    std::unique_ptr<CPlayerCharacter> onDisk = ReadCopyFile();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->experience, 5000u);
    // The new state is written under the ".part" name first, and nothing may be left there after
    // success.
    EXPECT_FALSE(platform::PathExists(std::string(COPY_FILE) + ".part"));
}

TEST_F(CNetSelectItemInterfaceTest, WhenTheReplacementCannotBeWrittenTheCopyStaysAsItWas) {
    struct Case {
        const char* name;
        bool copyFile;
    };
    // The order matters: the second case leaves a file and a directory on disk, which would spoil
    // "no copy file" if it ran first.
    for (const Case c : {Case{"no copy file", false}, Case{"the file cannot be written", true}}) {
        // Without this the second pass would find four Brands instead of two.
        world_.GetActorList().Clear();
        CPlayerCharacter* plain = Add("Brand", 2, true, false, false, 5000);
        CPlayerCharacter* copy = Add("Brand", 1, true, false, true, 1000);
        const uint32_t copyId = copy->id;
        if (c.copyFile) {
            WriteCopyFile(*copy);
            // Something else holds the name the new state is written under.
            platform::MakeDirectory(std::string(COPY_FILE) + ".part");
        }
        window.reset();
        Open();
        Choose(0);
        PressAccept();
        ASSERT_NE(window->GetConfirmationBox(), nullptr) << c.name;
        ClickWidget(window->GetConfirmationBox()->acceptId);
        Frames(2);
        // The copy's id is answered even though the write failed, and it still leads to the same
        // object with its 1000 experience.
        EXPECT_EQ(window->GetAnswer(), static_cast<int32_t>(copyId)) << c.name;
        EXPECT_EQ(world_.GetActorList().FindById(copyId), copy) << c.name;
        EXPECT_EQ(copy->experience, 1000u) << c.name;
        EXPECT_EQ(plain->lobbyFlag, 0) << c.name;
        EXPECT_EQ(Named("Brand").size(), 2u) << c.name;
        EXPECT_FALSE(IsButtonDisabled(window->GetWindow().cancelId)) << c.name;
        if (c.copyFile) {
            // The old file must survive the failed write with its contents readable.
            std::unique_ptr<CPlayerCharacter> onDisk = ReadCopyFile();
            ASSERT_NE(onDisk, nullptr) << c.name;
            EXPECT_EQ(onDisk->experience, 1000u) << c.name;
        }
    }
}

TEST_F(CNetSelectItemInterfaceTest, WithoutOwnCharactersTheListIsEmptyAndOnlyCancelAnswers) {
    Add("Stranger", 2, false, false, false);
    Open();
    EXPECT_TRUE(window->GetLines().empty());
    EXPECT_TRUE(IsButtonDisabled(window->GetWindow().acceptId));
    // Pressing the disabled Accept must send no close; the cancel after it sends exactly one.
    PressAccept();
    EXPECT_EQ(Closes(), 0);
    PressCancel();
    EXPECT_EQ(Closes(), 1);
    EXPECT_EQ(window->GetAnswer(), -1);
}

}  // namespace
