// The lobby's characters and the session's start: the roster loaded into
// the world, the choice of a character for a slot, the host's start of a
// new game and a joining machine following it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "net/session/CharacterInstall.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetPacket.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "tests/screens/multiplayer/LobbyFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "core/SaveGameRecords.h"
#include "gamemaster/CGameMaster.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/saves/CharacterFileWriter.h"

namespace {

// The span only borrows the string's bytes. A string made inside a call's argument list lives
// until that call ends, which is long enough for ApplySlotLine and UnpackPayload; a span kept past
// its string would dangle.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Adds to the lobby fixture what these tests ask repeatedly: which characters stand in the world
// and in what order, an item in a character's hands, and the messages bound for the game.
class LobbyStartTest : public screentest::LobbyFixture {
protected:
    // Walks on from the first player character and stops at the first thing of another type, so it
    // relies on the actor list keeping things of one type together. Names come back in list order,
    // and the tests compare that order too.
    std::vector<std::string> CharacterNames() {
        std::vector<std::string> names;
        for (const cRenderedThing* thing = world_.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            names.push_back(thing->name);
        }
        return names;
    }
    // The actor list takes ownership of the item and the inventory gets only a pointer to it. The
    // reference is taken before the move because the unique pointer is null afterwards. EXPECT is
    // used since ASSERT cannot stand in a function that returns a value.
    CEquipment& GiveItem(CPlayerCharacter& character) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = 0;
        CEquipment& placed = *item;
        EXPECT_TRUE(world_.GetActorList().Add(std::move(item)));
        EXPECT_TRUE(character.AddToInventory(&placed));
        return placed;
    }
    // Takes everything waiting for the game and keeps one code, so messages with other codes are
    // gone after the call. The joiner test counts on this: its second round expects no load
    // although the first round produced one.
    std::vector<sGameMessage> ToTheGame(int32_t code) {
        std::vector<sGameMessage> found;
        for (const sGameMessage& message : Take(ADDRESS_GAME, 0)) {
            if (message.code == code) found.push_back(message);
        }
        return found;
    }

    // One melee record makes index 0 valid, the index GiveItem puts into each item.
    testsupport::ItemTableScope items_{{}, {testsupport::MakeItemRecord(ITEM_KIND_MELEE)}};
};

TEST_F(LobbyStartTest, TheRosterOfBothFoldersStandsInTheWorldBesideTheReadyMadeCharacters) {
    WriteRosterFile("roster/tq_0000000001.pc", "Gwen", 2);
    WriteRosterFile("roster/mp/tq_0000000002.pc", "Hald", 3);
    WriteRosterFile("roster/mp/tq_0000000003.pc", "Iona", 1);
    // The length is given because the text holds zero bytes and would otherwise end at the first
    // one: four leading bytes and the five of "short" make nine. Its name never appears among the
    // expected characters, so a broken file must not stop the others from loading.
    ASSERT_TRUE(platform::WriteWholeFile("roster/mp/tq_0000000004.pc", std::string("\x02\x00\x00\x00short", 9)));
    testsupport::LogCapture log;
    OpenAsHost();
    EXPECT_EQ(CharacterNames(), (std::vector<std::string>{"Ready 1", "Ready 2", "Ready 3", "Ready 4", "Ready 5",
                                                          "Ready 6", "Gwen", "Hald", "Iona"}));
    // Ids run on from the six ready-made characters, so offset 6 is the first one read from a
    // file: Gwen from the outer folder, then Hald and Iona from the inner one.
    for (int32_t index = 6; index < 9; ++index) {
        SCOPED_TRACE(index);
        const auto* character = dynamic_cast<const CPlayerCharacter*>(world_.GetActorList().FindById(
            CArbitrateInterface::FIRST_READY_MADE_ID + static_cast<uint32_t>(index)));
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->lobbyMark, index == 6 ? 0 : 1) << "a character of ./roster/mp is marked";
        Vector3 at;
        character->GetPosition(at);
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 0.0f);
    }
    // The slots hold the ready-made characters only.
    EXPECT_EQ(lobby->GetSlot(5).characterId, CArbitrateInterface::FIRST_READY_MADE_ID + 5);
    // A second opening with the party in the world loads nothing again.
    lobby->Deactivate();
    // Six ready-made and three loaded characters make nine; reading the folders a second time
    // would push the count higher.
    lobby->Activate();
    EXPECT_EQ(CharacterNames().size(), 9u);
}

