// A network game on the demo folder's content through the game object's
// own frames: the host creates a game on the create-game screen, gives its
// first slot one of the demo's network characters from the lobby's
// character list, locks it and starts; the new game loads the network
// level with that character leading the party at the level's start, its
// weapon in hand. A joining player's character, uploaded to the host as the
// joiner's machine sends it, looked at and accepted, fights with its own
// weapon on the host too; what the characters carry in their packs is not
// drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "net/session/CharacterInstall.h"
#include "net/session/NetPacket.h"
#include "net/session/cServerObject.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CNetSelectItem2Interface.h"
#include "screens/multiplayer/CNetSelectItemInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tests/game/WiredHostingSystem.h"
#include "tests/support/LogCapture.h"
#include "things/ThingTypes.h"
#include "things/cAnimatingThing.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Where the network level's party arrives.
constexpr float START_X = 100.0f;
constexpr float START_Y = 100.0f;
// The party stands in its formation about the start point.
constexpr float START_REACH = 100.0f;
// The pack of two wolves stands by the start, within this of it.
constexpr size_t PACK_SIZE = 2;
constexpr float PACK_REACH = 250.0f;
// A door stands on the field.
constexpr size_t FIELD_ITEMS = 1;
// The joining player: its player id, engine object and address, and the
// slot the host gives it (slot 2).
constexpr int32_t JOINER = 2;
constexpr uint32_t JOINER_OBJECT = 7;
constexpr const char* JOINER_ADDRESS = "10.0.0.2";
constexpr int32_t GIVEN = 1;
// The demo's Corvin in the joiner's multiplayer roster, and what he carries:
// his short sword in hand, a bow, rations and a draught in his pack.
constexpr const char* CORVIN_FILE = "./roster/mp/tq_0000000102.pc";
constexpr size_t CORVIN_ITEMS = 4;
constexpr uint16_t CORVINS_SWORD = 90;
// Brenna carries her broadsword, leather armour, rations and a draught.
constexpr size_t BRENNA_ITEMS = 4;
constexpr uint16_t BRENNAS_SWORD = 27;

class DemoNetworkGameEndToEndTest : public testsupport::DemoGameFixture<testsupport::WiredHostingSystem> {
protected:
    void SetUp() override {
        testsupport::DemoGameFixture<testsupport::WiredHostingSystem>::SetUp();
        // The creatures' figures, which the level's wolves wear.
        ASSERT_TRUE(forge::WriteDemoFigures("."));
        Frames(10);
    }
    std::vector<const CPlayerCharacter*> Party() {
        std::vector<const CPlayerCharacter*> party;
        const cActorList& actors = game.GetWorld()->GetActorList();
        for (const cRenderedThing* thing = actors.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            party.push_back(dynamic_cast<const CPlayerCharacter*>(thing));
        }
        return party;
    }
    CArbitrateInterface* Lobby() { return game.GetMainMenu() != nullptr ? game.GetMainMenu()->GetLobby() : nullptr; }
    // Multiplayer, Create, the game's and the player's names, New.
    void OpenLobby() {
        PlayScript("0 click left 89 345\n+5 click left 311 287\n"
                   "+5 click left 300 250\n+2 text Deep Halls\n"
                   "+5 click left 300 297\n+2 text Ann\n+5 click left 255 409\n");
        Frames(5);
        ASSERT_NE(Lobby(), nullptr);
        ASSERT_TRUE(Lobby()->IsActive());
    }
    // Start, until the new game stands on the network level.
    void StartAndArrive() {
        const int32_t start = Lobby()->GetButtonId(CArbitrateInterface::START_BUTTON);
        ASSERT_FALSE(IsButtonDisabled(start));
        ClickWidget(start);
        for (int frame = 0; frame < 600 && game.GetWorld()->GetLevelId() != CArbitrateInterface::NEW_GAME_LEVEL;
             ++frame) {
            Frame();
        }
        ASSERT_EQ(game.GetWorld()->GetLevelId(), CArbitrateInterface::NEW_GAME_LEVEL);
    }
    // The member holds the weapon of the item id in hand, drawn with it;
    // every other item it carries, worn or packed, is there but not drawn;
    // all of them are the world's things, its own.
    void ExpectArmedWith(const CPlayerCharacter& member, uint16_t weapon, size_t carried) {
        SCOPED_TRACE(member.name);
        EXPECT_EQ(member.GetWieldedWeaponKind(), ITEM_KIND_MELEE);
        EXPECT_GE(member.GetWeaponRange(), 1) << "a click on a wolf is no \"No weapon at hand.\"";
        const cActorList& actors = game.GetWorld()->GetActorList();
        size_t count = 0;
        for (const sInventory* entry = member.inventory.get(); entry != nullptr; entry = entry->next.get(), ++count) {
            ASSERT_NE(entry->item, nullptr);
            const sItemRecord* record = entry->item->GetRecord();
            ASSERT_NE(record, nullptr);
            SCOPED_TRACE(record->itemId);
            EXPECT_EQ(actors.FindById(entry->item->id), entry->item);
            EXPECT_EQ(entry->item->GetOwnerId(), static_cast<int32_t>(member.id));
            const bool inHand = record->itemId == weapon;
            EXPECT_EQ(entry->equipped != 0, inHand || record->kind == ITEM_KIND_ARMOR);
            EXPECT_EQ(entry->item->visible != 0, inHand);
        }
        EXPECT_EQ(count, carried);
    }
    std::vector<const cRenderedThing*> OfType(int32_t type) {
        std::vector<const cRenderedThing*> things;
        const cActorList& actors = game.GetWorld()->GetActorList();
        for (const cRenderedThing* thing = actors.GetFirstOfType(type); thing != nullptr && thing->thingType == type;
             thing = thing->next) {
            things.push_back(thing);
        }
        return things;
    }
};

