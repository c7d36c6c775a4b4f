/*
 * Checks what PrepareRosterCharacter does to a player character that has just been read from a
 * roster file. WriteWoundedCharacter builds one in world_, saves it and empties the registry;
 * ReadBack loads the file into the same world; the test then prepares that copy and inspects it
 * with ExpectReadied. The order matters: the file must exist before it is read, and the registry
 * must be empty so that an item found there later was added after the write. The asserts before
 * the call prove that the wounds, the effects or the worn sword survived the file.
 */
#include "screens/multiplayer/PrepareRosterCharacter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cFileHandle.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "platform/fs/FileSystem.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterFile.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/RosterFiles.h"
#include "tests/screens/RosterFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/MeshModels.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/scene/WsmWriter.h"

namespace {

constexpr uint16_t SWORD_ID = 301;
constexpr uint16_t POTION_ID = 302;
// The item-model row of "shortsword.wsm".
constexpr int32_t SWORD_MODEL = 14;
// One of the types 40 to 65 for which RosterFixture::SetUp writes figure files.
constexpr int32_t CHARACTER_FIGURE = 40;
constexpr int32_t EFFECT_TYPE = 43;
constexpr const char* ROSTER_FILE = "tq_0000000001.pc";

// One item with a model and one without (index -1), because the tests expect only the first to be
// registered.
std::vector<sItemRecord> LobbyItems() {
    sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE, 3, 1);
    sword.itemId = SWORD_ID;
    sword.slotMask = ITEM_SLOT_HAND;
    sword.modelIndex = SWORD_MODEL;
    sItemRecord potion = testsupport::MakeItemRecord(2);
    potion.itemId = POTION_ID;
    potion.modelIndex = -1;
    return {sword, potion};
}

class PrepareRosterCharacterTest : public screentest::RosterFixture {
protected:
    void SetUp() override {
        screentest::RosterFixture::SetUp();
        ASSERT_TRUE(forge::WriteWsm("data/wsm/shortsword.wsm", testsupport::CrateModel()));
    }

