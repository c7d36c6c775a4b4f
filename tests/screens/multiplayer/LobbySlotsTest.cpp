// The lobby's slots: their lines between the host and the joining machines,
// the host's locks, owners and reviews, players leaving, characters
// uploaded into slots and the rule that lets the host start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/session/NetPacket.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CLobbyConfirmInterface.h"
#include "tests/screens/multiplayer/LobbyFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/saves/CharacterFileWriter.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"

namespace {

using Slot = CArbitrateInterface::sSlot;

// Control characters in a test line pass through unchanged, and the string's terminator is not
// part of the span.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A character file of the content builder.
std::vector<uint8_t> CharacterFile(int32_t id, const std::string& name) {
    forge::CharacterFileSpec spec;
    spec.name = name;
    // The id inside the file. InstallCharacter gets the granted id separately, and the upload test
    // makes the two differ on purpose.
    spec.id = id;
    spec.figure = screentest::READY_MADE_FIGURE;
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 0;
    spec.record.classLevel[0] = 3;
    spec.record.experience = 3000;
    spec.record.rosterBacked = 1;
    return forge::CharacterFile(spec);
}

std::string Describe(const Slot& slot) {
    return std::to_string(static_cast<int32_t>(slot.characterId)) + " " + std::to_string(slot.locked) + " " +
           slot.ownerAddress + " " + slot.playerName + " " + std::to_string(slot.mine);
}

class LobbySlotsTest : public screentest::LobbyFixture {
protected:
    // All slots in order, so that comparing the lists also shows a line that changed the wrong
    // slot.
    std::vector<std::string> Slots() {
        std::vector<std::string> slots;
        for (int32_t slot = 0; slot < CArbitrateInterface::SLOT_COUNT; ++slot) slots.push_back(Describe(lobby->GetSlot(slot)));
        return slots;
    }
    // The host with Bob (player 2) and Cy (player 3) admitted and slot 2
    // unlocked and given to Bob.
    void HostWithBobInSlotTwo() {
        OpenAsHost();
        AddPlayer(2, "Bob");
        AddPlayer(3, "Cy");
        // The unlocking comes first because GiveSlot leaves the owner of a locked slot as it is.
        // Entry 1 is player record 0, which is Bob because he was added first.
        lobby->ToggleLock(1);
        lobby->GiveSlot(1, 1);
        Frames();
        // The tests count the packets that their own steps cause, so those of the preparation are
        // dropped.
        Session().sent.clear();
    }
    // Offers a file whose inner id equals the granted one, as an honest sender would, and discards
    // the reason for a refusal. Tests that go on to use the character in its slot also apply its
    // owner's slot line with the same id.
    bool Upload(int32_t slot, uint32_t id, int32_t player, const std::string& name = "Brenna") {
        const std::vector<uint8_t> file = CharacterFile(static_cast<int32_t>(id), name);
        std::string refusal;
        return lobby->InstallCharacter(slot, id, file, player, refusal);
    }
    bool IsReady() {
        // The start button is brought up to date by the lobby's frame, so one has to run before it
        // is read. That frame can also add a line to the chat, which the start test makes use of.
        Frames();
        return !IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::START_BUTTON));
    }
};

TEST_F(LobbySlotsTest, TheHostsLinesGoOutInTheirFormatToEveryPlayerOrToOne) {
    OpenAsHost();
    lobby->ToggleLock(2);
    std::vector<std::string> lines = Sent(NETPACKET_LOBBY_SLOTS);
    // Nothing was cleared after the opening, so six also shows that opening the lobby sends no
    // slot lines of its own.
    ASSERT_EQ(lines.size(), 6u);
    // The fields are slot, character id, locked, owner address, player name and a closing flag,
    // parted by single blanks. Slot 2 has 0 in the third field because it was just unlocked.
    EXPECT_EQ(lines[0], "0 200000001 1 10.0.0.1 Ann 0");
    EXPECT_EQ(lines[2], "2 200000003 0 10.0.0.1 Ann 0");
    EXPECT_EQ(lines[5], "5 200000006 1 10.0.0.1 Ann 0");
    for (const auto& packet : Session().sent) {
        // Target -1 addresses the players at large, while the answer to one joiner below carries
        // that joiner's id.
        EXPECT_EQ(packet.targetPlayer, -1);
        EXPECT_EQ(packet.excludedPlayer, 0);
    }
    Session().sent.clear();
    // A joiner that asks for them gets them alone.
    lobby->SendSlotLines(4);
    ASSERT_EQ(Session().sent.size(), 6u);
    for (const auto& packet : Session().sent) {
        EXPECT_EQ(packet.kind, NETPACKET_LOBBY_SLOTS);
        EXPECT_EQ(packet.targetPlayer, 4);
        EXPECT_EQ(packet.excludedPlayer, 1);
    }
}

