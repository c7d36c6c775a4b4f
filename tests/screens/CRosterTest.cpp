/*
 * Drives the roster screen, where a party of up to four is chosen from saved and ready-made
 * characters. The screen keeps three views in step: its entries with the ring and party places
 * that show them, the world's actor list holding the characters themselves, and the files in the
 * roster folder. Tests write files first, open the roster, press its widgets by id and then
 * compare these views. View, New and Delete open a screen on top, and the roster is suspended
 * until that one closes. The last test stands alone and checks the layout tables against the
 * projections.
 */
#include "screens/frontend/CRoster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/RosterFiles.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/RosterView.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "tests/screens/RosterFixture.h"
#include "tests/support/LogCapture.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cFont.h"
#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceString.h"

namespace {

using screentest::RosterFixture;

class CRosterTest : public RosterFixture {
protected:
    // Clicks the ring place's hot spot.
    void PickRing(int32_t place) { Press(roster_->GetRing()[static_cast<size_t>(place)].hotSpotId); }
    // An id without a widget counts as not visible, so checks for hidden widgets also accept ones
    // that were removed.
    bool Visible(int32_t id) {
        const cInterfaceObject* widget = Manager().GetObject(id);
        return widget != nullptr && widget->IsVisible();
    }
    // Gives one name per ring place by matching the place's thing id with the entries, and an
    // empty string for a free place. An id that matches no entry adds nothing, so the list comes
    // out short and the comparison fails.
    std::vector<std::string> RingNames() {
        std::vector<std::string> names;
        for (const RosterRingSlot& slot : roster_->GetRing()) {
            for (const RosterEntry& entry : roster_->GetEntries()) {
                if (entry.thingId == slot.entry) names.push_back(entry.name);
            }
            if (slot.entry == -1) names.push_back("");
        }
        return names;
    }
    // Thing ids of the registry's player characters, in chain order.
    std::vector<int32_t> RegistryCharacters() {
        std::vector<int32_t> ids;
        // Walks the whole chain and keeps the order it finds, which the party order check depends
        // on.
        for (cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            if (thing->thingType == THING_TYPE_PLAYER_CHARACTER) ids.push_back(static_cast<int32_t>(thing->id));
        }
        return ids;
    }
    // Deletes the current selection, so a test must have something deletable selected first. The
    // question has to suspend the roster before it is accepted.
    void ConfirmDelete() {
        Press(roster_->GetGroupButton(CRoster::DELETE));
        ASSERT_NE(roster_->GetConfirmation(), nullptr);
        ASSERT_TRUE(roster_->IsSuspended());
        Press(roster_->GetConfirmation()->acceptId);
        Frames();
    }

    // As a member it captures from before SetUp, so lines logged while the roster loads its files
    // are included.
    testsupport::LogCapture log_;
};

TEST_F(CRosterTest, AnEmptyFolderShowsTheSixReadyMadeCharactersWithNothingToScrollOrDelete) {
    CRoster& roster = OpenRoster();
    EXPECT_EQ(roster.GetPremadeCount(), 6);
    // Newest first: the ready-made characters in reverse order of making.
    EXPECT_EQ(RingNames(), (std::vector<std::string>{"Ready 6", "Ready 5", "Ready 4", "Ready 3", "Ready 2", "Ready 1",
                                                     "", ""}));
    EXPECT_FALSE(Visible(roster.GetLeftScroll()));
    EXPECT_FALSE(Visible(roster.GetRightScroll()));
    // A click must set the selection in the roster and in the actor list alike, as other code may
    // read either one.
    PickRing(0);
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), roster.GetSelected());
    // Ready-made characters have no file to delete, but they can be viewed.
    EXPECT_TRUE(IsButtonDisabled(roster.GetGroupButton(CRoster::DELETE)));
    EXPECT_FALSE(IsButtonDisabled(roster.GetGroupButton(CRoster::VIEW)));
    // An empty place does nothing.
    PickRing(7);
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), roster.GetSelected());
}