// The cases sit on both sides of each limit: 6 and 192 are kept, 5 and 193 are not. A sum inside
// the range is still dropped when there is no character at all, as the last case shows.
TEST_F(LobbyStartTest, APartyStrengthOutsideItsRangeBecomesARandomOne) {
    struct Case {
        int32_t levels;
        bool anyCharacter;
        bool kept;
    };
    const Case cases[] = {{5, true, false}, {6, true, true}, {100, true, true}, {192, true, true},
                          {193, true, false}, {6, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        testsupport::LogCapture log;
        const int32_t strength = CArbitrateInterface::PartyStrength(c.levels, c.anyCharacter);
        if (c.kept) {
            EXPECT_EQ(strength, c.levels);
        } else {
            // The replacement is random, so only its bounds can be checked. The kept values 6, 100
            // and 192 lie outside 10 to 69, so a random number could not pass for them.
            EXPECT_GE(strength, 10);
            EXPECT_LE(strength, 69);
        }
        // The log line must appear exactly when the value was replaced.
        EXPECT_EQ(log.Contains("Party strength calculated out of range"), !c.kept);
    }
}

// Two steps are checked apart: the text of an address turned into a number, then that number mixed
// into a character's id.
TEST_F(LobbyStartTest, AChosenCharactersIdMixesInTheMachinesAddressOnlyOnItsFirstChoice) {
    struct Address {
        const char* text;
        uint32_t address;
    };
    const Address addresses[] = {{"10.0.0.5", 0x0500000Au}, {"127.0.0.1", 0x0100007Fu}, {"192.168.0.1", 0x0100A8C0u},
                                 {"1.2.3", 0xFFFFFFFFu},    {"1.2.3.256", 0xFFFFFFFFu}, {"1.a.3.4", 0xFFFFFFFFu},
                                 {"1.2.3.4 ", 0xFFFFFFFFu}, {"", 0xFFFFFFFFu}};
    for (const Address& a : addresses) EXPECT_EQ(IpTextToAddress(a.text), a.address) << a.text;
    struct Case {
        uint32_t id;
        uint32_t address;
        bool first;
        uint32_t chosen;
    };
    const Case cases[] = {
        {200000007, 0x0500000Au, true, 200000000 + (200000007u + 0x0500000Au) % 100000000},
        {200000007, 0x0100007Fu, true, 216777350},
        // The sum wraps at 2^32 before the remainder is taken.
        {200000007, 0xFFFFFFF0u, true, 200000000 + (200000007u + 0xFFFFFFF0u) % 100000000},
        {216777350, 0x0100007Fu, false, 216777350},
        {299999999, 0x0100007Fu, false, 299999999},
    };
    for (const Case& c : cases) {
        const uint32_t chosen = CArbitrateInterface::ChosenCharacterId(c.id, c.address, c.first);
        EXPECT_EQ(chosen, c.chosen) << c.id;
        // The remainder is below 100000000, so a mixed id cannot leave the range of received
        // characters whatever the address is.
        EXPECT_GE(chosen, FIRST_RECEIVED_ID);
        EXPECT_LE(chosen, LAST_RECEIVED_ID);
    }
}

TEST_F(LobbyStartTest, AJoinerAsksToSendTheCharacterItChoseUnderItsNewIdButNotAReadyMadeOne) {
    WriteRosterFile("roster/tq_0000000001.pc", "Gwen", 2);
    OpenAsJoiner(5);
    // Slots 1 and 2 are handed to this machine's player, unlocked and with -1 in the place of a
    // character id, as the host would announce them. The choices below need slots that are Bob's
    // and open.
    lobby->ApplySlotLine(Bytes("1 -1 0 10.0.0.5 Bob 0"), cNetworkObject::HOST_PLAYER_ID);
    lobby->ApplySlotLine(Bytes("2 -1 0 10.0.0.5 Bob 0"), cNetworkObject::HOST_PLAYER_ID);
    // Drops what the opening sent, so that the checks see only packets caused by a choice.
    Session().sent.clear();
    // A ready-made character keeps its id and goes nowhere.
    lobby->ChooseCharacter(2, CArbitrateInterface::FIRST_READY_MADE_ID + 2);
    EXPECT_EQ(lobby->GetSlot(2).characterId, CArbitrateInterface::FIRST_READY_MADE_ID + 2);
    EXPECT_TRUE(Sent(NETPACKET_UPLOAD_REQUEST).empty());
    // Gwen, first chosen: her id mixes in 10.0.0.5 and the host is asked.
    const uint32_t gwen = CArbitrateInterface::FIRST_READY_MADE_ID + 6;
    ASSERT_NE(Character(gwen), nullptr);
    // The item is given before the choice because its owner is stored as an id. When the character
    // is renumbered the item must follow, or it would point to an id nobody holds.
    CEquipment& sword = GiveItem(*Character(gwen));
    lobby->ChooseCharacter(1, gwen);
    // The expected id comes from the function tested above, with the address that the slot line
    // carried.
    const uint32_t chosen = CArbitrateInterface::ChosenCharacterId(gwen, IpTextToAddress("10.0.0.5"), true);
    EXPECT_EQ(lobby->GetSlot(1).characterId, chosen);
    ASSERT_NE(Character(chosen), nullptr);
    EXPECT_EQ(Character(chosen)->name, "Gwen");
    EXPECT_EQ(Character(chosen)->lobbyFlag, 1);
    EXPECT_EQ(sword.GetOwnerId(), static_cast<int32_t>(chosen));
    // The request names the new id and the slot. The character itself is not sent yet; the joiner
    // first asks the host.
    EXPECT_EQ(Sent(NETPACKET_UPLOAD_REQUEST), std::vector<std::string>{std::to_string(chosen) + " 1 0\n"});
    EXPECT_EQ(Session().sent.back().targetPlayer, cNetworkObject::HOST_PLAYER_ID);
    // Chosen again for the other slot: said, and her id stays.
    Session().sent.clear();
    // The id passed is now the mixed one, since the old id no longer belongs to Gwen. Mixing the
    // address in again would change it a second time and the host would know her under another id.
    lobby->ChooseCharacter(2, chosen);
    EXPECT_EQ(lobby->GetSlot(2).characterId, chosen);
    EXPECT_EQ(ChatCount(ScreenText(969)), 1);
    EXPECT_EQ(Sent(NETPACKET_UPLOAD_REQUEST), std::vector<std::string>{std::to_string(chosen) + " 2 0\n"});
    // A locked slot takes no choice.
    lobby->ApplySlotLine(Bytes("3 200000004 1 10.0.0.5 Bob 0"), cNetworkObject::HOST_PLAYER_ID);
    // The 1 in the third field of the slot line locked slot 3, so the choice must leave the id
    // from that line in place.
    lobby->ChooseCharacter(3, CArbitrateInterface::FIRST_READY_MADE_ID);
    EXPECT_EQ(lobby->GetSlot(3).characterId, 200000004u);
}

// Unlike a joiner, the host asks nobody: it sends the character straight away. The test also
// forces a clash of ids to see how it is resolved.
TEST_F(LobbyStartTest, TheHostsOwnChoiceGoesToEveryPlayerUnderAnIdNothingElseHolds) {
    WriteRosterFile("roster/tq_0000000001.pc", "Gwen", 2);
    OpenAsHost();
    const uint32_t gwen = CArbitrateInterface::FIRST_READY_MADE_ID + 6;
    // The id the address would give is taken already.
    const uint32_t mixed = CArbitrateInterface::ChosenCharacterId(gwen, IpTextToAddress(HOST_ADDRESS), true);
    // A small character file whose only important field is its id, the very one Gwen would
    // receive.
    const std::vector<uint8_t> file = [&] {
        forge::CharacterFileSpec spec;
        spec.id = static_cast<int32_t>(mixed);
        spec.figure = screentest::READY_MADE_FIGURE;
        spec.record.classCount = 1;
        spec.record.classOrder[0] = 0;
        spec.record.classLevel[0] = 1;
        spec.maxHitPoints = 10;
        spec.hitPoints = 10;
        return forge::CharacterFile(spec);
    }();
    ASSERT_NE(InstallReceivedCharacter(file, world_, nullptr), nullptr);
    // Slot 0 starts locked, and a locked slot refuses a choice, so it is opened first. The slot
    // line checked below shows the 0 of an open slot.
    lobby->ToggleLock(0);
    Session().sent.clear();
    lobby->ChooseCharacter(0, gwen);
    const uint32_t chosen = lobby->GetSlot(0).characterId;
    // With the mixed id occupied, the next number is taken. Reusing the occupied one would leave
    // two characters under one id, and a lookup by id could find the wrong one.
    EXPECT_EQ(chosen, mixed + 1);
    ASSERT_NE(Character(chosen), nullptr);
    EXPECT_EQ(Character(chosen)->name, "Gwen");
    const std::vector<std::string> payloads = Sent(NETPACKET_CHARACTER);
    ASSERT_EQ(payloads.size(), 1u);
    std::string name;
    std::vector<uint8_t> bytes;
    // The payload is packed and carries a name beside its bytes. Here the bytes begin with the
    // slot index, which tells the receiver where the character belongs.
    ASSERT_TRUE(UnpackPayload(Bytes(payloads[0]), name, bytes));
    EXPECT_EQ(name, NET_CHARACTER_NAME);
    EXPECT_EQ(bytes[0], 0) << "the slot index";
    // The joiners hear of the slot's new character at once.
    const std::vector<std::string> lines = Sent(NETPACKET_LOBBY_SLOTS);
    // One line goes out for each of the six slots, not just for the changed one.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "0 " + std::to_string(chosen) + " 0 10.0.0.1 Ann 0");
    // The slot is locked again before the frames run, so that the start button is judged with the
    // choice settled.
    lobby->ToggleLock(0);
    Frames();
    EXPECT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::START_BUTTON)))
        << "the host's own character needs no upload";
}