TEST_F(LobbySlotsTest, AJoinerTakesTheHostsLinesAndDropsMalformedOnes) {
    OpenAsJoiner(2);
    const std::vector<std::string> before = Slots();
    struct Case {
        const char* line;
        int32_t slot;
        const char* after;
        bool malformed;
    };
    const Case cases[] = {
        {"0 200000007 0 10.0.0.2 Bob 0", 0, "200000007 0 10.0.0.2 Bob 1", false},
        {"1 -1 1 10.0.0.3 Cy 0", 1, "-1 1 10.0.0.3 Cy 0", false},
        {"2 200000003 0 10.0.0.1 A_very_long_player_name 0 ", 2, "200000003 0 10.0.0.1 A_very_long_play 0", false},
        {"6 200000001 0 10.0.0.2 Bob 0", -1, "", false},
        {"-1 200000001 0 10.0.0.2 Bob 0", -1, "", false},
        {"3 200000001 0 10.0.0.2 Bob", -1, "", true},
        {"3 200000001 0 10.0.0.2 Bob 0 7", -1, "", true},
        {"3 2x0000001 0 10.0.0.2 Bob 0", -1, "", true},
        {"3  200000001 0 10.0.0.2 Bob 0", -1, "", true},
        {"3 200000001 0 10.0.0.2 B\x01o 0", -1, "", true},
        {"", -1, "", true},
    };
    // Carried from case to case, so a later line that disturbs an earlier result is noticed as
    // well.
    std::vector<std::string> expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::LogCapture log;
        lobby->ApplySlotLine(Bytes(c.line), cNetworkObject::HOST_PLAYER_ID);
        if (c.slot >= 0) expected[static_cast<size_t>(c.slot)] = c.after;
        EXPECT_EQ(Slots(), expected);
        EXPECT_EQ(log.Contains("dropped a malformed slot line"), c.malformed);
    }
    // The line is 125 characters long and otherwise well formed for slot 4. A name of 23
    // characters is cut, but a line as long as this is dropped whole and slot 4 keeps its content.
    std::string tooLong = "4 200000001 0 10.0.0.2 " + std::string(100, 'x') + " 0";
    lobby->ApplySlotLine(Bytes(tooLong), cNetworkObject::HOST_PLAYER_ID);
    EXPECT_EQ(Slots(), expected);
}

TEST_F(LobbySlotsTest, TheHostTakesOnlyTheCharacterIdAndOnlyFromTheSlotsOwnerWhileItIsUnlocked) {
    HostWithBobInSlotTwo();
    struct Case {
        const char* what;
        int32_t player;
        const char* line;
        const char* after;
        const char* logged;
    };
    // In the owner's case the line claims a lock, a foreign address and another name, yet only the
    // id 216777350 gets through: the slot stays unlocked and Bob's. The two refusals stand before
    // it because they expect the ready-made id still in place. In the last case player 2 does not
    // own slot 0 either, but the lock is what gets reported. The log counts slots from 1, so index
    // 1 is "slot 2".
    const Case cases[] = {
        {"another joiner", 3, "1 216777350 1 10.0.0.3 Cy 1", "200000002 0 10.0.0.2 Bob 1",
         "player 3 does not own slot 2"},
        {"a machine not in the session", 9, "1 216777350 1 10.0.0.9 Eve 1", "200000002 0 10.0.0.2 Bob 1",
         "player 9 does not own slot 2"},
        {"the owner", 2, "1 216777350 1 10.0.0.9 Mallory 1", "216777350 0 10.0.0.2 Bob 1", nullptr},
        {"a locked slot", 2, "0 216777351 0 10.0.0.2 Bob 0", nullptr, "Slot is locked; can't allow changes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        Session().sent.clear();
        lobby->ApplySlotLine(Bytes(c.line), c.player);
        // The slot is the first character of each line here, one digit in all four cases.
        const int32_t slot = c.line[0] - '0';
        if (c.after != nullptr) {
            EXPECT_EQ(Describe(lobby->GetSlot(slot)), c.after);
        }
        EXPECT_EQ(lobby->GetSlot(0).characterId, CArbitrateInterface::FIRST_READY_MADE_ID);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged));
            // The host's own lines put the sender right.
            EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS).size(), 6u);
        }
    }
    // A joiner's line never says the host chose a saved game.
    EXPECT_EQ(lobby->SlotLine(1), "1 216777350 0 10.0.0.2 Bob 0");
}