TEST_F(CRosterTest, NineCharactersPageByEight) {
    WriteRosterFile("tq_0000000001.pc", "First");
    WriteRosterFile("tq_0000000002.pc", "Second");
    WriteRosterFile("tq_0000000003.pc", "Third");
    // The registry is emptied so that the entries come from the files and the ready-made
    // characters, not from things already in the world.
    world_.GetActorList().Clear();
    CRoster& roster = OpenRoster();
    // Three files and six ready-made characters make nine, one more than the ring holds, so the
    // second page shows just the last entry, Ready 1.
    ASSERT_EQ(roster.GetEntries().size(), 9u);
    EXPECT_EQ(RingNames()[0], "Third");
    EXPECT_TRUE(Visible(roster.GetRightScroll()));
    EXPECT_FALSE(Visible(roster.GetLeftScroll()));
    Press(roster.GetRightScroll());
    Frames();
    EXPECT_EQ(RingNames(), (std::vector<std::string>{"Ready 1", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(Visible(roster.GetLeftScroll()));
    EXPECT_FALSE(Visible(roster.GetRightScroll()));
    Press(roster.GetLeftScroll());
    Frames();
    EXPECT_EQ(RingNames()[0], "Third");
}

TEST_F(CRosterTest, AddRemoveAndTheLimitOfFourAndStartOnlyWithAParty) {
    CRoster& roster = OpenRoster();
    EXPECT_TRUE(IsButtonDisabled(roster.GetStartButton()));
    // Remembers who went to which party place, so that later clicks on a place can be checked
    // against it.
    std::vector<int32_t> order;
    for (int32_t place = 0; place < 4; ++place) {
        PickRing(place);
        order.push_back(roster.GetSelected());
        EXPECT_FALSE(IsButtonDisabled(roster.GetGroupButton(CRoster::ADD)));
        Press(roster.GetGroupButton(CRoster::ADD));
        EXPECT_EQ(roster.GetPartyCount(), place + 1);
        EXPECT_EQ(roster.GetParty()[static_cast<size_t>(place)].occupant, order.back());
        // An occupied place has no caption widget, hence -1; the caption comes back when the
        // member leaves.
        EXPECT_EQ(roster.GetParty()[static_cast<size_t>(place)].captionId, -1);
        EXPECT_FALSE(IsButtonDisabled(roster.GetStartButton()));
    }
    // A member's ring place can no longer be clicked; the fifth cannot join.
    EXPECT_FALSE(Visible(roster.GetRing()[0].hotSpotId));
    PickRing(4);
    // The fifth character can be selected, but with four members Add is disabled.
    EXPECT_TRUE(IsButtonDisabled(roster.GetGroupButton(CRoster::ADD)));
    // Remove the second member through its party place.
    Press(roster.GetParty()[1].hotSpotId);
    EXPECT_EQ(roster.GetSelected(), order[1]);
    // Add and Remove take turns: which one is visible depends on whether the selection is in the
    // party.
    EXPECT_TRUE(Visible(roster.GetGroupButton(CRoster::REMOVE)));
    EXPECT_FALSE(Visible(roster.GetGroupButton(CRoster::ADD)));
    Press(roster.GetGroupButton(CRoster::REMOVE));
    EXPECT_EQ(roster.GetPartyCount(), 3);
    // The freed place stays empty and the members behind it do not move up, which is why the loop
    // below visits places 0, 2 and 3.
    EXPECT_EQ(roster.GetParty()[1].occupant, -1);
    EXPECT_NE(roster.GetParty()[1].captionId, -1);
    // Remove every member: Start is disabled again.
    for (int32_t place : {0, 2, 3}) {
        Press(roster.GetParty()[static_cast<size_t>(place)].hotSpotId);
        Press(roster.GetGroupButton(CRoster::REMOVE));
    }
    EXPECT_EQ(roster.GetPartyCount(), 0);
    EXPECT_TRUE(IsButtonDisabled(roster.GetStartButton()));
}

TEST_F(CRosterTest, StartLeavesExactlyThePartyInPartyOrderAndBackEmptiesTheRegistry) {
    WriteRosterFile("tq_0000000001.pc", "Saved");
    world_.GetActorList().Clear();
    CRoster& roster = OpenRoster();
    std::vector<int32_t> party;
    // The places are picked out of ring order so that party order and ring order differ. Place 0
    // is the saved character; 3 and 5 are ready-made ones.
    for (int32_t place : {3, 0, 5}) {
        PickRing(place);
        party.push_back(roster.GetSelected());
        Press(roster.GetGroupButton(CRoster::ADD));
    }
    // Start posts the level load to the single-player menu.
    Press(roster.GetStartButton());
    const std::vector<sGameMessage> posted = Take(ADDRESS_SINGLE_PLAYER_MENU, -1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_LEVEL_LOAD);
    // With true the party stays in the registry and every other character is removed. The order
    // must be that of joining, not of loading.
    roster.Deactivate(true);
    EXPECT_EQ(RegistryCharacters(), party);
    for (int32_t id : party) {
        auto* member = dynamic_cast<CPlayerCharacter*>(world_.GetActorList().FindById(static_cast<uint32_t>(id)));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->alpha, 1.0f);
        EXPECT_EQ(member->inParty, 1);
    }
    // The first member leads and is selected; the party crosses the level
    // load that starts the game.
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), party[0]);
    // Purge stands for the level load: characters marked as party members have to survive it.
    world_.GetActorList().Purge();
    EXPECT_EQ(RegistryCharacters(), party);

    roster.Activate();
    EXPECT_GT(world_.GetActorList().GetCount(), 0);
    // With false nothing is kept, not even the party that was chosen before.
    roster.Deactivate(false);
    EXPECT_EQ(world_.GetActorList().GetCount(), 0);
}

