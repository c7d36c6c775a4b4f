// Saving and loading a game end to end: the real system object and game
// object play a fixture level, the game is saved, changed, and the save is
// loaded through the game object's hub as the load screen asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/sGameFlag.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "game/SaveDump.h"
#include "net/session/cNetworkObject.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/time/CalendarTime.h"
#include "rules/CContainerItem.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/game/UnwritableItem.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "things/cGroup.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace {

using testsupport::PlayLevelFixture;

constexpr int32_t FLAG_KIND = 2;
constexpr int32_t VARIABLE = 17;
// A named character who is not in the party.
constexpr int NAMED = 13;
constexpr uint8_t FIRED = 2;
constexpr uint32_t FADE_HURRY_MS = 190;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int64_t size = platform::FileSize(path);
    if (size <= 0) return bytes;
    bytes.resize(static_cast<size_t>(size));
    platform::File file;
    if (!file.Open(path, "rb") || file.Read(bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
    return bytes;
}

// What a player would notice of a thing.
struct ThingView {
    int32_t type = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t hitPoints = 0;
    uint32_t gold = 0;
    uint32_t experience = 0;
    bool operator==(const ThingView&) const = default;
};

class SaveGameEndToEndTest : public PlayLevelFixture {
protected:
    std::map<uint32_t, ThingView> Things() {
        std::map<uint32_t, ThingView> views;
        for (cRenderedThing* t = PlayLevelFixture::Things().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == THING_TYPE_SCENERY || t->thingType == THING_TYPE_CACHE) continue;
            ThingView view;
            view.type = t->thingType;
            Vector3 at;
            t->GetPosition(at);
            view.x = at.x;
            view.y = at.y;
            view.hitPoints = t->GetHitPoints();
            if (const auto* pc = dynamic_cast<const CPlayerCharacter*>(t)) {
                view.gold = pc->gold;
                view.experience = pc->experience;
            }
            views[t->id] = view;
        }
        return views;
    }
    uint8_t* FirstMarkerState() {
        CMarkerManager* markers = World().GetMarkerManager();
        if (markers == nullptr) return nullptr;
        for (uint32_t p = 0; p < markers->GetPartitionTotal(); ++p) {
            sMarkerPartitionInfo* entry = markers->GetPartitionEntry(p);
            if (entry != nullptr && entry->markerCount > 0) return entry->states.get();
        }
        return nullptr;
    }
    CGameMaster& GetGameMaster() { return *game.GetGameMaster(); }
    CPlayerCharacter& Member(size_t k) { return *Find<CPlayerCharacter>(members[k]); }
    // The number of the save just written.
    uint32_t LastSaveNumber() {
        uint32_t number = 0;
        EXPECT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
        return number;
    }
    std::string LastSavePath() { return SavePath("./savegames", game.GetLastSaveName()); }
    // The loading screen's fades run their frames against the clock: a
    // clock that moves on faster keeps a test of many loads short.
    void HurryFades() {
        clock.observer = [this](int) { clock.Sleep(FADE_HURRY_MS); };
    }
    // A transporter by the party of a game just started from the menus.
    void StartNewGameBesideATransporter() {
        GetGameState()->gameStartKind = 1;
        transporter_ = AddItem(5, Vector3(160.0f, 100.0f, 0.0f));
    }
    void UseTransporter() {
        queue.PostMessage(ADDRESS_THING, transporter_, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, LEVEL, 1, 0, 0, 0, 0,
                          0, true, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < 3; ++frame) Frame();
    }
    // The load screen's request, handled by the game object's hub.
    void Load(uint32_t number) {
        queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME,
                          static_cast<int32_t>(number), 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        game.HandleMessage();
    }

private:
    int32_t transporter_ = -1;
};