// Slot 2 goes to Cy and names 216777399, which sets up the case of an id that is already held by
// another machine's slot.
TEST_F(LobbySlotsTest, AnUploadIsInstalledOnlyForAnUnlockedSlotOfItsSenderUnderTheGrantedId) {
    HostWithBobInSlotTwo();
    lobby->ToggleLock(2);
    lobby->GiveSlot(2, 2);
    lobby->ApplySlotLine(Bytes("2 216777399 0 10.0.0.3 Cy 0"), 3);
    struct Case {
        const char* what;
        int32_t slot;
        uint32_t granted;
        uint32_t inFile;
        int32_t player;
        bool installed;
    };
    // The accepted upload stands last. If it came first, 216777350 would already be a character
    // named Brenna and the refused cases with that id could no longer be told from installed ones.
    const Case cases[] = {
        {"another machine's slot", 1, 216777350, 216777350, 3, false},
        {"a locked slot", 0, 216777350, 216777350, 2, false},
        {"no slot", 6, 216777350, 216777350, 2, false},
        {"an id other than the granted", 1, 216777350, 216777351, 2, false},
        {"an id another machine's slot holds", 1, 216777399, 216777399, 2, false},
        {"a ready-made character's id", 1, 200000004, 200000004, 2, false},
        {"the slot's owner", 1, 216777350, 216777350, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file = CharacterFile(static_cast<int32_t>(c.inFile), "Brenna");
        std::string refusal;
        EXPECT_EQ(lobby->InstallCharacter(c.slot, c.granted, file, c.player, refusal), c.installed);
        const CPlayerCharacter* character = Character(c.inFile);
        // The name has to be compared too: 200000004 exists in the world from the start as a
        // ready-made character, so finding the id alone proves nothing.
        EXPECT_EQ(character != nullptr && character->name == "Brenna", c.installed);
    }
    // The host notes the address the character came from. The start rule needs a character of a
    // joiner's own to have come from the slot's owner.
    EXPECT_EQ(lobby->GetSlot(1).confirmedAddress, "10.0.0.2");
    const CPlayerCharacter* ready = Character(200000004);
    ASSERT_NE(ready, nullptr);
    // The refused file carried this id, and the ready-made character under it has not been
    // replaced.
    EXPECT_EQ(ready->name, "Ready 4");
}

// Walks one lobby through the reasons that hold back the start, one at a time, and returns to a
// ready state in between, so that each false answer has a single new cause. ToggleLock appears in
// pairs because owner and character can be changed only while the slot is open.
TEST_F(LobbySlotsTest, TheStartWaitsForEverySlotLockedOwnedAndReceivedFromItsOwner) {
    OpenAsHost();
    EXPECT_TRUE(IsReady()) << "six ready-made characters";
    lobby->ToggleLock(3);
    EXPECT_FALSE(IsReady()) << "a slot unlocked";
    lobby->ToggleLock(3);
    AddPlayer(2, "Bob");
    EXPECT_FALSE(IsReady()) << "Bob owns no slot";
    lobby->ToggleLock(1);
    lobby->GiveSlot(1, 1);
    lobby->ToggleLock(1);
    // A ready-made character needs no upload, since it is already in the host's world.
    EXPECT_TRUE(IsReady()) << "Bob owns a slot with its ready-made character";

    // Two slots with one character: not ready, and nothing said.
    lobby->ToggleLock(4);
    // Slot 0 holds this same character, so two places now share one id.
    lobby->ChooseCharacter(4, CArbitrateInterface::FIRST_READY_MADE_ID);
    lobby->ToggleLock(4);
    const std::string chat = ChatText();
    EXPECT_FALSE(IsReady());
    EXPECT_EQ(ChatText(), chat);
    lobby->ToggleLock(4);
    lobby->ChooseCharacter(4, CArbitrateInterface::FIRST_READY_MADE_ID + 4);
    lobby->ToggleLock(4);
    EXPECT_TRUE(IsReady());

    // Bob's own character, received from Bob: ready once locked.
    lobby->ToggleLock(1);
    ASSERT_TRUE(Upload(1, 216777350, 2));
    // The upload brings the character into the host's world, and this line from its owner puts it
    // into the slot.
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    lobby->ToggleLock(1);
    EXPECT_TRUE(IsReady());

    // The place goes to Cy, who never sent it: not ready, and said at each
    // refresh while the cause lasts.
    AddPlayer(3, "Cy");
    lobby->ToggleLock(1);
    lobby->GiveSlot(1, 2);
    lobby->ToggleLock(1);
    lobby->ToggleLock(2);
    // Bob gets slot 2 in exchange for slot 1. Without that he would own no slot, which is a reason
    // of its own to hold back the start.
    lobby->GiveSlot(2, 1);
    lobby->ToggleLock(2);
    // The number in the message counts from 1, so 2 stands for slot index 1.
    const std::string waiting = ScreenText(1067) + " 2 " + ScreenText(1068) + " Cy";
    const auto count = [this, &waiting] { return ChatCount(waiting); };
    EXPECT_FALSE(IsReady());
    const int32_t first = count();
    EXPECT_GE(first, 1);
    // Unlocking and locking again leaves the slot as it was but makes the lobby refresh, which
    // repeats the message. The count therefore has to grow beyond the first one.
    lobby->ToggleLock(5);
    lobby->ToggleLock(5);
    EXPECT_FALSE(IsReady());
    EXPECT_GT(count(), first);

    // A character the world does not hold: not ready.
    lobby->ToggleLock(1);
    // Cy owns the slot, so the host accepts the id from him although no such character was
    // uploaded. The gap shows only when the start is judged.
    lobby->ApplySlotLine(Bytes("1 216777999 0 10.0.0.3 Cy 0"), 3);
    lobby->ToggleLock(1);
    EXPECT_FALSE(IsReady());
}

// Being present in the host's world is not enough for a slot to count as ready. The character must
// also have come from the machine that owns the slot, which the test shows by letting Bob name the
// one that Cy sent.
TEST_F(LobbySlotsTest, ASlotIsReadyOnlyForTheCharacterItsOwnerSent) {
    HostWithBobInSlotTwo();
    // Cy sends a character for slot 3, which then takes its ready-made one:
    // Cy's character stays in the host's world, in no slot.
    lobby->ToggleLock(2);
    lobby->GiveSlot(2, 2);
    ASSERT_TRUE(Upload(2, 216777399, 3, "Cyra"));
    lobby->ChooseCharacter(2, CArbitrateInterface::FIRST_READY_MADE_ID + 2);
    lobby->ToggleLock(2);
    // Guards the point of the test: if the character had left the world, the refusal below would
    // have a different cause.
    ASSERT_NE(Character(216777399), nullptr);

    // Bob's own character, sent by Bob: ready.
    ASSERT_TRUE(Upload(1, 216777350, 2));
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    lobby->ToggleLock(1);
    ASSERT_TRUE(IsReady());

    // Bob names Cy's character for his slot: he never sent it.
    lobby->ToggleLock(1);
    lobby->ApplySlotLine(Bytes("1 216777399 0 10.0.0.2 Bob 0"), 2);
    lobby->ToggleLock(1);
    // The host does take the id into the slot, so it is the start rule that holds back the game
    // and not a refused line.
    EXPECT_EQ(lobby->GetSlot(1).characterId, 216777399u);
    EXPECT_FALSE(IsReady());

    // Back to the character he sent: ready again.
    lobby->ToggleLock(1);
    // No second upload is needed: the host still knows that this character came from Bob.
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    lobby->ToggleLock(1);
    EXPECT_TRUE(IsReady());
}

// The two slots differ on purpose: slot 1 holds a character that Bob uploaded, slot 2 still its
// ready-made one. Both must end with the id of their place, 200000002 and 200000003, owned by the
// host and unlocked.
TEST_F(LobbySlotsTest, AJoinerWhoLeavesGivesItsSlotsBackWithTheReadyMadeCharactersOfTheirPlaces) {
    OpenAsHost();
    AddPlayer(2, "Bob");
    Frames();
    for (int32_t slot : {1, 2}) {
        lobby->ToggleLock(slot);
        lobby->GiveSlot(slot, 1);
    }
    ASSERT_TRUE(Upload(1, 216777350, 2));
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    Frames();
    Session().sent.clear();
    RemovePlayer(2);
    Frames();
    EXPECT_EQ(Describe(lobby->GetSlot(1)), "200000002 0 10.0.0.1 Ann 1");
    EXPECT_EQ(Describe(lobby->GetSlot(2)), "200000003 0 10.0.0.1 Ann 1");
    // Two slots changed hands, yet the table goes out once: six lines and not twelve.
    EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS).size(), 6u);
}