TEST_F(DemoNetworkGameEndToEndTest, TheHostStartsANewGameWithADemoNetworkCharacterOnTheNetworkLevel) {
    OpenLobby();
    CArbitrateInterface* lobby = Lobby();

    // The first slot unlocked, its character chosen from the list: the
    // ready-made characters first, then the demo's network characters.
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON));
    ASSERT_EQ(lobby->GetSlot(0).locked, 0);
    ClickWidget(lobby->GetCharacterButtonId(0));
    const CNetSelectItemInterface* list = lobby->GetCharacterList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsActive());
    const std::vector<std::string>& lines = list->GetLines();
    ASSERT_EQ(lines.size(), 9u);
    const char* demoNames[] = {"Brenna", "Corvin", "Dagny"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[6 + i].rfind(demoNames[i], 0), 0u) << lines[6 + i];
    testsupport::LogCapture log;
    ClickRow(list->GetWindow().listId, 6);
    ClickWidget(list->GetWindow().acceptId);
    EXPECT_FALSE(list->IsActive());
    EXPECT_EQ(lobby->GetSlot(0).characterName, "Brenna");
    EXPECT_TRUE(log.Contains("MPLAYER: slot 1 takes the character Brenna.\n"));
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON));
    ASSERT_EQ(lobby->GetSlot(0).locked, 1);

    const uint32_t brenna = lobby->GetSlot(0).characterId;

    // Start: the new game loads the network level (the front end and its
    // lobby go).
    StartAndArrive();
    EXPECT_TRUE(log.Contains("MPLAYER: a new game starts on level 45 with the party strength"));
    EXPECT_TRUE(log.Contains("MPLAYER: the game starts with " + std::to_string(brenna) + " Brenna, 200000002 Borin, "))
        << "the chosen character leads; the other slots keep their ready-made characters";
    const std::vector<const CPlayerCharacter*> party = Party();
    ASSERT_EQ(party.size(), static_cast<size_t>(CArbitrateInterface::SLOT_COUNT));
    EXPECT_EQ(party[0]->name, "Brenna");
    EXPECT_EQ(party[0]->id, brenna);
    ExpectArmedWith(*party[0], BRENNAS_SWORD, BRENNA_ITEMS);
    for (const CPlayerCharacter* member : party) {
        SCOPED_TRACE(member->name);
        Vector3 at;
        member->GetPosition(at);
        EXPECT_LT(std::hypot(at.x - START_X, at.y - START_Y), START_REACH);
    }
    EXPECT_FALSE(log.Contains("has no model")) << "every monster of the level's encounters has its figure";
    const std::vector<const cRenderedThing*> pack = OfType(THING_TYPE_MONSTER);
    ASSERT_EQ(pack.size(), PACK_SIZE) << "the wolves are placed";
    for (const cRenderedThing* wolf : pack) {
        SCOPED_TRACE(wolf->name);
        Vector3 at;
        wolf->GetPosition(at);
        EXPECT_LT(std::hypot(at.x - START_X, at.y - START_Y), PACK_REACH);
        const auto* animated = dynamic_cast<const cAnimatingThing*>(wolf);
        ASSERT_NE(animated, nullptr);
        EXPECT_EQ(animated->GetModelNumber(), static_cast<int>(forge::DEMO_WOLF_FIGURE)) << "a wolf wears the wolf's figure";
    }
    // The field's door stands from the party's arrival on, however far from
    // it the party stands, in its own colours (not black).
    const std::vector<const cRenderedThing*> items = OfType(THING_TYPE_INTERACTIVE_ITEM);
    EXPECT_EQ(items.size(), FIELD_ITEMS);
    for (const cRenderedThing* item : items) {
        SCOPED_TRACE(item->name);
        EXPECT_EQ(item->tint.r, 1.0f);
        EXPECT_EQ(item->tint.g, 1.0f);
        EXPECT_EQ(item->tint.b, 1.0f);
    }
}