TEST_F(SaveGameEndToEndTest, ASavedGameLoadsBackAsItWasAndSavesAgainByteForByte) {
    HurryFades();
    for (int frame = 0; frame < 10; ++frame) Frame();
    // The game's state, as play and the story would have made it.
    Member(0).gold = 321;
    Member(1).experience = 1500;
    Member(2).SetHitPoints(3);
    GetGameMaster().SetGameFlag("ORCGATE", FLAG_KIND, 5);
    GetGameMaster().SetGameFlag("WELL", FLAG_KIND, -2);
    GetDialogueVariables()[VARIABLE] = 77;
    // The fixture's dialogues are not loaded, so the table has no names yet:
    // the dead character gets its own.
    std::strcpy(GetNamedCharacters()[NAMED].name, "geb");
    GetNamedCharacters()[NAMED].state = 11;
    GetNamedCharacters()[NAMED].deadFlag = 1;
    World().clock = 15.5f;
    GetGameState()->runMode = 1;
    uint8_t* marker = FirstMarkerState();
    ASSERT_NE(marker, nullptr);
    *marker = FIRED;
    const int32_t pile = AddPile(Vector3(140.0f, 120.0f, 0.0f));
    const std::map<uint32_t, ThingView> before = Things();
    ASSERT_TRUE(before.count(static_cast<uint32_t>(pile)));
    const int32_t leader = World().GetGroup().GetLeaderId();
    const uint32_t partyCount = GetGameMaster().GetParty().memberCount;

    ASSERT_TRUE(game.SaveFile("Before the gate", &World(), nullptr, 0));
    const uint32_t number = LastSaveNumber();
    const std::string first = LastSavePath();
    const std::vector<uint8_t> firstBytes = ReadAll(first);
    ASSERT_GT(firstBytes.size(), save_layout::HEADER_SIZE);
    EXPECT_TRUE(platform::PathExists(StatePathOf(first)));
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(first));

    // Play goes on and changes everything.
    Member(0).gold = 5;
    Member(2).SetHitPoints(9);
    Member(1).SetPosition(Vector3(400.0f, 400.0f, 0.0f));
    GetGameMaster().SetGameFlag("ORCGATE", FLAG_KIND, 1);
    GetGameMaster().SetGameFlag("LATER", FLAG_KIND, 3);
    GetDialogueVariables()[VARIABLE] = 3;
    GetNamedCharacters()[NAMED].state = 3;
    GetNamedCharacters()[NAMED].deadFlag = 0;
    World().clock = 2.0f;
    GetGameState()->runMode = 0;
    *marker = 0;
    PlayLevelFixture::Things().Remove(static_cast<ThingId>(pile), true);

    Load(number);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(World().GetLevelId(), LEVEL);
    EXPECT_EQ(Things(), before);
    EXPECT_EQ(GetGameMaster().GetGameFlag("ORCGATE", FLAG_KIND), 5);
    EXPECT_EQ(GetGameMaster().GetGameFlag("WELL", FLAG_KIND), -2);
    EXPECT_EQ(GetGameMaster().GetGameFlag("LATER", FLAG_KIND), -1);
    EXPECT_EQ(GetDialogueVariables()[VARIABLE], 77);
    EXPECT_EQ(GetNamedCharacters()[NAMED].state, 11);
    EXPECT_EQ(GetNamedCharacters()[NAMED].deadFlag, 1);
    EXPECT_STREQ(GetNamedCharacters()[NAMED].name, "geb");
    // The load's last world step readies the level without playing any of
    // its time.
    EXPECT_EQ(World().clock, 15.5f);
    EXPECT_EQ(GetGameState()->runMode, 1);
    ASSERT_NE(FirstMarkerState(), nullptr);
    EXPECT_EQ(*FirstMarkerState(), FIRED);
    EXPECT_EQ(World().GetGroup().GetLeaderId(), leader);
    EXPECT_EQ(GetGameMaster().GetParty().memberCount, partyCount);
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(first));

    ASSERT_TRUE(game.SaveFile("Before the gate", &World(), nullptr, 0));
    const std::string second = LastSavePath();
    ASSERT_NE(second, first);
    const std::vector<uint8_t> secondBytes = ReadAll(second);
    EXPECT_EQ(secondBytes.size(), firstBytes.size());
    const auto differ = std::mismatch(firstBytes.begin(), firstBytes.end(), secondBytes.begin(), secondBytes.end());
    EXPECT_TRUE(differ.first == firstBytes.end()) << "first difference at byte " << differ.first - firstBytes.begin() << ": " << int(*differ.first) << " then " << int(*differ.second);
    // The new save took the place of the older one of the same name.
    EXPECT_FALSE(platform::PathExists(first));
    EXPECT_FALSE(platform::PathExists(StatePathOf(first)));
    EXPECT_TRUE(platform::PathExists(StatePathOf(second)));
    EXPECT_EQ(ListSaves("./savegames").size(), 1u);

    // The loaded game plays on.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

TEST_F(SaveGameEndToEndTest, ThingsFarFromThePartyComeBackAndAMissingCompanionOnlyCostsTheStates) {
    HurryFades();
    Member(0).SetPosition(Vector3(100.0f, 100.0f, 0.0f));
    const auto spawn = [&](const char* name, float distance) {
        auto monster = std::make_unique<CMonster>();
        EXPECT_TRUE(monster->Spawn(name, THING_TYPE_MONSTER, CREATURE_FIGURE, &World(),
                                   Vector3(100.0f + distance, 100.0f, 0.0f)));
        monster->hitPoints = 5;
        return Add(std::move(monster));
    };
    const int32_t near = spawn("near", 1200.0f);
    const int32_t far = spawn("far", 1201.0f);
    // A door far beyond the party: the marker that made it is saved as
    // fired and would never make it again.
    const int32_t door = AddItem(1, Vector3(1600.0f, 100.0f, 0.0f));
    ASSERT_TRUE(game.SaveFile("Far away", &World(), nullptr, 0));
    const uint32_t number = LastSaveNumber();
    ASSERT_TRUE(platform::RemoveFile(StatePathOf(LastSavePath())));

    testsupport::LogCapture log;
    Load(number);
    EXPECT_FALSE(log.Contains("Invalid save file.\n"));
    EXPECT_TRUE(log.Contains("CGame::LoadFile : .sta file does not exist."));
    EXPECT_EQ(World().GetLevelId(), LEVEL);
    EXPECT_NE(Find<CMonster>(near), nullptr);
    EXPECT_NE(Find<CMonster>(far), nullptr);
    ASSERT_NE(Find<cItem>(door), nullptr);
    Vector3 at;
    Find<cItem>(door)->GetPosition(at);
    EXPECT_EQ(at.x, 1600.0f);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

// The game master's gold on a pile that stands in the world (its loot when
// opened, or treasure given to a place) clears the pile's label; a load
// brings the pile back with the gold.
TEST_F(SaveGameEndToEndTest, GoldTheGameMasterPutsOnAPileComesBackAfterALoad) {
    HurryFades();
    const int32_t pileId = AddPile(Vector3(140.0f, 120.0f, 0.0f));
    Find<CTreasure>(pileId)->SetLabel(7);
    constexpr int32_t GOLD = -2;
    queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, GOLD, 250, pileId, 0, 0, 0, 0,
                      false, 0, 0, 0, 0, -1);
    game.HandleMessage();
    ASSERT_EQ(Find<CTreasure>(pileId)->gold, 250u);
    ASSERT_EQ(Find<CTreasure>(pileId)->treasureLabel, CTreasure::NO_LABEL);
    ASSERT_TRUE(game.SaveFile("Gold", &World(), nullptr, 0));
    Find<CTreasure>(pileId)->gold = 0;
    Load(LastSaveNumber());
    const CTreasure* loaded = Find<CTreasure>(pileId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->gold, 250u);
    EXPECT_EQ(loaded->treasureLabel, CTreasure::NO_LABEL);
}

