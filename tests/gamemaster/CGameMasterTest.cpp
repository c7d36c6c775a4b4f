#include "gamemaster/CGameMaster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math/Vector3.h"
#include "engine/figure/CFigureInstance.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/MonsterTables.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

// A figure type whose figure file the test writes, and one it does not.
constexpr uint32_t FIGURE = 22;
constexpr uint32_t MISSING_FIGURE = 7;

TEST(CGameMasterTest, CriticalPathItemsAreKeptUpToTwoHundred) {
    CGameMaster master;
    for (uint32_t n = 0; n < 200; ++n) ASSERT_TRUE(master.AddCriticalPathItem(1000 + n));
    testsupport::LogCapture log;
    EXPECT_FALSE(master.AddCriticalPathItem(5));
    EXPECT_TRUE(log.Contains("WARNING: too many critical path items in reaped list!\n"));
    EXPECT_EQ(master.GetCriticalPathItemCount(), 200);
    EXPECT_EQ(master.GetCriticalPathItem(199), 1199u);
    EXPECT_EQ(master.GetCriticalPathItem(200), 0u);
}

TEST(CGameMasterTest, GameFlagsAreReadIgnoringCaseAndWrittenWithIt) {
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    CGameMaster master;
    EXPECT_EQ(master.GetGameFlag("ORCS", 2), -1);
    EXPECT_TRUE(master.SetGameFlag("ORCS", 2, 8));
    EXPECT_TRUE(master.SetGameFlag("ORCS", 2, 2));
    EXPECT_TRUE(master.SetGameFlag("orcs", 2, 1));
    EXPECT_TRUE(master.SetGameFlag("ORCS", 3, 5));
    // Reading finds the older of the two names set in different case.
    EXPECT_EQ(master.GetGameFlag("Orcs", 2), 2);
    EXPECT_EQ(master.GetGameFlag("orcs", 3), 5);
    int flags = 0;
    for (const sGameFlag* flag = game.state.gameFlags.get(); flag != nullptr; flag = flag->next.get()) ++flags;
    EXPECT_EQ(flags, 3);
    // Tags of the object-state buffer are not game flags.
    EXPECT_TRUE(master.SetGameFlag("1ZZ5", 3, 1));
    EXPECT_EQ(master.GetGameFlag("1ZZ5", 3), -1);
    game.state.world = nullptr;
}

TEST(CGameMasterTest, RestIsAllowedWhileTheWholeGroupStandsInTheRestMarker) {
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    world.GetGroup().SetLeader(200000001);
    ASSERT_TRUE(world.GetGroup().AddFollower(200000002, Vector3(0, 0, 0)));
    CGameMaster master;
    master.AddPlayerAtMarker(200000001);
    EXPECT_EQ(master.restAllowed, 0);
    master.AddPlayerAtMarker(200000002);
    master.AddPlayerAtMarker(200000002);
    EXPECT_EQ(master.restAllowed, 1);
    EXPECT_EQ(master.markerPlayers[2], -1);
    master.RemovePlayerAtMarker(200000001);
    EXPECT_EQ(master.restAllowed, 0);
    EXPECT_EQ(master.markerPlayers[0], -1);
    game.state.world = nullptr;
}

TEST(CGameMasterTest, RemovingAnEncounterClosesTheGap) {
    CGameMaster master;
    master.encounterNumbers = {4, 5, 6, -1, -1, -1, -1, -1, -1, -1};
    master.encounterInstances = {1, 2, 3, -1, -1, -1, -1, -1, -1, -1};
    master.encounterCount = 3;
    EXPECT_TRUE(master.HasEncounter(5));
    EXPECT_FALSE(master.RemoveEncounter(5, 1, 9));
    EXPECT_TRUE(master.RemoveEncounter(5, 1, 2));
    EXPECT_FALSE(master.HasEncounter(5));
    EXPECT_EQ(master.encounterCount, 2u);
    EXPECT_EQ(master.encounterNumbers[1], 6);
    EXPECT_TRUE(master.RemoveEncounter(4, 1, -1));
    EXPECT_EQ(master.encounterNumbers[0], 6);
    EXPECT_FALSE(master.IsEncounterActive(6, -1));
}

// A world with the character figure on disk and a monster database of a
// mage creature (class 3 at level 3, Intelligence 4, a second class none,
// 12 hit points) and a creature without a class.
class ConvertTest : public testing::Test {
protected:
    ConvertTest() : items_({}, {Sword()}) {
        figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
        figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab"});
        sMonsterRecord mage;
        mage.nameLine = 0;
        mage.figureType = FIGURE;
        mage.textureVariant = 2;
        mage.alignment = 7;
        mage.experienceValue = 2500;
        mage.abilityScore[3] = 4;
        mage.abilityScore[0] = 15;
        mage.classId[0] = 3;
        mage.classLevel[0] = 3;
        mage.featMask = 0x41;
        mage.arcaneSpells[0] = 12;
        mage.arcaneSpells[5] = 30;
        mage.arcaneSpells[6] = 12;
        mage.monsterId = 1;
        sMonsterRecord commoner = mage;
        commoner.nameLine = 1;
        commoner.classId[0] = -1;
        commoner.monsterId = 2;
        sMonsterRecord ghost = mage;
        ghost.figureType = MISSING_FIGURE;
        InstallMonsterTables({mage, commoner, ghost}, {{}, {}, {}}, {"Ilmarion the Grey", "Bob"});
        state_.state.world = &world_;
        master_.world = &world_;
    }
    ~ConvertTest() override { ReleaseMonsterTables(); }

