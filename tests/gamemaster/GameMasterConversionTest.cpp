/*
 * Checks the conversion of a database creature into a player character: the values are carried
 * over, its equipment is made anew, and the creature is taken out of the world. The fixture
 * installs three monster records and places creatures from them, and each test passes one to
 * ConvertToPlayerCharacter. A failed conversion returns null and must leave the creature where it
 * was.
 */
#include "gamemaster/CGameMaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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
#include "world/CWorld.h"

namespace {

// A figure type whose figure file the test writes, and one it does not.
constexpr uint32_t FIGURE = 22;
constexpr uint32_t MISSING_FIGURE = 7;

// A world with the character figure on disk and a monster database of a
// mage creature (class 3 at level 3, Intelligence 4, a second class none,
// 12 hit points) and a creature without a class.
class ConvertTest : public testing::Test {
protected:
    // The item table has no properties and a single row, the sword.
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
        // Spell 12 stands in two slots, so the known spells can only come to 2 if duplicates are
        // dropped.
        mage.arcaneSpells[0] = 12;
        mage.arcaneSpells[5] = 30;
        mage.arcaneSpells[6] = 12;
        mage.monsterId = 1;
        // A copy of the mage that keeps its class level 3 and its spells. Only the class id of -1
        // says that there is no class, so the conversion has to go by the id.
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
        // Two bits, 0x20 and 0x40, so the sword fits either of two slots and the copy has to
        // repeat the one actually used.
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
        // Comes after InitFromDatabase, which is given the 12 hit points. The lower value lets a
        // test tell current from maximum hit points in the result.
        creature->SetHitPoints(4);
        CMonster& placed = *creature;
        EXPECT_TRUE(world_.GetActorList().Add(std::move(creature)));
        return placed;
    }

    // Members are destroyed in reverse order, so the master and the world go before the tables,
    // services and directory declared above them.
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
    // Taken before the conversion, because the creature is removed by it and must not be read
    // afterwards.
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
    // The class's 2 points with the modifier of -3 would give -1, so the minimum of 1 applies.
    // Ranks and unspent points are added together, which makes the check independent of how many
    // points the conversion spends.
    for (uint8_t rank : character->skillRank) ranks += rank;
    EXPECT_EQ(ranks + character->unspentSkillPoints, 9);
    // The sword was made anew and equipped in the same hand.
    ASSERT_NE(character->inventory, nullptr);
    const sInventory& copy = *character->inventory;
    // The old sword is compared by address only and never read, as it need not exist any more.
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
    // This covers entry 3 too, where the record's level of 3 would appear if it were copied
    // without looking at the class id.
    for (uint8_t level : character->classLevel) EXPECT_EQ(level, 0);
    EXPECT_EQ(character->knownSpellCount, 0) << "no arcane caster";
}

TEST_F(ConvertTest, AFigureThatCannotBeMadeLeavesTheCreature) {
    CMonster& ghost = Creature(2);
    testsupport::LogCapture log;
    EXPECT_EQ(master_.ConvertToPlayerCharacter(&ghost), nullptr);
    EXPECT_TRUE(log.Contains("could not make the figure"));
    // The figure has to be settled before the creature is given up. The next check relies on this
    // too, since it passes the same ghost to a master without a world.
    EXPECT_EQ(world_.GetActorList().FindById(ghost.id), &ghost);
    CGameMaster unready;
    EXPECT_EQ(unready.ConvertToPlayerCharacter(&ghost), nullptr) << "no world yet";
    EXPECT_EQ(master_.ConvertToPlayerCharacter(nullptr), nullptr);
}

}  // namespace