// What a player would notice of a party member beyond its place: its
// purse, wounds, what it carries and wears, and the effects on it.
struct MemberView {
    uint32_t gold = 0;
    int32_t hitPoints = 0;
    // (item index, charges, equipped, slots) of each inventory entry.
    std::vector<std::tuple<int32_t, int32_t, int, int>> items;
    // (type, caster level, milliseconds elapsed) of each running effect.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> effects;
    bool operator==(const MemberView&) const = default;
};

void PrintTo(const MemberView& view, std::ostream* out) {
    *out << "{gold " << view.gold << ", hp " << view.hitPoints << ", items";
    for (const auto& [index, charges, equipped, slots] : view.items) {
        *out << " (" << index << " x" << charges << (equipped != 0 ? " worn " : " carried ") << slots << ")";
    }
    *out << ", effects";
    for (const auto& [type, level, elapsed] : view.effects) *out << " (" << type << " L" << level << " " << elapsed << ")";
    *out << "}";
}

constexpr uint16_t SWORD_ID = 301;
constexpr uint16_t POTION_ID = 302;
constexpr int32_t EFFECT_TYPE = 43;
// Rows of the item models: "shortsword.wsm" and "pouch.wsm".
constexpr int32_t SWORD_MODEL = 14;
constexpr int32_t POUCH_MODEL = 29;

std::vector<sItemRecord> RoundTripItems() {
    sItemRecord sword = testsupport::MakeItemRecord(1, 3, 1);
    sword.itemId = SWORD_ID;
    sword.slotMask = ITEM_SLOT_HAND;
    sword.modelIndex = SWORD_MODEL;
    sItemRecord potion = testsupport::MakeItemRecord(2);
    potion.itemId = POTION_ID;
    potion.modelIndex = POUCH_MODEL;
    return {sword, potion};
}

class SixMemberRoundTripTest : public SaveGameEndToEndTest {
protected:
    void WriteMoreContent() override {
        ASSERT_TRUE(forge::WriteWsm("data/wsm/shortsword.wsm", testsupport::CrateModel()));
    }
    MemberView ViewOf(CPlayerCharacter& member) {
        MemberView view;
        view.gold = member.gold;
        view.hitPoints = member.GetHitPoints();
        for (sInventory* entry = member.inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item == nullptr) continue;
            view.items.emplace_back(entry->item->itemIndex, entry->item->charges, entry->equipped, entry->slotMask);
        }
        std::sort(view.items.begin(), view.items.end());
        for (const std::unique_ptr<CGameEffect>& effect : member.gameEffects) {
            if (!effect) continue;
            view.effects.emplace_back(effect->type, effect->casterLevel, static_cast<int32_t>(effect->elapsed));
        }
        return view;
    }
    std::vector<MemberView> Party() {
        std::vector<MemberView> views;
        const CParty& party = GetGameMaster().GetParty();
        for (int place = 0; place < CParty::MAX_MEMBERS; ++place) {
            auto* member = Find<CPlayerCharacter>(party.GetMember(place));
            if (member != nullptr) views.push_back(ViewOf(*member));
        }
        return views;
    }
    // A fifth or sixth member as the ready-made party's are made.
    int32_t AddMember(const char* name, const Vector3& at) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->classCount = 1;
        character->classOrder[0] = 0;
        character->classLevel[0] = 1;
        character->abilityScore.fill(12);
        character->SetMaxHitPoints(12);
        character->SetHitPoints(12);
        EXPECT_TRUE(character->Spawn(name, THING_TYPE_PLAYER_CHARACTER, CREATURE_FIGURE, &World(), at));
        const int32_t id = Add(std::move(character));
        game.AddToParty(id, false);
        return id;
    }
    CEquipment* GiveItem(CPlayerCharacter& member, uint16_t itemId) {
        auto item = std::make_unique<CEquipment>();
        item->SetItem(FindItemIndexById(itemId), &World());
        CEquipment* given = item.get();
        EXPECT_TRUE(PlayLevelFixture::Things().Add(std::move(item)));
        EXPECT_TRUE(member.AddToInventory(given));
        return given;
    }
};

