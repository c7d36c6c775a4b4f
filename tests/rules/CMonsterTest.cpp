/*
 * Builds monsters from a two-record table held in memory and checks what they do with it: set-up,
 * rules queries, equipping, the information bubble, highlighting, patrol and hunt set-up, saving
 * and loading, and the handing over of story items. The base fixture installs the monster and item
 * tables before a test body runs, and its helpers make a monster, give it an effect or put an item
 * in its pack. The derived fixture adds a folder, a world with a loadable figure and a file
 * handle, so that a monster can go out to bytes, be altered there and be read back. Expected
 * numbers follow from the two records, so a change to a record shifts results in several tests at
 * once.
 */
#include "rules/CMonster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/MonsterTables.h"
#include "tests/support/ByteFile.h"
#include "tests/support/FigureWorld.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace {

// Record 0 is a soldier: speed 30, armour class 15, Strength 16, Dexterity
// 14, classes 3 and 4 at levels 5 and 2, fortitude 4 with quality bit 4
// (+3 against type bit 30), feat 0x40, two natural attacks, the second with
// a carried weapon; record 1 a beast with twelve natural attacks, the first
// power innate, of a translucent figure type and a hit-dice bonus of -2.
class MonsterTest : public testing::Test {
protected:
    // Tests pick these items by position. Items 0 and 1 have both slot bits 0x40 and 0x20 and
    // differ only in size; item 2 has 0x20 alone.
    MonsterTest() : items_({}, {Weapon(0x60, 4), Weapon(0x60, 6), Weapon(0x20, 4)}) {
        sMonsterRecord soldier;
        soldier.nameLine = 0;
        soldier.figureType = 23;
        soldier.sizeCategory = 4;
        soldier.speed = 30;
        soldier.armorClass = 15;
        soldier.meleeAttackBonus = 6;
        soldier.rangedAttackBonus = 2;
        soldier.naturalAttackCount = 2;
        soldier.hitDice = 3;
        soldier.hitDieSides = 8;
        // The save bonus is stored at the index of its quality bit, so the 4 here and the 4 in the
        // next line must change together.
        soldier.qualityMask = 1u << 4;
        soldier.qualitySaveBonus[4] = 3;
        soldier.saveBase[0] = 4;
        soldier.abilityScore[0] = 16;
        soldier.abilityScore[1] = 14;
        soldier.abilityScore[2] = 12;
        soldier.classId[0] = 3;
        soldier.classId[1] = 4;
        soldier.classLevel[0] = 5;
        soldier.classLevel[1] = 2;
        soldier.featMask = 0x40;
        soldier.spellResistance = 3;
        // Odd values, one negative and one positive, so that RulesQueries can see which way
        // halving rounds.
        soldier.skillValue[0] = -3;
        soldier.skillValue[1] = 9;
        soldier.alignment = 5;
        // These are the upper 32 bits of the type mask: 0xE covers bits 33 to 35 and 0x100 is bit
        // 40. Alignment 5 later leaves only bit 34 of the three, giving 0x104, while bit 40 passes
        // through untouched.
        soldier.typeMaskHigh = 0xE | 0x100;
        soldier.monsterId = 40;
        sMonsterRecord beast;
        beast.nameLine = 1;
        beast.figureType = 21;
        beast.naturalAttackCount = 12;
        beast.hitDice = 3;
        beast.hitDieSides = 8;
        beast.hitPointBonus = -2;
        beast.powers[3] = 0;
        beast.typeMaskLow = 1u << 15;
        // Scores of 10 keep ability modifiers out of the beast's figures; its bubble line expects
        // a plain armour class of 0.
        for (uint8_t& score : beast.abilityScore) score = 10;
        beast.monsterId = 41;
        sNaturalAttack claw;
        sNaturalAttack sword;
        // Kind 2 is the attack made with a carried weapon. The claw keeps its default kind, which
        // is why the beast, having claws only, is refused a weapon.
        sword.kind = 2;
        // The three lists run in parallel: records, then the attacks of each record, then the
        // names that nameLine picks. A new record needs an entry in each of them.
        InstallMonsterTables({soldier, beast}, {{claw, sword}, std::vector<sNaturalAttack>(12, claw)},
                             {"soldier", "beast"});
    }
    // Monsters are locals of the test bodies, so they are already destroyed when the tables go.
    ~MonsterTest() override { ReleaseMonsterTables(); }