// Follows one start from the button press to the level load: what is sent and in which order, who
// controls which character, and what is left in the world.
TEST_F(LobbyStartTest, ANewGameSendsTheCharactersTheSeedThenTheStartAndLoadsTheLevelWithExactlyTheSlots) {
    WriteRosterFile("roster/tq_0000000001.pc", "Gwen", 2);
    OpenAsHost();
    AddPlayer(2, "Bob");
    Frames();
    // Slot 2 is Bob's, with the character he sent.
    lobby->ToggleLock(1);
    // The slot is opened, handed to Bob and locked again after his character has arrived.
    lobby->GiveSlot(1, 1);
    forge::CharacterFileSpec spec;
    spec.name = "Brenna";
    spec.id = 216777350;
    spec.figure = screentest::READY_MADE_FIGURE;
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 0;
    spec.record.classLevel[0] = 4;
    spec.record.experience = 6000;
    std::string refusal;
    // Brenna is installed as coming from player 2. This sender decides later who is left out when
    // she is passed on and who controls her.
    ASSERT_TRUE(lobby->InstallCharacter(1, 216777350, forge::CharacterFile(spec), 2, refusal)) << refusal;
    lobby->ApplySlotLine(Bytes("1 216777350 0 10.0.0.2 Bob 0"), 2);
    lobby->ToggleLock(1);
    CPlayerCharacter* ready = Character(CArbitrateInterface::FIRST_READY_MADE_ID);
    ASSERT_NE(ready, nullptr);
    // One item in slot 0 and one in slot 1 make the renumbering by slot order visible further
    // down.
    GiveItem(*ready);
    GiveItem(*Character(216777350));
    Frames();
    ASSERT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::START_BUTTON)));
    Take(ADDRESS_GAME, 0);
    Session().sent.clear();
    // The start uses the system time as its seed, so the time is stamped and read just before the
    // press to know the value expected in the packets.
    StampSystemTime();
    const uint32_t now = GetSystemTime();
    // Goes through the message queue as a real press would, so the routing of the button to the
    // start is tested as well.
    PostScreenMessage(ADDRESS_INTERFACE, lobby->GetButtonId(CArbitrateInterface::START_BUTTON),
                      CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    lobby->Update();

    // Brenna's place is Bob's: only the ready-made characters are
    // nobody's to send, and Bob has his own.
    std::vector<int32_t> kinds;
    // Slot lines may go out at any point of the start, so they are left out before the order of
    // the other packets is compared.
    for (const auto& packet : Session().sent) {
        if (packet.kind != NETPACKET_LOBBY_SLOTS) kinds.push_back(packet.kind);
    }
    // The order matters to a joiner: the start packet comes last, when the characters and the seed
    // it depends on have already been sent.
    EXPECT_EQ(kinds, (std::vector<int32_t>{NETPACKET_CHARACTER, NETPACKET_CAMPAIGN_SEED, NETPACKET_NEW_GAME}));
    for (const auto& packet : Session().sent) {
        if (packet.kind == NETPACKET_CHARACTER) {
            // Bob sent this character himself and needs no copy back.
            EXPECT_EQ(packet.excludedPlayer, 2);
        }
    }
    // The levels: five at level 1 and Brenna at 4.
    EXPECT_EQ(Sent(NETPACKET_CAMPAIGN_SEED), std::vector<std::string>{std::to_string(now)});
    // The third number is the party strength, 5 x 1 + 4 = 9. It lies within 6 to 192 and is
    // therefore not replaced by a random one. The fourth is the same seed as in the packet before.
    EXPECT_EQ(Sent(NETPACKET_NEW_GAME), std::vector<std::string>{"45 0 9 " + std::to_string(static_cast<int32_t>(now)) +
                                                                 " 0 0"});
    EXPECT_EQ(Session().GetActorController(216777350), 2);
    const std::vector<sGameMessage> loads = ToTheGame(GAMEMESSAGE_LEVEL_LOAD);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].senderType, ADDRESS_THING);
    EXPECT_EQ(loads[0].senderId, 0);
    EXPECT_EQ(loads[0].p1, CArbitrateInterface::NEW_GAME_LEVEL);
    EXPECT_EQ(loads[0].p3, 9);
    EXPECT_EQ(loads[0].p4, static_cast<int32_t>(now));

    // Exactly the six, in slot order, their items renumbered.
    EXPECT_EQ(CharacterNames(), (std::vector<std::string>{"Ready 1", "Brenna", "Ready 3", "Ready 4", "Ready 5",
                                                          "Ready 6"}));
    std::set<uint32_t> itemIds;
    for (const cRenderedThing* thing = world_.GetActorList().GetFirstOfType(THING_TYPE_EQUIPMENT);
         thing != nullptr && thing->thingType == THING_TYPE_EQUIPMENT; thing = thing->next) {
        itemIds.insert(thing->id);
    }
    // Numbering starts at 600000001 and follows the slots, so machines with the same slots can
    // agree on item ids without sending them. Slot 0's item gets the first number, Brenna's the
    // second.
    EXPECT_EQ(itemIds, (std::set<uint32_t>{600000001, 600000002}));
    EXPECT_EQ(Character(CArbitrateInterface::FIRST_READY_MADE_ID)->inventory->item->id, 600000001u);
    // Only the host's own characters answer to this machine; Brenna is moved by Bob's. The
    // selection goes to the first character under local control.
    EXPECT_EQ(Character(216777350)->localControl, 0);
    EXPECT_EQ(ready->localControl, 1);
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), static_cast<int32_t>(CArbitrateInterface::FIRST_READY_MADE_ID));

    // A second press while the start's packets leave does nothing.
    Session().sent.clear();
    // The transfer state alone must hold the start back, since StartSession is called directly
    // here and no disabled button stands in the way.
    Session().SetSessionState(NETSTATE_TRANSFER);
    lobby->StartSession();
    EXPECT_TRUE(Session().sent.empty());
}