TEST_F(SixMemberRoundTripTest, APartyOfSixWithItemsEffectsGoldAndAFightJustEndedLoadsBackAsItWas) {
    HurryFades();
    // The ready-made members put down what they carry: the items of this
    // test come from its own table.
    for (int k = 0; k < 4; ++k) {
        while (Member(k).inventory) {
            const auto id = static_cast<int32_t>(Member(k).inventory->item->id);
            ASSERT_TRUE(Member(k).RemoveInventoryItem(id));
            PlayLevelFixture::Things().Remove(static_cast<ThingId>(id), true);
        }
    }
    testsupport::ItemTableScope items({}, RoundTripItems());
    for (int frame = 0; frame < 10; ++frame) Frame();
    Vector3 at;
    Member(0).GetPosition(at);
    members.push_back(AddMember("fifth", Vector3(at.x + 30.0f, at.y, at.z)));
    members.push_back(AddMember("sixth", Vector3(at.x, at.y + 30.0f, at.z)));
    ASSERT_EQ(GetGameMaster().GetParty().memberCount, 6u);

    // Worn and carried items, effects running, gold, and the marks of a
    // fight just won: a wounded member beside a beaten monster.
    CEquipment* sword = GiveItem(Member(0), SWORD_ID);
    ASSERT_TRUE(Member(0).SwapEquipment(static_cast<int32_t>(sword->id), ITEM_SLOT_HAND, true, false));
    GiveItem(Member(3), POTION_ID)->charges = 3;
    GiveItem(Member(5), POTION_ID);
    ASSERT_TRUE(Member(1).AddGameEffect(3, EFFECT_TYPE, 0, members[2], -1, 0, 6, 1, 2, 3));
    ASSERT_TRUE(Member(4).AddGameEffect(3, EFFECT_TYPE, 0, members[4], -1, 0, 2, 0, 0, 0));
    for (auto& effect : Member(1).gameEffects) {
        if (effect) effect->elapsed = 2500.0f;
    }
    Member(4).gold = 777;
    Member(5).gold = 12;
    Member(2).SetHitPoints(4);
    auto monster = std::make_unique<CMonster>();
    ASSERT_TRUE(monster->Spawn("orc", THING_TYPE_MONSTER, CREATURE_FIGURE, &World(),
                               Vector3(at.x + 60.0f, at.y + 60.0f, at.z)));
    monster->hitPoints = 1;
    const int32_t beaten = Add(std::move(monster));
    // A chest the party opened (its loot taken, its encounter released)
    // that still holds a potion, made as the level's markers make items.
    auto chest = std::make_unique<CContainerItem>();
    ASSERT_TRUE(chest->Spawn("interactive item", THING_TYPE_INTERACTIVE_ITEM, CREATURE_FIGURE, &World(),
                             Vector3(at.x - 60.0f, at.y + 40.0f, at.z)));
    chest->treasureLabel = -1;
    chest->encounterId = -1;
    CContainerItem* opened = chest.get();
    const int32_t chestId = Add(std::move(chest));
    auto potion = std::make_unique<CEquipment>();
    potion->SetItem(FindItemIndexById(POTION_ID), &World());
    potion->charges = 2;
    CEquipment* kept = potion.get();
    ASSERT_TRUE(PlayLevelFixture::Things().Add(std::move(potion)));
    ASSERT_TRUE(opened->AddToInventory(kept));
    GetGameState()->combatState = COMBAT_STATE_NONE;
    const std::vector<MemberView> before = Party();
    ASSERT_EQ(before.size(), 6u);
    ASSERT_EQ(before[0].items.size(), 1u);
    EXPECT_EQ(std::get<2>(before[0].items[0]), 1) << "the sword is worn";
    const std::map<uint32_t, ThingView> thingsBefore = Things();

    ASSERT_TRUE(game.SaveFile("After the fight", &World(), nullptr, 0));
    const uint32_t number = LastSaveNumber();
    const std::vector<uint8_t> firstBytes = ReadAll(LastSavePath());

    // Play goes on: the effects end, gold is spent, wounds heal.
    Member(1).EndEffectsByType(EFFECT_TYPE, true);
    Member(4).gold = 0;
    Member(2).SetHitPoints(12);
    Find<CMonster>(beaten)->hitPoints = 9;

    Load(number);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(GetGameMaster().GetParty().memberCount, 6u);
    EXPECT_EQ(Party(), before);
    EXPECT_EQ(Things().size(), thingsBefore.size());
    ASSERT_NE(Find<CMonster>(beaten), nullptr);
    EXPECT_EQ(Find<CMonster>(beaten)->GetHitPoints(), 1);
    auto* chestAfter = Find<CContainerItem>(chestId);
    ASSERT_NE(chestAfter, nullptr);
    EXPECT_EQ(chestAfter->treasureLabel, -1);
    EXPECT_EQ(chestAfter->encounterId, -1);
    ASSERT_NE(chestAfter->inventory, nullptr);
    ASSERT_NE(chestAfter->inventory->item, nullptr);
    EXPECT_EQ(chestAfter->inventory->item->itemIndex, FindItemIndexById(POTION_ID));
    EXPECT_EQ(chestAfter->inventory->item->charges, 2);
    EXPECT_EQ(chestAfter->inventory->item->GetOwnerId(), chestId);
    EXPECT_EQ(chestAfter->inventory->next, nullptr);

    // Saved again at once, the loaded game writes the same bytes: the
    // effects' timers, the monster's ring and the formation came back as
    // they were saved.
    ASSERT_TRUE(game.SaveFile("After the fight", &World(), nullptr, 0));
    const std::vector<uint8_t> secondBytes = ReadAll(LastSavePath());
    EXPECT_EQ(secondBytes.size(), firstBytes.size());
    const auto differ = std::mismatch(firstBytes.begin(), firstBytes.end(), secondBytes.begin(), secondBytes.end());
    EXPECT_TRUE(differ.first == firstBytes.end()) << "first difference at byte " << differ.first - firstBytes.begin();

    // The loaded party plays on.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(GetGameMaster().GetParty().memberCount, 6u);
}