    static sItemRecord Sword() {
        sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
        sword.slotMask = 0x60;
        sword.size = 4;
        return sword;
    }

    // A creature of the record in the world, with 4 of its 12 hit points.
    CMonster& Creature(uint16_t record) {
        auto creature = std::make_unique<CMonster>();
        creature->thingType = THING_TYPE_CREATURE;
        creature->world = &world_;
        creature->SetPosition(Vector3(100.0f, 200.0f, 0.0f));
        creature->InitFromDatabase(record, CMonster::MODE_GUARD, -1, {}, 12, 0);
        creature->SetHitPoints(4);
        CMonster& placed = *creature;
        EXPECT_TRUE(world_.GetActorList().Add(std::move(creature)));
        return placed;
    }

    testsupport::TempDir dir_{true};
    testsupport::RecordingServices services_;
    testsupport::GameStateScope state_;
    figuretest::RecordingTextures textures_;
    testsupport::ItemTableScope items_;
    CWorld world_;
    CGameMaster master_;
};

TEST_F(ConvertTest, ACreatureBecomesACharacter) {
    CMonster& creature = Creature(0);
    const ThingId creatureId = creature.id;
    auto sword = std::make_unique<CEquipment>();
    CEquipment& held = *sword;
    ASSERT_TRUE(world_.GetActorList().Add(std::move(sword)));
    ASSERT_TRUE(creature.AddToInventory(&held));
    creature.inventory->equipped = 1;
    creature.inventory->slotMask = 0x40;

    CPlayerCharacter* character = master_.ConvertToPlayerCharacter(&creature);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(world_.GetActorList().FindById(creatureId), nullptr) << "the creature is gone";
    EXPECT_EQ(world_.GetActorList().FindById(character->id), character);
    EXPECT_EQ(character->thingType, THING_TYPE_PLAYER_CHARACTER);
    EXPECT_EQ(character->name, "Ilmarion the Grey");
    EXPECT_STREQ(character->uniqueTag, "Ilmarion");
    EXPECT_EQ(character->alignment, 7);
    EXPECT_EQ(character->classCount, 1);
    EXPECT_EQ(character->classOrder[0], 3);
    EXPECT_EQ(character->classLevel[3], 3);
    EXPECT_EQ(character->experience, 2500u);
    EXPECT_EQ(character->hitPoints, 4);
    EXPECT_EQ(character->GetMaxHitPoints(false), 12);
    EXPECT_EQ(character->race, 0);
    EXPECT_EQ(character->abilityScore[0], 15);
    EXPECT_EQ(character->featBits, 0x41u);
    EXPECT_EQ(character->knownSpellCount, 2) << "spell 12 once, and 30";
    EXPECT_EQ(character->textureVariant, 2u);
    EXPECT_EQ(character->fromNonPlayer, 1);
    EXPECT_EQ(character->creationChoice, 0);
    Vector3 place;
    character->GetPosition(place);
    EXPECT_FLOAT_EQ(place.y, 200.0f);
    ASSERT_NE(character->figure, nullptr);
    EXPECT_EQ(character->figure->GetBaseTextureVariant(), 2);
    // Intelligence 4 (modifier -3) in a class of 2 points: 1 point at every
    // level, and race 0 adds 4 at the first and 1 at the others: 5 + 2 + 2.
    int32_t ranks = 0;
    for (uint8_t rank : character->skillRank) ranks += rank;
    EXPECT_EQ(ranks + character->unspentSkillPoints, 9);
    // The sword was made anew and equipped in the same hand.
    ASSERT_NE(character->inventory, nullptr);
    const sInventory& copy = *character->inventory;
    EXPECT_NE(copy.item, &held);
    EXPECT_EQ(copy.equipped, 1);
    EXPECT_EQ(copy.slotMask, 0x40);
    EXPECT_EQ(copy.item->GetOwnerId(), static_cast<int32_t>(character->id));
    EXPECT_EQ(world_.GetActorList().FindById(copy.item->id), copy.item);
}

TEST_F(ConvertTest, ACreatureWithoutAClassGivesACharacterWithoutOne) {
    CPlayerCharacter* character = master_.ConvertToPlayerCharacter(&Creature(1));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->classCount, 0);
    for (uint8_t level : character->classLevel) EXPECT_EQ(level, 0);
    EXPECT_EQ(character->knownSpellCount, 0) << "no arcane caster";
}

TEST_F(ConvertTest, AFigureThatCannotBeMadeLeavesTheCreature) {
    CMonster& ghost = Creature(2);
    testsupport::LogCapture log;
    EXPECT_EQ(master_.ConvertToPlayerCharacter(&ghost), nullptr);
    EXPECT_TRUE(log.Contains("could not make the figure"));
    EXPECT_EQ(world_.GetActorList().FindById(ghost.id), &ghost);
    CGameMaster unready;
    EXPECT_EQ(unready.ConvertToPlayerCharacter(&ghost), nullptr) << "no world yet";
    EXPECT_EQ(master_.ConvertToPlayerCharacter(nullptr), nullptr);
}

}  // namespace