TEST_F(LobbySlotsTest, TheHostsReviewAndItsChoiceOfOwnerChangeOnlyAnUnlockedSlot) {
    HostWithBobInSlotTwo();
    ASSERT_TRUE(Upload(1, 216777350, 2, "Brenna"));
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    Frames();
    lobby->AnswerReview(1, false);
    // A refusal empties the slot but leaves its owner, so Bob can name a character again, as the
    // next line from him does.
    EXPECT_EQ(lobby->GetSlot(1).characterId, CArbitrateInterface::NO_CHARACTER);
    EXPECT_EQ(ChatCount(ScreenText(608) + " Bob " + ScreenText(609) + " Brenna."), 1);
    // Counted since the preparation, so neither the upload nor Bob's own line made the host send
    // the table; only the answer did.
    EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS).size(), 6u);
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    lobby->AnswerReview(1, true);
    // Accepting a character locks the slot in the same step.
    EXPECT_EQ(lobby->GetSlot(1).locked, 1);
    EXPECT_EQ(ChatCount(ScreenText(610) + " Bob " + ScreenText(611) + " Brenna."), 1);
    // A locked slot keeps its owner and its character.
    lobby->GiveSlot(1, 2);
    lobby->AnswerReview(1, false);
    EXPECT_EQ(Describe(lobby->GetSlot(1)), "216777350 1 10.0.0.2 Bob 1");

    // Entry 0 is this machine, entry k player record k-1; a larger one
    // changes nothing but the lines still go out; no choice sends nothing.
    lobby->ToggleLock(1);
    const struct {
        int32_t entry;
        const char* after;
        size_t lines;
    } owners[] = {{2, "216777350 0 10.0.0.3 Cy 1", 6},
                  {0, "216777350 0 10.0.0.1 Ann 1", 6},
                  {3, "216777350 0 10.0.0.1 Ann 1", 6},
                  {-1, "216777350 0 10.0.0.1 Ann 1", 0}};
    // The owners build on one another: entry 3 has no player record behind it, so the slot has to
    // keep Ann from the row before.
    for (const auto& owner : owners) {
        Session().sent.clear();
        lobby->GiveSlot(1, owner.entry);
        EXPECT_EQ(Describe(lobby->GetSlot(1)), owner.after) << owner.entry;
        EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS).size(), owner.lines) << owner.entry;
    }
}