TEST_F(CRosterTest, ViewShowsTheSelectionOnTheRostersFullSheetUntilItsCloseButton) {
    world_.GetActorList().Clear();
    CRoster& roster = OpenRoster();
    // Modes and widget count are noted before the sheet opens, so each can be compared once it has
    // closed.
    const int32_t inputMode = input_.GetInputMode();
    const int32_t gameMode = GetGameState()->gameMode;
    PickRing(2);
    const int32_t viewed = roster.GetSelected();
    const int32_t widgets = WidgetCount();
    Press(roster.GetGroupButton(CRoster::VIEW));
    const CCharacterSheetInterface* sheet = roster.GetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(roster.IsSuspended());
    EXPECT_TRUE(sheet->IsActive());
    EXPECT_EQ(sheet->mode, CCharacterSheetInterface::MODE_ROSTER);
    // The sheet works on the world's own actor list and shows the selected character by id, not a
    // separate set of things.
    EXPECT_EQ(sheet->things, &world_.GetActorList());
    EXPECT_EQ(sheet->GetShownId(), viewed);
    // Opened from the roster, the sheet must leave the game mode alone.
    EXPECT_EQ(GetGameState()->gameMode, gameMode);
    ASSERT_TRUE(Visible(roster.GetSheetCloseButton()));
    Press(roster.GetSheetCloseButton());
    EXPECT_EQ(roster.GetSheet(), nullptr);
    EXPECT_FALSE(roster.IsSuspended());
    // Closing the sheet returns to the same selection, so the player can go on with Add or Delete.
    EXPECT_EQ(roster.GetSelected(), viewed);
    EXPECT_EQ(input_.GetInputMode(), inputMode);
    EXPECT_EQ(GetGameState()->gameMode, gameMode);
    // The sheet took every widget of its own, its tabs' among them.
    EXPECT_EQ(WidgetCount(), widgets);
}

TEST_F(CRosterTest, RingNamesAreGreyForMembersWhiteWhenSelectedAndBlueOtherwise) {
    CRoster& roster = OpenRoster();
    // Answers -1 when the place has no label, which equals none of the three colours expected
    // below.
    const auto colourAt = [&](int32_t place) -> int32_t {
        const auto* label =
            dynamic_cast<const cInterfaceString*>(Manager().GetObject(roster.GetRing()[static_cast<size_t>(place)].labelId));
        return label != nullptr ? label->GetColour() : -1;
    };
    const int32_t white = 0xFFFF;
    const int32_t blue = MakeColor16(129, 196, 235);
    const int32_t grey = MakeColor16(128, 128, 128);
    PickRing(1);
    Frames();
    // Six ready-made characters fill places 0 to 5; places 6 and 7 are empty and are not checked.
    for (int32_t place = 0; place < 6; ++place) {
        EXPECT_EQ(colourAt(place), place == 1 ? white : blue) << "ring place " << place;
    }
    // Add acts on the selection, ring place 1, and puts it in the first free party place, 0. That
    // is why it is taken out again through party place 0.
    Press(roster.GetGroupButton(CRoster::ADD));
    Frames();
    // The member keeps its name at its ring place, in grey, and cannot be
    // clicked there.
    EXPECT_EQ(colourAt(1), grey);
    EXPECT_FALSE(Visible(roster.GetRing()[1].hotSpotId));
    EXPECT_EQ(colourAt(0), blue);
    // Removed again it is blue once it is no longer selected.
    Press(roster.GetParty()[0].hotSpotId);
    Press(roster.GetGroupButton(CRoster::REMOVE));
    // The removed member is still selected and would be white, so another place is picked before
    // its blue is checked.
    PickRing(0);
    Frames();
    EXPECT_EQ(colourAt(1), blue);
    EXPECT_EQ(colourAt(0), white);
    EXPECT_TRUE(Visible(roster.GetRing()[1].hotSpotId));
}