    // Static because the constructor calls it while items_ is still being initialised, before the
    // rest of the fixture exists.
    static sItemRecord Weapon(uint16_t slots, uint8_t size) {
        sItemRecord record = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
        record.slotMask = slots;
        record.size = size;
        return record;
    }

    // The type is set before the set-up because the outcome depends on it: the same call gives a
    // monster a red ring and a creature a white one. Tests rely on the fixed arguments too,
    // encounter 7 and faction 2. Passing 0 hit points yields a monster that is down from the
    // start.
    std::unique_ptr<CMonster> Make(uint16_t record, int32_t hitPoints = 10, int32_t type = THING_TYPE_MONSTER) {
        auto monster = std::make_unique<CMonster>();
        monster->thingType = type;
        monster->InitFromDatabase(record, CMonster::MODE_GUARD, 7, preferences_, hitPoints, 2);
        return monster;
    }
    // An effect carrying a parameter: a typed bonus of that kind.
    static void Bonus(CMonster& monster, int8_t kind, int8_t value) {
        // Takes the first free slot and writes the effect there directly, without going through
        // AddGameEffect. If no slot is free, nothing is added and the caller is not told, so tests
        // use it on monsters with room left.
        for (auto& slot : monster.gameEffects) {
            if (slot) continue;
            slot = std::make_unique<CGameEffect>(15);
            slot->paramKind = kind;
            slot->paramValue = value;
            slot->target = &monster;
            return;
        }
    }
    // The fixture owns the item and the monster's pack refers to it. Each item is a separate heap
    // object, so references returned earlier stay good when the vector grows. Ids count up from
    // 600000002, since the list already holds the new item when its size is taken.
    CEquipment& Carry(CMonster& monster, uint16_t index) {
        items_list_.push_back(std::make_unique<CEquipment>());
        CEquipment& item = *items_list_.back();
        item.itemIndex = index;
        item.id = static_cast<ThingId>(600000001 + items_list_.size());
        EXPECT_TRUE(monster.AddToInventory(&item));
        return item;
    }