TEST_F(LobbySlotsTest, TheHostViewsAnUnlockedSlotsCharacterThenAnswersTheReviewThatFollows) {
    HostWithBobInSlotTwo();
    ASSERT_TRUE(Upload(1, 216777350, 2, "Brenna"));
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    Frames();
    struct Case {
        bool accept;
        const char* after;
    };
    // The refusal comes first because accepting locks the slot, after which Bob's line would be
    // turned away and the view button would be dead.
    const Case cases[] = {{false, "-1 0 10.0.0.2 Bob 1"}, {true, "216777350 1 10.0.0.2 Bob 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        // Puts the character back for the second pass, since the refusal in the first one left the
        // slot empty.
        lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
        Frames();
        const int32_t view = lobby->GetButtonId(CArbitrateInterface::VIEW_BUTTON + 1);
        ASSERT_FALSE(IsButtonDisabled(view));
        ClickWidget(view);
        Frames();
        ASSERT_NE(lobby->GetCharacterSheet(), nullptr);
        ASSERT_TRUE(lobby->GetCharacterSheet()->IsActive());
        EXPECT_EQ(lobby->GetCharacterSheet()->GetShownId(), 216777350);
        EXPECT_TRUE(lobby->IsDimmed());
        // The sheet's close brings the review question, the lobby still
        // dimmed.
        ClickWidget(lobby->GetCharacterSheet()->closeButtonId);
        Frames(2);
        EXPECT_FALSE(lobby->GetCharacterSheet()->IsActive());
        ASSERT_NE(lobby->GetReviewBox(), nullptr);
        ASSERT_TRUE(lobby->GetReviewBox()->IsActive());
        EXPECT_TRUE(lobby->IsDimmed());
        // Leaves only the packets of the answer to be counted: one table of six lines, for a
        // refusal as for an acceptance.
        Session().sent.clear();
        ClickWidget(c.accept ? lobby->GetReviewBox()->GetAcceptId() : lobby->GetReviewBox()->GetCancelId());
        Frames(2);
        EXPECT_FALSE(lobby->GetReviewBox()->IsActive());
        EXPECT_FALSE(lobby->IsDimmed());
        EXPECT_EQ(Describe(lobby->GetSlot(1)), c.after);
        EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS).size(), 6u);
    }
    // A locked slot is not viewed.
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::VIEW_BUTTON + 1));
    Frames();
    EXPECT_FALSE(lobby->GetCharacterSheet()->IsActive());
}