// What a creature carries (a merchant's goods), what lies in a pile and what
// a member carries unworn stay in their packs after a load: shown in the
// world they stood at the origin, beside a sword floating in the air.
TEST_F(SixMemberRoundTripTest, ItemsInPacksAndPilesStayHiddenAfterALoad) {
    HurryFades();
    testsupport::ItemTableScope items({}, RoundTripItems());
    for (int frame = 0; frame < 10; ++frame) Frame();
    Vector3 at;
    Member(0).GetPosition(at);
    auto merchant = std::make_unique<CMonster>();
    ASSERT_TRUE(merchant->Spawn("merchant", THING_TYPE_CREATURE, CREATURE_FIGURE, &World(),
                                Vector3(at.x + 60.0f, at.y, at.z)));
    merchant->hitPoints = 8;
    const int32_t merchantId = Add(std::move(merchant));
    const auto give = [&](CBrelActor& holder) {
        auto item = std::make_unique<CEquipment>();
        item->SetItem(FindItemIndexById(SWORD_ID), &World());
        CEquipment* given = item.get();
        EXPECT_TRUE(PlayLevelFixture::Things().Add(std::move(item)));
        EXPECT_TRUE(holder.AddToInventory(given));
        return static_cast<int32_t>(given->id);
    };
    const int32_t stock = give(*Find<CMonster>(merchantId));
    const int32_t carried = give(Member(1));
    const int32_t worn = give(Member(0));
    ASSERT_TRUE(Member(0).SwapEquipment(worn, ITEM_SLOT_HAND, true, false));
    const int32_t pileId = AddPile(Vector3(at.x - 60.0f, at.y, at.z));
    auto loot = std::make_unique<CEquipment>();
    loot->SetItem(FindItemIndexById(SWORD_ID), &World());
    CEquipment* lying = loot.get();
    ASSERT_TRUE(PlayLevelFixture::Things().Add(std::move(loot)));
    ASSERT_TRUE(Find<CTreasure>(pileId)->AddItem(lying));
    const int32_t lyingId = static_cast<int32_t>(lying->id);
    const auto shown = [&](int32_t id) {
        const cRenderedThing* thing = PlayLevelFixture::Things().FindById(static_cast<ThingId>(id));
        EXPECT_NE(thing, nullptr) << id;
        return thing != nullptr && thing->visible != 0;
    };
    ASSERT_FALSE(shown(stock));
    ASSERT_TRUE(shown(worn));

    ASSERT_TRUE(game.SaveFile("Goods", &World(), nullptr, 0));
    Load(LastSaveNumber());
    EXPECT_FALSE(shown(stock)) << "the merchant's goods";
    EXPECT_FALSE(shown(carried)) << "a member's pack";
    EXPECT_FALSE(shown(lyingId)) << "a pile's goods";
    EXPECT_TRUE(shown(worn)) << "the sword in a member's hand";
    EXPECT_EQ(PlayLevelFixture::Things().FindById(static_cast<ThingId>(stock))->GetOwnerId(), merchantId);
}

}  // namespace