    // Declared ahead of items_list_, so the carried items are destroyed while the item table is
    // still in place.
    testsupport::ItemTableScope items_;
    std::vector<std::unique_ptr<CEquipment>> items_list_;
    // Ten different values, so a preference that is lost or lands in the wrong place shows up in
    // the comparisons.
    std::array<uint8_t, CBrelActor::AI_PREFERENCES> preferences_{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

TEST_F(MonsterTest, SetUpFromTheDatabase) {
    auto soldier = Make(0);
    EXPECT_EQ(soldier->encounterId, 7);
    EXPECT_EQ(soldier->GetFaction(), 2);
    EXPECT_EQ(soldier->aiPreferences, preferences_);
    EXPECT_EQ(soldier->hitPoints, 10);
    EXPECT_EQ(soldier->GetMaxHitPoints(true), 10);
    EXPECT_FLOAT_EQ(soldier->ringColour.r, 1.0f);
    EXPECT_FLOAT_EQ(soldier->ringColour.g, 0.0f) << "monsters ring red";
    for (uint8_t rounds : soldier->attackRounds) EXPECT_EQ(rounds, 9);
    EXPECT_FALSE(soldier->IsInState(STATE_DEATH));
    EXPECT_EQ(soldier->fadeActive, 0);
    // A creature rings white.
    auto corpse = Make(1, 0, THING_TYPE_CREATURE);
    EXPECT_FLOAT_EQ(corpse->ringColour.g, 1.0f);
    EXPECT_TRUE(corpse->IsDown());
    EXPECT_TRUE(corpse->HasGameEffect(43)) << "the innate power";
    ASSERT_NE(corpse->gameEffects[0], nullptr);
    EXPECT_EQ(corpse->gameEffects[0]->casterLevel, 3);
    // An innate power counts the monster itself as its caster.
    EXPECT_EQ(corpse->gameEffects[0]->casterId, static_cast<int32_t>(corpse->id));
    EXPECT_EQ(corpse->fadeActive, 1) << "translucent figures fade in";
    EXPECT_FLOAT_EQ(corpse->fadeTarget, 0.6f);
    EXPECT_EQ(corpse->aiPreferences[0], 1);
    // A monster that was never set up has no behaviour: the mode is -1 rather than a valid one.
    CMonster fresh;
    EXPECT_EQ(fresh.aiPreferences[0], 0);
    EXPECT_EQ(fresh.playerControlled, 0);
    EXPECT_EQ(fresh.behaviourMode, -1);
}

TEST_F(MonsterTest, RulesQueries) {
    auto soldier = Make(0);
    EXPECT_EQ(soldier->GetMovementRate(), 24);
    EXPECT_EQ(soldier->GetAttackBonus(0, true, false), 6);
    // The second attack without the melee flag: -3 lies five below the record's ranged bonus of 2.
    EXPECT_EQ(soldier->GetAttackBonus(1, false, false), -3);
    // The record's 15 plus 2 for Dexterity 14 makes 17. With the other flags the result is 13, two
    // below the record's own value.
    EXPECT_EQ(soldier->GetArmorClass(true, true, true, false, false, false, false, false), 17);
    EXPECT_EQ(soldier->GetArmorClass(true, true, false, false, false, false, false, true), 13);
    EXPECT_EQ(soldier->GetAbilityModifier(0), 3);
    EXPECT_EQ(soldier->GetAbilityScore(0), 16);
    // -3 / 2 in C++ would give -1; the expected -2 needs rounding down. For 9 the same rule gives
    // 4.
    EXPECT_EQ(soldier->GetSkillValue(0), -2) << "halved toward minus infinity";
    EXPECT_EQ(soldier->GetSkillValue(1), 4);
    EXPECT_EQ(soldier->GetSkillValue(9), 0);
    // Base 4 plus 1 for Constitution 12. The next call adds the 3 of the quality bonus, because
    // the type mask passed in matches it. The third save has base 0, 2 from Dexterity 14 and 2
    // from feat 0x40.
    EXPECT_EQ(soldier->GetSavingThrow(0, 0, 0), 4 + 1);
    EXPECT_EQ(soldier->GetSavingThrow(0, 1u << 30, 0), 4 + 1 + 3) << "quality bit 4 against type bit 30";
    EXPECT_EQ(soldier->GetSavingThrow(1, 0, 0), 0 + 2 + 2) << "the reflex feat";
    EXPECT_TRUE(soldier->HasClass(4));
    EXPECT_FALSE(soldier->HasClass(-1));
    EXPECT_EQ(soldier->GetClassLevel(3), 5);
    // The character level is the 3 hit dice, not the sum of the class levels, which would be 7.
    EXPECT_EQ(soldier->GetCharacterLevel(), 3);
    EXPECT_EQ(soldier->GetSpellResistance(), 3);
    EXPECT_TRUE(soldier->HasUniqueId(12345));
    EXPECT_EQ(soldier->GetTypeMask() >> 32, 0x100u | 0x4u) << "alignment 5 sets bit 34 in place of 1-3";
    EXPECT_EQ(soldier->GetNaturalAttackCount(), 2);
    EXPECT_EQ(Make(1)->GetNaturalAttackCount(), 10) << "twelve listed, ten tracked";
    // A blinding effect (category 12) halves the movement.
    soldier->gameEffects[0] = std::make_unique<CGameEffect>(19);
    EXPECT_EQ(soldier->GetMovementRate(), 12);
    soldier->gameEffects[0].reset();
    // An ability setting wins over damage; damage cannot take the score
    // below 0.
    soldier->abilityDamage[0] = 20;
    // 16 less 20 would be -4. The damage is still in place when the setting of 18 is added below.
    EXPECT_EQ(soldier->GetAbilityScore(0), 0);
    Bonus(*soldier, 23, 18);
    EXPECT_EQ(soldier->GetAbilityScore(0), 18);
}

// A level bonus reaches the classes through one running remainder: a loss empties the first class
// before it touches the second, and a gain goes to the first class alone.
TEST_F(MonsterTest, NegativeLevelsAreTakenFromTheEarlierClasses) {
    struct Case {
        int8_t bonus;
        int32_t first;
        int32_t second;
    };
    // Starting from levels 5 and 2: -6 takes all 5 of the first and 1 of the second, leaving 0 and
    // 1; -3 leaves 2 and 2; +2 gives 7 and 2. A loss of 9 exceeds the 7 levels there are, and both
    // stop at 0. For 0 no effect is placed at all.
    const Case cases[] = {{-6, 0, 1}, {-3, 2, 2}, {2, 7, 2}, {0, 5, 2}, {-9, 0, 0}};
    for (const Case& c : cases) {
        auto soldier = Make(0);
        if (c.bonus != 0) Bonus(*soldier, 13, c.bonus);
        EXPECT_EQ(soldier->GetClassLevel(3), c.first) << int{c.bonus};
        EXPECT_EQ(soldier->GetClassLevel(4), c.second) << int{c.bonus};
    }
}

TEST_F(MonsterTest, EquippingCarriedWeapons) {
    auto soldier = Make(0);
    CEquipment& sword = Carry(*soldier, 0);
    CEquipment& maul = Carry(*soldier, 1);
    CEquipment& buckler = Carry(*soldier, 2);
    const auto id = [](const CEquipment& item) { return static_cast<int32_t>(item.id); };
    EXPECT_FALSE(soldier->EquipInventoryItem(12345, 0x40)) << "not carried";
    ASSERT_TRUE(soldier->EquipInventoryItem(id(sword), 0x40));
    EXPECT_EQ(soldier->FindItem(id(sword))->equipped, 1);
    EXPECT_EQ(sword.visible, 1);
    EXPECT_EQ(soldier->stancePending, 1);
    EXPECT_EQ(soldier->stance, 4) << "the stance follows at once";
    // The buckler goes into slot 0x20 beside the sword in 0x40, so that the maul has two items to
    // displace.
    ASSERT_TRUE(soldier->EquipInventoryItem(id(buckler), 0x20));
    // The maul needs both hands: the sword and the buckler go back.
    ASSERT_TRUE(soldier->EquipInventoryItem(id(maul), 0x40));
    EXPECT_EQ(soldier->FindItem(id(sword))->equipped, 0);
    EXPECT_EQ(soldier->FindItem(id(buckler))->equipped, 0);
    EXPECT_EQ(sword.visible, 0);
    // An item put back must have a place on an inventory page again, not merely lose its equipped
    // mark.
    EXPECT_TRUE(soldier->GetInventoryPages().HasItem(id(sword), soldier->FindItem(id(sword))->page));
    // A slot the item does not fit, and unequipping.
    EXPECT_FALSE(soldier->EquipInventoryItem(id(buckler), 0x40));
    // A slot of 0 means take the item off, and that counts as success.
    EXPECT_TRUE(soldier->EquipInventoryItem(id(maul), 0));
    EXPECT_EQ(soldier->FindItem(id(maul))->equipped, 0);
    // A beast without a weapon attack does not wield.
    auto beast = Make(1);
    CEquipment& claws = Carry(*beast, 0);
    EXPECT_FALSE(beast->EquipInventoryItem(id(claws), 0x40));
}

TEST_F(MonsterTest, InformationBubbleLines) {
    ASSERT_TRUE(LoadStringTableFromBytes(
        forge::BuildStringTable({u"",   u"",    u"", u"", u"", u"", u"", u"", u"", u"", u"",     u"",      u"", u"",
                                 u"",   u"",    u"", u"", u"", u"", u"", u"", u"", u"", u"",     u"",      u"", u"",
                                 u"AC", u"HD ", u"", u"", u"", u"", u"", u"", u"", u"", u"Mage", u"Priest"})));
    auto beast = Make(1);
    // 3D8-2 is put together from the beast's 3 hit dice, 8 sides and bonus of -2.
    EXPECT_EQ(beast->GetInfoBubbleLines(), (std::vector<std::string>{"beast", "AC 0", "HD 3D8-2"}));
    // A creature shows its classes.
    auto soldier = Make(0, 10, THING_TYPE_CREATURE);
    EXPECT_EQ(soldier->GetInfoBubbleLines(), (std::vector<std::string>{"soldier", "AC 17", "Mage 5", "Priest 2"}));
    // The string table is not part of the fixture, whose destructor releases only the monster
    // tables, so the test frees it itself.
    FreeStringTable();
    // Without an interface manager no bubble opens.
    soldier->ShowInfoBubble();
    EXPECT_EQ(soldier->bubbleId, -1);
}

TEST_F(MonsterTest, SilhouetteHighlight) {
    auto beast = Make(1);
    // ColorValue lists alpha first, so this is an opaque mid-grey. SaveTint has to come before the
    // highlight, which overwrites the tint with black and takes the saved one back when it is
    // switched off.
    beast->tint = {1.0f, 0.5f, 0.5f, 0.5f};
    beast->SaveTint();
    beast->SetHighlight(0, true);
    EXPECT_EQ(beast->lightingMode, LIGHTING_FLAT);
    EXPECT_FLOAT_EQ(beast->tint.r, 0.0f);
    EXPECT_FLOAT_EQ(beast->tint.a, 1.0f);
    beast->SetHighlight(0, false);
    // Compared with a tolerance, so a small loss of precision between saving and restoring the
    // tint is accepted.
    EXPECT_NEAR(beast->tint.r, 0.5f, 0.01f);
    auto soldier = Make(0);
    soldier->SetHighlight(0, true);
    EXPECT_EQ(soldier->lightingMode, LIGHTING_LIT) << "its record asks for no silhouette";
}

TEST_F(MonsterTest, PatrolSetUpTakesTheNearestNodes) {
    CWorld world;
    world.GetLevel().Init(&world);
    CPathNodeList& nodes = *world.GetPathNodeList(0);
    // The patrol stands at the origin, so x is the distance. 599 is in reach while 600 and 700 are
    // not, which puts the limit just at 600. The order matters as well: the first three in reach
    // fill the slots before nearer ones can replace them.
    for (float x : {700.0f, 500.0f, 100.0f, 300.0f, 599.0f, 200.0f, 600.0f}) {
        auto node = std::make_unique<CPathNode>();
        node->position = Vector3(x, 0.0f, 0.0f);
        nodes.Add(std::move(node));
    }
    CMonster patrol;
    patrol.world = &world;
    patrol.behaviourMode = CMonster::MODE_PATROL;
    patrol.InitBehaviour(3);
    // After 500, 100 and 300, the node at 599 is farther than any held and is passed over; 200
    // replaces the farthest, in slot 0. The points therefore do not come out sorted by distance.
    ASSERT_EQ(patrol.patrolPointCount, 3);
    // 500, 100 and 300 filled the slots; 200 then took the place of 500.
    EXPECT_FLOAT_EQ(patrol.patrolPoints[0].x, 200.0f);
    EXPECT_FLOAT_EQ(patrol.patrolPoints[1].x, 100.0f);
    EXPECT_FLOAT_EQ(patrol.patrolPoints[2].x, 300.0f);
    // A set-up after loading adds nothing.
    patrol.InitBehaviour(0);
    EXPECT_EQ(patrol.patrolPointCount, 3);
    // More than eight points start the list anew.
    patrol.patrolPointCount = 7;
    patrol.patrolIndex = 6;
    patrol.InitBehaviour(20);
    EXPECT_EQ(patrol.patrolPointCount, 5) << "the five nodes in reach";
    EXPECT_EQ(patrol.patrolIndex, 0);
    // A guard keeps its place.
    CMonster guard;
    // The guard has no world set: its set-up only remembers where it stands.
    guard.SetPosition(Vector3(5.0f, 6.0f, 7.0f));
    guard.behaviourMode = CMonster::MODE_GUARD;
    guard.InitBehaviour(3);
    EXPECT_FLOAT_EQ(guard.homePosition.y, 6.0f);
}

TEST_F(MonsterTest, AHunterTakesTheNearestLivingPartyMember) {
    testsupport::GameStateScope scope;
    CGameMaster master;
    scope.state.gameMaster = &master;
    CWorld world;
    const auto add = [&](float x, int32_t hitPoints) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        character->SetPosition(Vector3(x, 0.0f, 0.0f));
        character->SetMaxHitPoints(10);
        character->SetHitPoints(hitPoints);
        // The world's list takes ownership and leaves the unique_ptr empty, so the raw pointer is
        // kept to read the id afterwards.
        CPlayerCharacter* added = character.get();
        world.GetActorList().Add(std::move(character));
        return static_cast<int32_t>(added->id);
    };
    // The hunter stands at the origin. The two closer characters must both be passed over: the one
    // at 10 is not in the party and the one at 50 has no hit points. That leaves 100 against 300.
    const int32_t far = add(300.0f, 5);
    const int32_t down = add(50.0f, 0);
    const int32_t near = add(100.0f, 5);
    const int32_t stranger = add(10.0f, 5);
    for (int32_t member : {far, down, near}) master.GetParty().AddPartyMember(member);
    CMonster hunter;
    hunter.world = &world;
    hunter.behaviourMode = CMonster::MODE_HUNT;
    hunter.InitBehaviour(0);
    EXPECT_EQ(hunter.quarryId, near);
    EXPECT_EQ(hunter.targetId, near);
    EXPECT_NE(hunter.quarryId, stranger);
}

class MonsterFileTest : public MonsterTest {
protected:
    // The bytes the monster's SaveFile writes; its thing record names the
    // figure of the fixture's world, so that it loads there again.
    std::vector<uint8_t> Saved(CMonster& monster) {
        // This changes the caller's monster for good, not just the bytes written.
        monster.figureTypeId = testsupport::FigureWorld::CHARACTER_FIGURE;
        {
            // The inner block ends the handle's life before the file is read back. SaveFile also
            // returns true for a dead monster that writes nothing, so success here does not
            // promise any bytes.
            cFileHandle out;
            EXPECT_EQ(out.Open("monster.txt", "wb"), 0);
            EXPECT_TRUE(monster.SaveFile(&out));
        }
        return testsupport::ReadFileBytes(cFileHandle::ResolveName("monster.txt"));
    }
    // Every call replaces the contents of the same file and hands back the same handle, so a
    // handle from an earlier call must not be used any more.
    cFileHandle& Open(const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(testsupport::OpenBytesForReading(file_, "monster.txt", bytes));
        return file_;
    }
    CWorld* World() { return &figures_.world; }