TEST_F(LobbySlotsTest, AJoinersWidgetsFollowWhichSlotsAreItsOwnAndWhichAreLocked) {
    OpenAsJoiner(2);
    Frames();
    // Its first frame asks the host for the lines, once.
    EXPECT_EQ(Sent(NETPACKET_LOBBY_REFRESH).size(), 1u);
    lobby->ApplySlotLine(Bytes("0 200000001 1 10.0.0.1 Ann 0"), cNetworkObject::HOST_PLAYER_ID);
    lobby->ApplySlotLine(Bytes("1 -1 0 10.0.0.2 Bob 0"), cNetworkObject::HOST_PLAYER_ID);
    lobby->ApplySlotLine(Bytes("2 200000003 0 10.0.0.4 Di 0"), cNetworkObject::HOST_PLAYER_ID);
    Frames(2);
    EXPECT_EQ(Sent(NETPACKET_LOBBY_REFRESH).size(), 1u);
    const auto button = [this](int32_t id) { return dynamic_cast<cInterfaceButton*>(Manager().GetObject(id)); };
    // Its own unlocked slot: the name shown but dead, the character
    // choosable.
    EXPECT_FALSE(IsButtonDisabled(lobby->GetNameButtonId(1)));
    EXPECT_FALSE(IsButtonDisabled(lobby->GetCharacterButtonId(1)));
    // A slot without a character (-1 in its line) shows text 970 in place of a name.
    EXPECT_EQ(Caption(lobby->GetCharacterButtonId(1)), ScreenText(970));
    EXPECT_EQ(Caption(lobby->GetNameButtonId(1)), "Bob");
    // Another machine's slot: nothing to press.
    EXPECT_TRUE(IsButtonDisabled(lobby->GetNameButtonId(2)));
    EXPECT_TRUE(IsButtonDisabled(lobby->GetCharacterButtonId(2)));
    // The host's locked slot: its lock's art shows it, but a click does
    // nothing here.
    ASSERT_NE(button(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON)), nullptr);
    // The latch follows the lock in the host's line, although this machine did not set it.
    EXPECT_TRUE(button(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON))->IsSelected());
    Session().sent.clear();
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON));
    Frames();
    EXPECT_EQ(lobby->GetSlot(0).locked, 1);
    // The joiner sends no request either: the click ends on this machine.
    EXPECT_TRUE(Session().sent.empty());
    // Its own slot's line goes to the host when asked; the others' never.
    lobby->SendSlotLines(-1);
    // Of the three slots the host described, only slot 1 carries this machine's address, so one
    // line goes out where the host would send six.
    EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS), std::vector<std::string>{"1 -1 0 10.0.0.2 Bob 0"});
}

}  // namespace