TEST_F(LobbyStartTest, AJoinerFollowsTheHostsStartWithTheSameSlotsAndLevel) {
    WriteRosterFile("roster/tq_0000000001.pc", "Gwen", 2);
    OpenAsJoiner(2);
    // All six slots arrive locked, and only slot 1 belongs to Bob, the player of this machine.
    for (const char* line : {"0 200000001 1 10.0.0.1 Ann 0", "1 216777350 1 10.0.0.2 Bob 0", "2 200000003 1 10.0.0.1 Ann 0",
                             "3 200000004 1 10.0.0.1 Ann 0", "4 200000005 1 10.0.0.1 Ann 0",
                             "5 200000006 1 10.0.0.1 Ann 0"}) {
        lobby->ApplySlotLine(Bytes(line), cNetworkObject::HOST_PLAYER_ID);
    }
    // Bob's own character, chosen here under the id the host knows.
    const uint32_t gwen = CArbitrateInterface::FIRST_READY_MADE_ID + 6;
    ASSERT_NE(Character(gwen), nullptr);
    // Renumbers Gwen directly instead of choosing her, so that the world holds the id named in
    // slot 1's line.
    Character(gwen)->id = 216777350;
    Frames();
    Take(ADDRESS_GAME, 0);
    const int resumes = readyMade_.resumes;
    // The same message arrives from two senders. From the network it loads the level; from the
    // game itself it must not ask for another load.
    const struct {
        int32_t senderType;
        size_t loads;
    } cases[] = {{ADDRESS_NETWORK, 1}, {ADDRESS_GAME, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.senderType);
        // The numbers stand in the order of the host's start packet: level, 0, party strength,
        // seed and two zeros.
        PostScreenMessage(c.senderType, 0, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                          GAMEMESSAGE_LOBBY_UPDATE, 45, 0, 9, 12345, 0, 0);
        lobby->Update();
        const std::vector<sGameMessage> loads = ToTheGame(GAMEMESSAGE_LEVEL_LOAD);
        ASSERT_EQ(loads.size(), c.loads);
        if (c.loads == 1) {
            EXPECT_EQ(loads[0].p1, 45);
            EXPECT_EQ(loads[0].p3, 9);
            EXPECT_EQ(loads[0].p4, 12345);
            EXPECT_EQ(loads[0].senderType, ADDRESS_THING);
        }
    }
    // Both rounds resume the game, including the one that loads nothing.
    EXPECT_EQ(readyMade_.resumes, resumes + 2);
    EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
    // Gwen moves from the end of the list to slot 1's place, and Ready 2, which no slot names, is
    // gone.
    EXPECT_EQ(CharacterNames(), (std::vector<std::string>{"Ready 1", "Gwen", "Ready 3", "Ready 4", "Ready 5",
                                                          "Ready 6"}));
    EXPECT_EQ(Character(216777350)->localControl, 1);
    EXPECT_EQ(Character(CArbitrateInterface::FIRST_READY_MADE_ID)->localControl, 0);
    EXPECT_EQ(world_.GetActorList().GetSelectedId(), 216777350);
}