    // Declared before file_, so the handle is destroyed before the folder.
    testsupport::TempDir folder_{true};
    testsupport::FigureWorld figures_;
    cFileHandle file_;
};

TEST_F(MonsterFileTest, RecordRoundTrip) {
    auto saved = Make(1, 9);
    saved->SetMaxHitPoints(15);
    saved->behaviourMode = CMonster::MODE_PATROL;
    saved->patrolPointCount = 2;
    saved->patrolPoints[1] = Vector3(1.0f, 2.0f, 3.0f);
    saved->patrolIndex = 1;
    saved->visible = 0;
    const std::vector<uint8_t> bytes = Saved(*saved);
    ASSERT_GE(bytes.size(), 4u + 124);
    EXPECT_EQ(testsupport::GetWord(bytes, 0), static_cast<uint32_t>(THING_TYPE_MONSTER));
    // The monster's own record is the last 124 bytes, so it is found from the end, whatever the
    // length of the parts before it.
    const size_t record = bytes.size() - 124;
    EXPECT_EQ(bytes[record], 1) << "the record index";
    EXPECT_EQ(bytes[record + 2], CMonster::MODE_PATROL);
    EXPECT_EQ(bytes[record + 3], 2) << "the faction";
    EXPECT_EQ(testsupport::GetWord(bytes, record + 4), 7u);
    EXPECT_EQ(bytes[record + 8 + 9], 10);
    EXPECT_EQ(bytes[record + 18], 2);
    // Points start at offset 20 and take 12 bytes each, so the z of point 1 is at 20 + 12 + 8.
    // Room for eight points ends at 20 + 96 = 116, where the patrol index follows.
    EXPECT_FLOAT_EQ(testsupport::GetFloat(bytes, record + 20 + 12 + 8), 3.0f);
    EXPECT_EQ(bytes[record + 116], 1);
    EXPECT_EQ(bytes[record + 117], 0);
    EXPECT_EQ(testsupport::GetWord(bytes, record + 120), 0xFFFFFFFFu);

    CMonster loaded;
    loaded.thingType = THING_TYPE_MONSTER;
    // LoadFile begins after the type word, so the first 4 bytes are cut off and the type is set by
    // hand above.
    ASSERT_TRUE(loaded.LoadFile(&Open(std::vector<uint8_t>(bytes.begin() + 4, bytes.end())), World(), 37));
    EXPECT_EQ(loaded.recordIndex, 1);
    EXPECT_EQ(loaded.behaviourMode, CMonster::MODE_PATROL);
    EXPECT_EQ(loaded.faction, 2);
    EXPECT_EQ(loaded.encounterId, 7);
    EXPECT_EQ(loaded.aiPreferences, preferences_);
    EXPECT_EQ(loaded.hitPoints, 9);
    EXPECT_EQ(loaded.GetMaxHitPoints(false), 15);
    EXPECT_EQ(loaded.patrolPointCount, 2);
    EXPECT_EQ(loaded.patrolIndex, 1);
    EXPECT_FLOAT_EQ(loaded.patrolPoints[1].z, 3.0f);
    EXPECT_EQ(loaded.visible, 0);
    EXPECT_EQ(loaded.behaviourInitPending, 1) << "the game master is not ready";
    EXPECT_TRUE(loaded.HasGameEffect(43));
    EXPECT_EQ(loaded.gameEffects[1], nullptr) << "the innate effect came with the save, once";
}

// The ring's colour is part of the thing record: a monster saved with a
// ring of its own loads with it rather than the red every fresh monster
// gets, and writes it again.
TEST_F(MonsterFileTest, TheRingKeepsItsSavedColour) {
    // The record's type word, then the thing record's ring word.
    constexpr size_t RING = 4 + 120;
    auto saved = Make(1, 9);
    // With alpha first this is opaque blue, which packs to 0xFF0000FF, alpha in the top byte and
    // blue in the lowest. Blue differs from the red of a fresh monster, so a ring that was not
    // loaded would be noticed.
    saved->ringColour = ColorValue{1.0f, 0.0f, 0.0f, 1.0f};
    const std::vector<uint8_t> bytes = Saved(*saved);
    ASSERT_GE(bytes.size(), RING + 4);
    EXPECT_EQ(testsupport::GetWord(bytes, RING), 0xFF0000FFu);
    CMonster loaded;
    loaded.thingType = THING_TYPE_MONSTER;
    ASSERT_TRUE(loaded.LoadFile(&Open(std::vector<uint8_t>(bytes.begin() + 4, bytes.end())), World(), 37));
    EXPECT_FLOAT_EQ(loaded.ringColour.r, 0.0f);
    EXPECT_FLOAT_EQ(loaded.ringColour.g, 0.0f);
    EXPECT_FLOAT_EQ(loaded.ringColour.b, 1.0f);
    const std::vector<uint8_t> again = Saved(loaded);
    ASSERT_GE(again.size(), RING + 4);
    EXPECT_EQ(testsupport::GetWord(again, RING), 0xFF0000FFu);
}

TEST_F(MonsterFileTest, ADeadMonsterIsNotSaved) {
    auto dead = Make(0, 0);
    // Having 0 hit points only means being down. It is this effect that makes the monster dead and
    // keeps it out of the save.
    ASSERT_TRUE(dead->AddGameEffect(-1, 4, 0, -1, -1, 0, 0, 0, 0, 0));
    EXPECT_TRUE(Saved(*dead).empty());
    // Down but not dead yet: saved.
    auto dying = Make(0, 0);
    EXPECT_FALSE(Saved(*dying).empty());
}

TEST_F(MonsterFileTest, BrokenRecordsAreRefused) {
    auto saved = Make(0);
    std::vector<uint8_t> bytes = Saved(*saved);
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    // Taken after the type word is removed; computed earlier, the offset would be 4 bytes too far.
    const size_t record = bytes.size() - 124;
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        const char* log;
    };
    // Each value is one that must be refused: the table holds records 0 and 1, and a patrol has at
    // most eight points.
    const Case cases[] = {
        {"a record the database lacks", record, 2, "out of range"},
        {"nine patrol points", record + 18, 9, "out of range"},
        {"an animation state past the table", record + 120, 22, "out of range"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> broken = bytes;
        broken[c.offset] = c.value;
        // The animation state is a four-byte word saved as -1, all bytes 0xFF. Changing the low
        // byte alone would leave a negative number, so the upper three are cleared to make it
        // exactly 22.
        if (c.offset == record + 120) broken[record + 121] = broken[record + 122] = broken[record + 123] = 0;
        testsupport::LogCapture log;
        CMonster loaded;
        EXPECT_FALSE(loaded.LoadFile(&Open(broken), World(), 37)) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
    }
    testsupport::LogCapture log;
    CMonster cut;
    // One byte short, so the last record cannot be read in full. This must fail with the read
    // error rather than a range error.
    EXPECT_FALSE(cut.LoadFile(&Open(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), World(), 37));
    EXPECT_TRUE(log.Contains("CMonster::LoadFile: Can't read monsterSaveData record.\n"));
}

TEST_F(MonsterTest, StoryItemsOfAKilledMonsterAreKept) {
    testsupport::GameStateScope scope;
    CGameMaster master;
    scope.state.gameMaster = &master;
    sItemRecord key = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
    key.criticalPath = 1;
    key.itemId = 900;
    // Puts a table with the story item as its only entry in place of the fixture's items for the
    // rest of the test.
    const testsupport::ItemTableScope tables({}, {key});
    // Declared outside the blocks because the monsters only refer to it, and their destructors
    // still look at their packs.
    CEquipment keyItem;
    {
        auto monster = Make(0);
        // The end of this block destroys the monster, and that is when the item's id, 900, is
        // handed to the game master.
        monster->AppendInventoryEntry(&keyItem);
    }
    ASSERT_EQ(master.GetCriticalPathItemCount(), 1);
    EXPECT_EQ(master.GetCriticalPathItem(0), 900u);
    {
        auto kept = Make(0);
        // The unique id is the only difference from the first monster, and it exempts this one
        // from handing over its pack.
        kept->SetUniqueId("nottle");
        kept->AppendInventoryEntry(&keyItem);
    }
    EXPECT_EQ(master.GetCriticalPathItemCount(), 1) << "this creature's pack is kept elsewhere";
}

}  // namespace