namespace {

constexpr uint32_t FIXTURE_NUMBER = 5000;

forge::GameSaveFixture FixtureSave(uint32_t version, int32_t level) {
    forge::GameSaveFixture save;
    save.version = version;
    save.name = "version " + std::to_string(version);
    save.levelId = level;
    save.variables = {{VARIABLE, static_cast<uint16_t>(version)}};
    save.named.resize(22);
    for (size_t k = 0; k < save.named.size(); ++k) {
        std::snprintf(save.named[k].name, sizeof save.named[k].name, "named%zu", k);
        save.named[k].state = 100 + static_cast<int32_t>(k);
    }
    save.clock = 9.0f;
    save.flags = {{FLAG_KIND, "VERSION", static_cast<int8_t>(version)}};
    return save;
}

TEST_F(SaveGameEndToEndTest, SavesOfEveryVersionFromTwentyOnLoadWithTheirLayouts) {
    HurryFades();
    for (uint32_t version = 19; version <= 38; ++version) {
        SCOPED_TRACE(version);
        const uint32_t number = FIXTURE_NUMBER + version;
        ASSERT_TRUE(forge::WriteGameSaveFiles("./savegames", number, FixtureSave(version, LEVEL)));
        for (int k = 0; k < NAMED_CHARACTER_COUNT; ++k) GetNamedCharacters()[k].state = 3;
        testsupport::LogCapture log;
        Load(number);
        if (version == 19) {
            EXPECT_TRUE(log.Contains("CGame::LoadFile : Invalid file header version number.\n"));
            EXPECT_TRUE(log.Contains("Invalid save file.\n"));
            // The hub goes back to the main menu on the next frame.
            Frame();
            EXPECT_NE(game.GetMainMenu(), nullptr);
            EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
            continue;
        }
        EXPECT_FALSE(log.Contains("Invalid save file.\n"));
        EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
        // The level id stands after the header from version 37, after the
        // game flags before it: both find the level.
        EXPECT_EQ(World().GetLevelId(), LEVEL);
        EXPECT_EQ(GetDialogueVariables()[VARIABLE], version);
        EXPECT_EQ(GetGameMaster().GetGameFlag("VERSION", FLAG_KIND), static_cast<int32_t>(version));
        EXPECT_STREQ(GetNamedCharacters()[19].name, "named19");
        EXPECT_EQ(GetNamedCharacters()[19].state, 119);
        // 20 named characters up to version 23, 21 up to 28, then 22.
        EXPECT_EQ(GetNamedCharacters()[20].state, version >= 24 ? 120 : 3);
        EXPECT_EQ(GetNamedCharacters()[21].state, version >= 29 ? 121 : 3);
        // Option bytes from version 26: move and act is off in none of them.
        EXPECT_EQ(GetGameState()->moveAndAct, 1);
        // A save without player characters gets the party made at the start.
        EXPECT_FALSE(OfType(THING_TYPE_PLAYER_CHARACTER).empty());
        Frame();
        EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    }
}

// A save of the running game, cut or changed by hand.
class HostileSaveTest : public SaveGameEndToEndTest {
protected:
    std::vector<uint8_t> Valid() {
        forge::GameSaveFixture save = FixtureSave(37, LEVEL);
        return forge::WriteGameSave(save);
    }
    // Loads the bytes as a save; true when the game took it.
    bool LoadBytes(const std::vector<uint8_t>& bytes, testsupport::LogCapture& log) {
        const std::string path = SavePath("./savegames", SaveFileName(FIXTURE_NUMBER));
        EXPECT_TRUE(forge::WriteFile(path, bytes));
        EXPECT_TRUE(forge::WriteFile(StatePathOf(path), std::vector<uint8_t>(clOBJECTSTATEMGR::FILE_SIZE, 0)));
        log.Clear();
        Load(FIXTURE_NUMBER);
        const bool taken = !log.Contains("Invalid save file.\n");
        Frame();
        return taken;
    }
};

std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, std::vector<uint8_t> word) {
    for (size_t n = 0; n < word.size() && offset + n < bytes.size(); ++n) bytes[offset + n] = word[n];
    return bytes;
}

TEST_F(HostileSaveTest, DamagedSavesAreRefusedAndTheGameGoesBackToTheMainMenu) {
    HurryFades();
    const std::vector<uint8_t> valid = Valid();
    // Where the single-player part ends: the world clock follows it.
    const size_t clock = save_layout::HEADER_SIZE + 4 + 1 + save_layout::CONVERSATION_SLOTS +
                         save_layout::DIALOGUE_VARIABLES * 2 + 22 * save_layout::NAMED_RECORD_SIZE;
    const size_t flags = clock + 4 + save_layout::OPTION_BYTES;
    // The buy and sell factors of named character 12, the merchant.
    const size_t merchant = clock - 10 * save_layout::NAMED_RECORD_SIZE + save_layout::NAMED_NAME_SIZE + 8;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "CGame::LoadFile : Can't read file header."},
        {"cut in the header", std::vector<uint8_t>(valid.begin(), valid.begin() + 60),
         "CGame::LoadFile : Can't read file header."},
        {"cut before the level", std::vector<uint8_t>(valid.begin(), valid.begin() + 90),
         "CGame::LoadFile : Can't read levelID record"},
        {"cut before the flag", std::vector<uint8_t>(valid.begin(), valid.begin() + 92),
         "CGame::LoadFile : Can't read multiplayer flag.\n"},
        {"a network save", Patched(valid, save_layout::HEADER_SIZE + 4, {1}),
         "Multiplayer Save Game in a Single Player Game!\n"},
        {"cut in the named characters", std::vector<uint8_t>(valid.begin(), valid.begin() + clock - 10),
         "Can't read the dialogue variables and named characters"},
        {"cut before the clock", std::vector<uint8_t>(valid.begin(), valid.begin() + clock),
         "Can't read the world clock"},
        // A price of an item at the factor would not fit the trade window.
        {"a merchant factor of 1e30", Patched(valid, merchant, {0xCA, 0xF2, 0x49, 0x71}),
         "named character 12 has the merchant factors 1e+30"},
        {"a merchant factor that is not a number", Patched(valid, merchant + 4, {0, 0, 0xC0, 0x7F}),
         "named character 12 has the merchant factors"},
        {"a negative merchant factor", Patched(valid, merchant, {0, 0, 0x80, 0xBF}),
         "named character 12 has the merchant factors -1"},
        {"a flag count past the file", Patched(valid, flags, {0xFF, 0xFF, 0xFF, 0x7F}), "LoadGameFlags : (ERROR)"},
        {"a level outside the table", Patched(valid, save_layout::HEADER_SIZE, {46, 0, 0, 0}),
         "level id 46 is outside the level table"},
        {"a level without files", Patched(valid, save_layout::HEADER_SIZE, {7, 0, 0, 0}),
         "CGame::LoadFile : world->LoadLevel failed\n"},
        {"a thing count past the file", Patched(valid, save_layout::THING_COUNT_OFFSET, {0xFF, 0xFF, 0xFF, 0x7F}),
         "thing records cannot fit the file"},
        {"a thing count the file lacks", Patched(valid, save_layout::THING_COUNT_OFFSET, {2, 0, 0, 0}),
         "CGame::LoadFile : Unrecognizable actor type."},
        {"cut in the groups", std::vector<uint8_t>(valid.begin(), valid.end() - 3),
         "CGroup::LoadFile : Can't read leader facing"},
    };
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(LoadBytes(c.bytes, log));
        EXPECT_TRUE(log.Contains(c.line));
        // Never half-loaded: the game is back at the main menu with no level.
        EXPECT_NE(game.GetMainMenu(), nullptr);
        EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
        EXPECT_EQ(World().GetLevelId(), 0);
        EXPECT_EQ(PlayLevelFixture::Things().GetCount(), 0);
    }
    // From the main menu a sound save loads.
    EXPECT_TRUE(LoadBytes(valid, log));
    EXPECT_EQ(World().GetLevelId(), LEVEL);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

}  // namespace