TEST_F(CRosterTest, DeleteRemovesExactlyTheSelectedFileEvenWhenItStandsInTheParty) {
    WriteRosterFile("tq_0000000001.pc", "Keep");
    WriteRosterFile("tq_0000000002.pc", "Gone");
    WriteRosterFile("tq_0000000003.pc", "Also kept");
    world_.GetActorList().Clear();
    CRoster& roster = OpenRoster();
    // "Gone" is the second entry: ring place 1.
    ASSERT_EQ(RingNames()[1], "Gone");
    PickRing(1);
    const int32_t gone = roster.GetSelected();
    Press(roster.GetGroupButton(CRoster::ADD));
    // Once in the party the character can no longer be clicked in the ring, so it is selected
    // through its party place.
    Press(roster.GetParty()[0].hotSpotId);
    ASSERT_FALSE(IsButtonDisabled(roster.GetGroupButton(CRoster::DELETE)));
    ConfirmDelete();
    EXPECT_FALSE(roster.IsSuspended());
    // The character must vanish from the folder, the party, the registry and the ring together,
    // and its neighbours must close the gap in the ring.
    EXPECT_EQ(ListRosterFiles(), (std::vector<std::string>{"tq_0000000001.pc", "tq_0000000003.pc"}));
    EXPECT_EQ(roster.GetPartyCount(), 0);
    EXPECT_EQ(world_.GetActorList().FindById(static_cast<uint32_t>(gone)), nullptr);
    EXPECT_EQ(RingNames()[0], "Also kept");
    EXPECT_EQ(RingNames()[1], "Keep");
}

TEST_F(CRosterTest, DeletingACharacterWhoseFileIsGoneClosesTheQuestionAndSaysSo) {
    WriteRosterFile("tq_0000000001.pc", "Vanishing");
    world_.GetActorList().Clear();
    CRoster& roster = OpenRoster();
    PickRing(0);
    // The file goes away after the roster has listed it, so the deletion meets an entry without a
    // file.
    ASSERT_TRUE(platform::RemoveFile("./roster/tq_0000000001.pc"));
    ConfirmDelete();
    EXPECT_FALSE(roster.IsSuspended());
    // The question object is still there afterwards but no longer active, unlike the sheet and the
    // creation screen, which are dropped.
    EXPECT_FALSE(roster.GetConfirmation()->IsActive());
    EXPECT_TRUE(log_.Contains("roster file tq_0000000001.pc is gone"));
    // One saved and six ready-made: the entry is still listed, as no file was deleted for it.
    EXPECT_EQ(roster.GetEntries().size(), 7u);
}

TEST_F(CRosterTest, ACharacterCreatedThisSessionIsShownFirstSelectedAndCanBeDeleted) {
    WriteRosterFile("tq_0000000001.pc", "Older");
    world_.GetActorList().Clear();
    CRoster& roster = OpenRoster();
    CreateCharacter(1, 0, 4, "Brand");
    ASSERT_EQ(roster.GetCreation(), nullptr);
    EXPECT_FALSE(roster.IsSuspended());
    // One older file, six ready-made characters and the new one make eight, so the ring is exactly
    // full.
    ASSERT_EQ(roster.GetEntries().size(), 8u);
    EXPECT_EQ(roster.GetEntries().front().name, "Brand");
    EXPECT_EQ(roster.GetSelected(), roster.GetEntries().front().thingId);
    EXPECT_EQ(RingNames()[0], "Brand");
    const std::vector<std::string> files = ListRosterFiles();
    // The new character has its own file as soon as it is created, which is what makes it
    // deletable.
    ASSERT_EQ(files.size(), 2u);
    // No place is picked first: the new character is already selected, and the question must apply
    // to it.
    ConfirmDelete();
    EXPECT_EQ(ListRosterFiles(), (std::vector<std::string>{"tq_0000000001.pc"}));
    EXPECT_EQ(RingNames()[0], "Older");
}