TEST_F(DemoNetworkGameEndToEndTest, AJoinersUploadedCharacterFightsWithItsOwnWeaponOnTheHost) {
    OpenLobby();
    auto* host = dynamic_cast<cServerObject*>(system.GetNetworkSession());
    ASSERT_NE(host, nullptr);
    nettest::Admit(*host, JOINER_OBJECT, JOINER);
    Frames(3);
    // Slot 2 unlocked and given to the joining player.
    ClickWidget(Lobby()->GetButtonId(CArbitrateInterface::LOCK_BUTTON + GIVEN));
    ClickWidget(Lobby()->GetNameButtonId(GIVEN));
    const CNetSelectItem2Interface* players = Lobby()->GetPlayerList();
    ASSERT_NE(players, nullptr);
    ClickRow(players->GetWindow().listId, 1);
    ClickWidget(players->GetWindow().acceptId);
    Frames(3);
    ASSERT_EQ(Lobby()->GetSlot(GIVEN).ownerAddress, JOINER_ADDRESS);

    // The joiner's machine chose Corvin of its multiplayer roster for the
    // slot, under the id its address gives him, and uploads him.
    cFileHandle file;
    ASSERT_EQ(file.Open(CORVIN_FILE, "rb"), 0);
    std::unique_ptr<CPlayerCharacter> corvin = ReadCharacterFile(file, *game.GetWorld());
    file.Close();
    ASSERT_NE(corvin, nullptr);
    corvin->id = CArbitrateInterface::ChosenCharacterId(corvin->id, IpTextToAddress(JOINER_ADDRESS), true);
    const uint32_t corvinId = corvin->id;
    std::vector<uint8_t> payload;
    ASSERT_TRUE(BuildCharacterPayload(*corvin, GIVEN, payload));
    corvin.reset();
    // It asks first, and the host grants the upload.
    const std::string request = std::to_string(corvinId) + " " + std::to_string(GIVEN) + " 0\n";
    host->ReceiveUpdate(JOINER_OBJECT, nettest::SinglePacket(NETPACKET_UPLOAD_REQUEST, JOINER, request));
    Frames(3);
    testsupport::LogCapture log;
    for (const std::vector<uint8_t>& piece : nettest::Pieces(NETPACKET_CHARACTER_UPLOAD, JOINER, payload, 77)) {
        host->ReceiveUpdate(JOINER_OBJECT, piece);
    }
    for (int frame = 0; frame < 60 && !log.Contains("MPLAYER: slot 2 holds the character Corvin of P2."); ++frame) {
        Frame();
    }
    ASSERT_TRUE(log.Contains("MPLAYER: slot 2 holds the character Corvin of P2."));
    // Then it tells the line of its slot, which now holds him.
    const std::string line = std::to_string(GIVEN) + " " + std::to_string(corvinId) + " 0 " + JOINER_ADDRESS + " P2 0";
    host->ReceiveUpdate(JOINER_OBJECT, nettest::SinglePacket(NETPACKET_LOBBY_SLOTS, JOINER, line));
    Frames(3);

    // The host looks at him (the sheet, closed), accepts him and starts.
    ClickWidget(Lobby()->GetButtonId(CArbitrateInterface::VIEW_BUTTON + GIVEN));
    ASSERT_NE(Lobby()->GetCharacterSheet(), nullptr);
    PlayScript("0 click left 410 541\n+20 click left 323 347\n");
    ASSERT_EQ(Lobby()->GetSlot(GIVEN).locked, 1);
    ASSERT_EQ(Lobby()->GetSlot(GIVEN).characterId, corvinId);
    StartAndArrive();

    const std::vector<const CPlayerCharacter*> party = Party();
    ASSERT_EQ(party.size(), static_cast<size_t>(CArbitrateInterface::SLOT_COUNT));
    const CPlayerCharacter& arrived = *party[static_cast<size_t>(GIVEN)];
    EXPECT_EQ(arrived.name, "Corvin");
    EXPECT_EQ(arrived.id, corvinId);
    EXPECT_EQ(arrived.localControl, 0) << "the joiner plays him";
    ExpectArmedWith(arrived, CORVINS_SWORD, CORVIN_ITEMS);
}

}  // namespace