namespace {

std::vector<std::string> FilesOf(const char* folder) { return platform::ListFiles(folder, "*"); }

TEST_F(SaveGameEndToEndTest, SavesInOneSecondGetTheirOwnFilesAndAFailedSaveLeavesNothingBehind) {
    HurryFades();
    ASSERT_TRUE(game.SaveFile("first", &World(), nullptr, 0));
    const std::string first = game.GetLastSaveName();
    ASSERT_TRUE(game.SaveFile("second", &World(), nullptr, 0));
    const std::string second = game.GetLastSaveName();
    EXPECT_NE(first, second);
    // The later save sorts first.
    const std::vector<sSaveListEntry> saves = ListSaves("./savegames");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].saveName, "second");
    EXPECT_EQ(saves[1].saveName, "first");
    // A single-player save holds no network part: its flag byte is 0.
    const std::vector<uint8_t> bytes = ReadAll(SavePath("./savegames", second));
    ASSERT_GT(bytes.size(), save_layout::HEADER_SIZE + 4);
    EXPECT_EQ(bytes[save_layout::HEADER_SIZE + 4], 0);

    // A thing whose record cannot be written fails the save in its middle:
    // neither the new file nor its state file stays, the state file and the
    // save of the same name are as they were.
    const std::string secondPath = SavePath("./savegames", second);
    ASSERT_EQ(GetObjectStateManager().GetPath(), StatePathOf(secondPath));
    const int32_t broken = Add(std::make_unique<testsupport::UnwritableItem>());
    const std::vector<std::string> files = FilesOf("./savegames");
    EXPECT_FALSE(game.SaveFile("second", &World(), nullptr, 0));
    EXPECT_EQ(FilesOf("./savegames"), files);
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(secondPath));
    EXPECT_EQ(game.GetLastSaveName(), second);
    PlayLevelFixture::Things().Remove(static_cast<ThingId>(broken), true);
    uint32_t number = 0;
    ASSERT_TRUE(ParseSaveFileName(second, number));
    testsupport::LogCapture log;
    Load(number);
    EXPECT_FALSE(log.Contains("Invalid save file.\n"));
    EXPECT_EQ(World().GetLevelId(), LEVEL);

    // Back at the main menu there is no game to save.
    queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0,
                      0, -1);
    Frame();
    ASSERT_EQ(World().GetLevelId(), 0);
    EXPECT_FALSE(game.SaveFile("menu", &World(), nullptr, 0));
    EXPECT_TRUE(log.Contains("no level is loaded"));
    EXPECT_EQ(FilesOf("./savegames"), files);
}