TEST_F(LobbyStartTest, ASavedGameFillsTheSlotsWithItsPartyGoesToThePlayersAndLoadsOnceItHasLeft) {
    CGameMaster master;
    state_.state.gameMaster = &master;
    std::vector<uint32_t> saved;
    // Plays the part of loading a save: it puts two characters into the world and into the game
    // master's party, from which the lobby fills its slots. It holds references to locals of this
    // test and must not be called after they are gone.
    readyMade_.loadSaved = [this, &master, &saved](uint32_t number) {
        if (number != 77) return false;
        for (const char* name : {"Saved A", "Saved B"}) {
            CPlayerCharacter* character = AddOwnCharacter(name, 3);
            saved.push_back(character->id);
            master.GetParty().AddPartyMember(static_cast<int32_t>(character->id));
        }
        return true;
    };
    ASSERT_TRUE(platform::MakeDirectory(SaveFolder(true)));
    // The content is never read as a game here; it only has to reach the players byte for byte.
    ASSERT_TRUE(platform::WriteWholeFile(SavePath(SaveFolder(true), SaveFileName(77)), std::string(3000, 'S')));
    OpenAsHost();
    AddPlayer(2, "Bob");
    PostScreenMessage(CArbitrateInterface::OWN_TYPE, 8, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                      GAMEMESSAGE_LOAD_GAME, 77);
    Frames();
    EXPECT_EQ(ChatCount(ScreenText(767) + " \"" + SaveFileName(77) + "\"."), 1);
    ASSERT_EQ(saved.size(), 2u);
    for (int32_t slot = 0; slot < 2; ++slot) {
        // Slots follow the order of the party and come locked, since a saved party is not open to
        // choice.
        EXPECT_EQ(lobby->GetSlot(slot).characterId, saved[static_cast<size_t>(slot)]);
        EXPECT_EQ(lobby->GetSlot(slot).locked, 1);
    }
    EXPECT_EQ(lobby->GetSlot(1).characterName, "Saved B");
    // The lines say a saved game was chosen, and nobody chooses characters.
    EXPECT_EQ(lobby->SlotLine(0), "0 " + std::to_string(saved[0]) + " 1 10.0.0.1 Ann 1");
    for (int32_t slot = 0; slot < CArbitrateInterface::SLOT_COUNT; ++slot) {
        EXPECT_TRUE(IsButtonDisabled(lobby->GetCharacterButtonId(slot))) << slot;
    }
    // Bob gets the last slot by the same steps as in a new game: open, give, lock.
    lobby->ToggleLock(5);
    lobby->GiveSlot(5, 1);
    lobby->ToggleLock(5);
    Frames();
    ASSERT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::START_BUTTON)));

    Session().sent.clear();
    Take(ADDRESS_GAME, 0);
    const int resumes = readyMade_.resumes;
    // Tried first with a transfer under way and then without one, so the same call shows both the
    // refusal and the start.
    Session().SetSessionState(NETSTATE_TRANSFER);
    lobby->StartSession();
    EXPECT_TRUE(Session().sent.empty()) << "nothing starts while a transfer leaves";
    Session().SetSessionState(NETSTATE_ACCEPTING);
    lobby->StartSession();
    const std::vector<std::string> saves = Sent(NETPACKET_SAVE_GAME);
    ASSERT_EQ(saves.size(), 1u);
    std::string name;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(UnpackPayload(Bytes(saves[0]), name, bytes));
    EXPECT_EQ(name, SaveFileName(77));
    EXPECT_EQ(bytes, std::vector<uint8_t>(3000, 'S'));
    EXPECT_EQ(ChatCount(ScreenText(1066)), 1);
    // The start has only sent the save; the load is remembered and waits for the transfer to end.
    EXPECT_TRUE(lobby->IsLoadPending());
    EXPECT_TRUE(ToTheGame(GAMEMESSAGE_LEVEL_LOAD).empty());

    // While the save leaves nothing is loaded; once it has left, the load
    // waits five seconds for the players to write it.
    Session().SetSessionState(NETSTATE_TRANSFER);
    Frames();
    EXPECT_TRUE(ToTheGame(GAMEMESSAGE_LOAD_GAME).empty());
    // The host can still leave while the load is pending.
    EXPECT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON)));
    Session().SetSessionState(NETSTATE_ACCEPTING);
    // This update notices that the transfer is over and posts the load with its delay. Time counts
    // from here: 4990 is ten short of 5000, and the next ten make the message due.
    lobby->Update();
    Advance(4990);
    EXPECT_TRUE(ToTheGame(GAMEMESSAGE_LOAD_GAME).empty());
    Advance(10);
    const std::vector<sGameMessage> loads = ToTheGame(GAMEMESSAGE_LOAD_GAME);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].p1, 77);
    EXPECT_EQ(loads[0].delay, 5000u);
    EXPECT_EQ(loads[0].senderType, CArbitrateInterface::OWN_TYPE);
    EXPECT_FALSE(lobby->IsLoadPending());
    EXPECT_EQ(readyMade_.resumes, resumes + 1);
    EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
    // The game master is a local of this test, so the shared state must let go of it before it is
    // destroyed.
    state_.state.gameMaster = nullptr;
}