TEST_F(CRosterTest, HostileRosterFilesAreLeftOutWithALogLine) {
    WriteRosterFile("tq_0000000001.pc", "Good");
    world_.GetActorList().Clear();
    // A thing of another kind, and a character cut short.
    {
        platform::File file;
        ASSERT_TRUE(file.Open("./roster/tq_0000000002.pc", "wb"));
        // The first four bytes are read as the thing's kind, low byte first, and give the 5 that
        // the log line names.
        const uint8_t monster[8] = {5, 0, 0, 0, 1, 2, 3, 4};
        ASSERT_EQ(file.Write(monster, 1, sizeof monster), sizeof monster);
    }
    {
        std::string good;
        ASSERT_TRUE(platform::ReadWholeFile("./roster/tq_0000000001.pc", good));
        platform::File file;
        ASSERT_TRUE(file.Open("./roster/tq_0000000003.pc", "wb"));
        // Half of a valid file begins like a real character and then ends early, so it passes the
        // kind check and fails later in the reading.
        ASSERT_EQ(file.Write(good.data(), 1, good.size() / 2), good.size() / 2);
    }
    CRoster& roster = OpenRoster();
    // The good file and the six ready-made characters remain: bad files cost their own entries and
    // do not stop the rest from loading.
    EXPECT_EQ(roster.GetEntries().size(), 7u);
    EXPECT_EQ(RingNames()[0], "Good");
    EXPECT_TRUE(log_.Contains("holds a thing of kind 5, not a character"));
}

TEST_F(CRosterTest, NewThenPreviousOnTheFirstPageReturnsWithoutACharacter) {
    CRoster& roster = OpenRoster();
    // Counting the things before and after shows that leaving the creation screen puts nothing
    // extra in the registry.
    const int32_t count = world_.GetActorList().GetCount();
    Press(roster.GetGroupButton(CRoster::NEW));
    ASSERT_NE(roster.GetCreation(), nullptr);
    EXPECT_TRUE(roster.IsSuspended());
    // The roster's own widgets are hidden while the creation screen is up, so Start cannot be
    // pressed underneath it.
    EXPECT_FALSE(Visible(roster.GetStartButton()));
    Press(roster.GetCreation()->GetPreviousButton());
    Frames();
    EXPECT_EQ(roster.GetCreation(), nullptr);
    EXPECT_FALSE(roster.IsSuspended());
    EXPECT_TRUE(Visible(roster.GetStartButton()));
    EXPECT_EQ(world_.GetActorList().GetCount(), count);
}

// A figure is drawn from a place's x, y and z, but clicks are caught by a separate rectangle in
// the same table row. If either is moved alone, the figure no longer stands in the area that
// selects it.
TEST(RosterViewTest, EveryRingPlaceProjectsIntoItsHotSpotsColumnAndLowerHalf) {
    const platform::gfx::Matrix4x4 view = FigureViewMatrix(44.0f);
    const platform::gfx::Matrix4x4 ring = RosterProjection(false);
    for (const sRosterPlace& place : RING_LAYOUT) {
        float x = 0.0f;
        float y = 0.0f;
        ProjectToScreen(view, ring, RosterViewport(), place.x, place.y, place.z, x, y);
        EXPECT_GE(x, static_cast<float>(place.hotSpotX)) << place.hotSpotX << "," << place.hotSpotY;
        EXPECT_LT(x, static_cast<float>(place.hotSpotX + RING_HOT_SPOT_WIDTH));
        // The projected point must fall in the lower half of the hot spot, which leaves the upper
        // half for the figure rising above it. Left and top edges count as inside, right and
        // bottom edges do not.
        EXPECT_GE(y, static_cast<float>(place.hotSpotY + RING_HOT_SPOT_HEIGHT / 2));
        EXPECT_LT(y, static_cast<float>(place.hotSpotY + RING_HOT_SPOT_HEIGHT));
    }
    // The party row has its own projection and hot spot size but shares the view matrix and the
    // viewport with the ring, so a change to the view affects both layouts.
    const platform::gfx::Matrix4x4 party = RosterProjection(true);
    for (const sRosterPlace& place : PARTY_LAYOUT) {
        float x = 0.0f;
        float y = 0.0f;
        ProjectToScreen(view, party, RosterViewport(), place.x, place.y, place.z, x, y);
        EXPECT_GE(x, static_cast<float>(place.hotSpotX));
        EXPECT_LT(x, static_cast<float>(place.hotSpotX + PARTY_HOT_SPOT_WIDTH));
        EXPECT_GE(y, static_cast<float>(place.hotSpotY + PARTY_HOT_SPOT_HEIGHT / 2));
        EXPECT_LT(y, static_cast<float>(place.hotSpotY + PARTY_HOT_SPOT_HEIGHT));
    }
}

}  // namespace