TEST_F(SaveGameEndToEndTest, ATransporterSavesTheGameAutomaticallyBeforeTheLevelChanges) {
    HurryFades();
    char autoName[256] = {};
    GetString(898, autoName, sizeof autoName);
    ASSERT_STRNE(autoName, "");
    // The automatic save of an earlier game.
    forge::GameSaveFixture earlier = FixtureSave(37, LEVEL);
    earlier.name = autoName;
    ASSERT_TRUE(forge::WriteGameSaveFiles("./savegames", FIXTURE_NUMBER, earlier));
    const std::string earlierName = SaveFileName(FIXTURE_NUMBER);
    StartNewGameBesideATransporter();
    UseTransporter();
    EXPECT_EQ(GetGameState()->gameStartKind, 0);
    EXPECT_EQ(GetGameState()->transporter, -1);
    // The earlier automatic save is kept under its name with its date.
    sSaveHeader kept;
    ASSERT_TRUE(ReadSaveHeaderOf(SavePath("./savegames", earlierName), kept));
    EXPECT_EQ(kept.name.rfind(std::string(autoName) + " ", 0), 0u);
    EXPECT_GT(kept.name.size(), std::strlen(autoName) + 10);
    EXPECT_TRUE(platform::PathExists(StatePathOf(SavePath("./savegames", earlierName))));
    const std::string firstAuto = game.GetLastSaveName();
    ASSERT_NE(firstAuto, "");
    sSaveHeader made;
    ASSERT_TRUE(ReadSaveHeaderOf(SavePath("./savegames", firstAuto), made));
    EXPECT_EQ(made.name, autoName);

    // The next use writes over the automatic save: one is left, with its
    // own state file only.
    UseTransporter();
    const std::string secondAuto = game.GetLastSaveName();
    EXPECT_NE(secondAuto, firstAuto);
    int automatic = 0;
    for (const sSaveListEntry& entry : ListSaves("./savegames")) automatic += entry.saveName == autoName ? 1 : 0;
    EXPECT_EQ(automatic, 1);
    EXPECT_FALSE(platform::PathExists(SavePath("./savegames", firstAuto)));
    EXPECT_FALSE(platform::PathExists(StatePathOf(SavePath("./savegames", firstAuto))));
    EXPECT_TRUE(platform::PathExists(StatePathOf(SavePath("./savegames", secondAuto))));
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(SavePath("./savegames", secondAuto)));
    EXPECT_EQ(GetObjectStateManager().GetSaveKind(), 1);
    EXPECT_EQ(World().GetLevelId(), LEVEL);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

// The save stops at the first section that cannot be written: the game
// master's record, the groups and the session's part each report a write
// that fails, and write themselves out on a file that takes them.
TEST_F(SaveGameEndToEndTest, TheGameMasterTheGroupsAndTheSessionReportAWriteThatFails) {
    const std::unique_ptr<cNetworkObject> session = MakeDumpSession();
    const std::vector<std::pair<const char*, std::function<bool(cFileHandle*)>>> owners = {
        {"game master", [&](cFileHandle* file) { return GetGameMaster().SaveFile(file); }},
        {"groups", [&](cFileHandle* file) { return World().GetGroup().SaveFile(file); }},
        {"session", [&](cFileHandle* file) { return session->SaveFile(file); }},
    };
    ASSERT_TRUE(platform::WriteWholeFile("readonly.bin", "x"));
    for (const auto& [name, save] : owners) {
        SCOPED_TRACE(name);
        {
            cFileHandle file;
            ASSERT_EQ(file.Open("written.bin", "wb"), 0);
            EXPECT_TRUE(save(&file));
            EXPECT_GT(file.Tell(), 0);
        }
        cFileHandle file;
        ASSERT_EQ(file.Open("readonly.bin", "rb"), 0);
        EXPECT_FALSE(save(&file));
    }
}

// The loaded string table with one text replaced.
void ReplaceString(int number, const std::string& text) {
    std::vector<std::u16string> strings(static_cast<size_t>(std::max(GetStringCount(), number + 1)));
    char buffer[1024];
    for (int n = 0; n < GetStringCount(); ++n) {
        const int length = GetString(n, buffer, sizeof buffer);
        strings[static_cast<size_t>(n)] = std::u16string(buffer, buffer + std::max(length, 0));
    }
    strings[static_cast<size_t>(number)] = std::u16string(text.begin(), text.end());
    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(strings)));
}

TEST_F(SaveGameEndToEndTest, APreservedAutomaticSaveWhoseDatedNameIsTooLongKeepsItsFirst79Characters) {
    HurryFades();
    // A name that leaves room for only part of the date behind it.
    const std::string autoName = "Automatic save of the long road through the marshes to the old keep";
    ReplaceString(898, autoName);
    forge::GameSaveFixture earlier = FixtureSave(37, LEVEL);
    earlier.name = autoName;
    ASSERT_TRUE(forge::WriteGameSaveFiles("./savegames", FIXTURE_NUMBER, earlier));
    const std::string earlierPath = SavePath("./savegames", SaveFileName(FIXTURE_NUMBER));
    const std::string dated = autoName + " " + platform::CalendarText(platform::FileModifiedTime(earlierPath));
    ASSERT_GT(dated.size(), save_layout::MAX_NAME_LENGTH);
    StartNewGameBesideATransporter();
    UseTransporter();
    sSaveHeader kept;
    ASSERT_TRUE(ReadSaveHeaderOf(earlierPath, kept));
    EXPECT_EQ(kept.name, dated.substr(0, save_layout::MAX_NAME_LENGTH));
    const std::vector<uint8_t> bytes = ReadAll(earlierPath);
    ASSERT_GE(bytes.size(), save_layout::HEADER_SIZE);
    EXPECT_EQ(bytes[save_layout::MAX_NAME_LENGTH], 0);
    EXPECT_EQ(kept.version, 37u);
    sSaveHeader made;
    ASSERT_TRUE(ReadSaveHeaderOf(LastSavePath(), made));
    EXPECT_EQ(made.name, autoName);

    // The cut name is no longer the automatic save's: the next use writes
    // over the new automatic save and keeps the preserved one.
    const std::string firstAuto = game.GetLastSaveName();
    UseTransporter();
    EXPECT_NE(game.GetLastSaveName(), firstAuto);
    std::vector<std::string> names;
    for (const sSaveListEntry& entry : ListSaves("./savegames")) names.push_back(entry.saveName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{autoName, kept.name}));
}

}  // namespace