TEST_F(LobbyStartTest, ASavedGameThatCannotBeLoadedLeavesTheSlotsAsTheyWere) {
    // The game master still has a party, as after an earlier game: a lobby
    // that took the failed load for a loaded one would fill its slots with
    // it.
    CGameMaster master;
    state_.state.gameMaster = &master;
    int loads = 0;
    // Fails only after it has added a party member, so the return value alone tells the lobby that
    // nothing was loaded.
    readyMade_.loadSaved = [this, &master, &loads](uint32_t number) {
        ++loads;
        EXPECT_EQ(number, 78u);
        master.GetParty().AddPartyMember(static_cast<int32_t>(AddOwnCharacter("Stale", 3)->id));
        return false;
    };
    OpenAsHost();
    // The fields are copied because GetSlot hands out the slot itself, and a kept reference would
    // show the changed values on both sides of the comparison.
    std::vector<std::tuple<uint32_t, std::string, uint8_t>> before;
    for (int32_t slot = 0; slot < CArbitrateInterface::SLOT_COUNT; ++slot) {
        const auto& s = lobby->GetSlot(slot);
        before.emplace_back(s.characterId, s.characterName, s.locked);
    }
    PostScreenMessage(CArbitrateInterface::OWN_TYPE, 8, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                      GAMEMESSAGE_LOAD_GAME, 78);
    Frames();
    // Without this check the test would also pass if the message never reached the lobby.
    EXPECT_EQ(loads, 1) << "the load was tried";
    for (int32_t slot = 0; slot < CArbitrateInterface::SLOT_COUNT; ++slot) {
        const auto& s = lobby->GetSlot(slot);
        EXPECT_EQ(std::make_tuple(s.characterId, s.characterName, s.locked), before[static_cast<size_t>(slot)])
            << slot;
    }
    // A failed load must not leave the lobby waiting for one either.
    EXPECT_FALSE(lobby->IsLoadPending());
    state_.state.gameMaster = nullptr;
}

}  // namespace