    // A wounded character with running effects, its sword worn and a potion
    // carried when items is set, written as a roster file and taken out of
    // the world again.
    void WriteWoundedCharacter(bool items) {
        auto made = std::make_unique<CPlayerCharacter>();
        made->classCount = 1;
        made->classOrder[0] = 0;
        made->classLevel[0] = 1;
        made->abilityScore.fill(12);
        // Spawned away from the origin, so a position carried over from the file would fail the
        // zero check in ExpectReadied.
        ASSERT_TRUE(made->Spawn("Wanderer", THING_TYPE_PLAYER_CHARACTER, CHARACTER_FIGURE, &world_,
                                Vector3(40.0f, -25.0f, 3.0f)));
        // Add takes over the owning pointer, so the raw one is fetched first. It must not be used
        // once the registry is cleared at the end.
        CPlayerCharacter* character = made.get();
        cActorList& registry = world_.GetActorList();
        ASSERT_TRUE(registry.Add(std::move(made)));
        if (items) {
            CEquipment* sword = Give(*character, SWORD_ID);
            Give(*character, POTION_ID);
            ASSERT_TRUE(character->SwapEquipment(static_cast<int32_t>(sword->id), ITEM_SLOT_HAND, true, false));
        }
        // Leaves the character at 3 of 12, so that ExpectReadied can tell restored hit points from
        // untouched ones.
        character->SetMaxHitPoints(12);
        character->SetHitPoints(3);
        // Two effects of different types, 43 and 44, so that removing just one of them does not
        // satisfy the check of every slot.
        ASSERT_TRUE(character->AddGameEffect(-1, EFFECT_TYPE, 50, -1, 0, 0, 1, 0, 0, 0));
        ASSERT_TRUE(character->AddGameEffect(-1, EFFECT_TYPE + 1, 50, -1, 0, 0, 1, 0, 0, 0));
        platform::MakeDirectory("roster");
        cFileHandle file;
        ASSERT_EQ(file.Open((std::string("./roster/") + ROSTER_FILE).c_str(), "wb"), 0);
        ASSERT_TRUE(character->SaveFile(&file));
        file.Close();
        registry.Clear();
    }
    // The registry owns the item and the caller gets a borrowed pointer. The checks are EXPECT
    // because ASSERT returns without a value, which a function with a result does not allow.
    CEquipment* Give(CPlayerCharacter& character, uint16_t itemId) {
        auto item = std::make_unique<CEquipment>();
        item->SetItem(FindItemIndexById(itemId), &world_);
        CEquipment* given = item.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(item)));
        EXPECT_TRUE(character.AddToInventory(given));
        return given;
    }
    // The roster file read back into the world as the lobby reads it.
    CPlayerCharacter* ReadBack() {
        cFileHandle file;
        EXPECT_EQ(file.Open((std::string("./roster/") + ROSTER_FILE).c_str(), "rb"), 0);
        std::unique_ptr<CPlayerCharacter> read = ReadCharacterFile(file, world_);
        if (!read) return nullptr;
        CPlayerCharacter* character = read.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(read)));
        return character;
    }
    // Walks the inventory list and returns the first entry with that item id, or null if there is
    // none. Entries without a record are passed over.
    static sInventory* EntryOf(CPlayerCharacter& character, uint16_t itemId) {
        for (sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = GetEntryRecord(entry);
            if (record != nullptr && record->itemId == itemId) return entry;
        }
        return nullptr;
    }
    // Hit points are compared with the maximum and with 12, so lowering the maximum to the wounded
    // 3 would fail as well. An ASSERT in here ends only this helper, not the test that called it.
    void ExpectReadied(CPlayerCharacter& character) {
        Vector3 at;
        character.GetPosition(at);
        EXPECT_FLOAT_EQ(at.x, 0.0f);
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        ASSERT_TRUE(character.figure);
        ASSERT_NE(character.figure->GetFigure(), nullptr);
        EXPECT_FLOAT_EQ(character.figure->GetFigure()->GetCurrentHeading(), 30.0f);
        EXPECT_TRUE(character.figure->IsVisible());
        EXPECT_EQ(character.GetHitPoints(), character.GetMaxHitPoints(false));
        EXPECT_EQ(character.GetHitPoints(), 12);
        for (const std::unique_ptr<CGameEffect>& effect : character.gameEffects) EXPECT_EQ(effect, nullptr);
    }

    // As a member it is in place before SetUp runs and goes after TearDown, so the item records
    // outlast the items that world_ holds.
    testsupport::ItemTableScope items_{{}, LobbyItems()};
};

TEST_F(PrepareRosterCharacterTest, ACharacterWithoutItemsIsPlacedRestoredAndClearedOfEffects) {
    WriteWoundedCharacter(false);
    CPlayerCharacter* character = ReadBack();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->gameEffects[0], nullptr);
    ASSERT_EQ(character->GetHitPoints(), 3);
    PrepareRosterCharacter(*character);
    ExpectReadied(*character);
    EXPECT_EQ(character->inventory, nullptr);
}

TEST_F(PrepareRosterCharacterTest, ItemsWithAModelJoinTheRegistryAndAreWornAgainAndEveryItemIsOwned) {
    WriteWoundedCharacter(true);
    CPlayerCharacter* character = ReadBack();
    ASSERT_NE(character, nullptr);
    sInventory* sword = EntryOf(*character, SWORD_ID);
    sInventory* potion = EntryOf(*character, POTION_ID);
    ASSERT_NE(sword, nullptr);
    ASSERT_NE(potion, nullptr);
    ASSERT_NE(sword->equipped, 0);
    cActorList& registry = world_.GetActorList();
    // The sword is not registered under its id yet, so finding it there after the call shows that
    // the call added it.
    ASSERT_NE(registry.FindById(sword->item->id), sword->item);
    PrepareRosterCharacter(*character);
    ExpectReadied(*character);
    EXPECT_EQ(registry.FindById(sword->item->id), sword->item);
    EXPECT_NE(sword->equipped, 0);
    EXPECT_EQ(sword->slotMask, ITEM_SLOT_HAND);
    // The potion has no model: it stays out of the registry, but it is the
    // character's and drawn flat like the sword.
    EXPECT_NE(registry.FindById(potion->item->id), potion->item);
    for (const sInventory* entry : {sword, potion}) {
        EXPECT_EQ(entry->item->GetOwnerId(), static_cast<int32_t>(character->id));
        EXPECT_EQ(entry->item->lightingMode, LIGHTING_FLAT);
    }
}

}  // namespace
