/*
 * Checks the rules side of an actor: hit points, game effects, typed bonuses, spells per day,
 * carried items, weapon reach and stance, attack requests and the save record. Most tests walk a
 * table of cases and build a fresh actor per row, writing effects straight into its slots and
 * linking items with AppendInventoryEntry, while small subclasses answer the virtual rules
 * queries. The item tables, named characters, message queue and game state are shared beyond the
 * actor, so a test installs them before the first call that reads them, through a scope object or
 * by hand. The file tests save an actor, strip the leading thing record, and load the remaining
 * bytes, sometimes altered, behind a freshly written one.
 */
#include "rules/CBrelActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/ByteWriter.h"
#include "core/NamedCharacterRecord.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CInventoryPaging.h"
#include "rules/CParty.h"
#include "rules/sEffectType.h"
#include "tests/support/ByteFile.h"
#include "tests/support/FigureWorld.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

using testsupport::MakeItemRecord;

// Fills the slots from 0 upwards and replaces whatever they held, without going through
// AddGameEffect. Only the type is given; every other field keeps what the CGameEffect constructor
// sets. The list must not be longer than the slot array, as nothing checks it.
void GiveEffects(CBrelActor& actor, std::initializer_list<int16_t> types) {
    size_t slot = 0;
    for (int16_t type : types) {
        actor.gameEffects[slot] = std::make_unique<CGameEffect>(type);
        // The slot number moves on only here, after the target of the same slot has been set.
        actor.gameEffects[slot++]->target = &actor;
    }
}

// A rules actor whose classes, class levels and ability scores a test sets.
class RulesValues : public CBrelActor {
public:
    // Starts with no class at all and every score at 10, so a test sets only the values its case
    // is about.
    RulesValues() {
        levels.fill(0);
        scores.fill(10);
    }
    // Derived from the same array as GetClassLevel, so a class counts as held exactly when its
    // level is above 0. An id outside 0 to 7 is answered with false instead of reading past the
    // array.
    bool HasClass(int32_t classId) const override { return classId >= 0 && classId < 8 && levels[classId] > 0; }
    int32_t GetClassLevel(int32_t classId) const override {
        return classId >= 0 && classId < 8 ? levels[classId] : 0;
    }
    // Unlike the class queries this does no range check: the ability must be 0 to 5.
    int32_t GetAbilityScore(int32_t ability) const override { return scores[ability]; }

    // Indexed by class id.
    std::array<int32_t, 8> levels;
    std::array<int32_t, 6> scores;
};

TEST(CBrelActorTest, ANewActor) {
    CBrelActor actor;
    EXPECT_EQ(actor.GetHitPoints(), 1);
    EXPECT_EQ(actor.GetMaxHitPoints(true), 1);
    // All 64 bits set is the state before an opponent is chosen by a test.
    // EffectParametersAndOpponentRestrictions shows that a bonus against one creature type is
    // withheld in this state.
    EXPECT_EQ(actor.opponentTypeMask, ~uint64_t{0});
    for (int32_t id : {actor.interactionTarget, actor.interactionKind, actor.pendingAction, actor.pendingActionArg,
                       actor.targetId, actor.firstAttackerId, actor.recordedLevel}) {
        EXPECT_EQ(id, -1);
    }
    for (const ScoreCacheEntry& entry : actor.scoreCache) EXPECT_EQ(entry.thingId, -1);
    for (uint8_t preference : actor.aiPreferences) EXPECT_EQ(preference, 5);
    EXPECT_EQ(actor.GetInventoryPages().GetPageCount(), 0);
    EXPECT_EQ(actor.uniqueTag[0], '\0');
    // The rules values answer their neutral defaults.
    EXPECT_EQ(actor.GetFaction(), -1);
    EXPECT_EQ(actor.GetRace(), -1);
    EXPECT_FALSE(actor.AddToInventory(nullptr));
    EXPECT_EQ(actor.GetTypeMask(), 0u);
    actor.ComputeActionRange();
    EXPECT_EQ(actor.actionRange, 0);
    actor.ChooseAttack();
    actor.MoveAndAttack(10.0f);
    // Both calls report through the same field, so each expectation has to stand right after its
    // own call: 2 here, overwritten by 15 below.
    EXPECT_EQ(actor.aiStep, 2);
    actor.Approach();
    EXPECT_EQ(actor.aiStep, 15);
}

TEST(CBrelActorTest, HitPoints) {
    CBrelActor actor;
    actor.SetMaxHitPoints(20);
    actor.SetHitPoints(20);
    // Temporary points are kept apart from the real ones and enter the maximum only when asked for
    // with true: 20 + 5 = 25.
    actor.tempHitPoints = 5;
    EXPECT_EQ(actor.GetMaxHitPoints(false), 20);
    EXPECT_EQ(actor.GetMaxHitPoints(true), 25);
    // Lowering the maximum cuts the current hit points with it, from 20 to 12. Raising it again
    // heals nothing, so they are still 12 at a maximum of 30.
    actor.SetMaxHitPoints(12);
    EXPECT_EQ(actor.hitPoints, 12);
    actor.SetMaxHitPoints(30);
    EXPECT_EQ(actor.hitPoints, 12);
    // 17 of 35: at or below five tenths, not four.
    EXPECT_TRUE(actor.IsHealthAtOrBelow(5));
    EXPECT_FALSE(actor.IsHealthAtOrBelow(4));
    // Temporary points hold an actor up: -4 + 5 = 1 still stands, while -5 + 5 = 0 is down. The
    // limit is therefore a sum of 0, not hit points of 0.
    actor.SetHitPoints(-4);
    EXPECT_FALSE(actor.IsDown());
    actor.SetHitPoints(-5);
    EXPECT_TRUE(actor.IsDown());
}

TEST(CBrelActorTest, TheNamedCharactersDeadFlagFollowsTheHitPoints) {
    // Value-initialised, so every dead flag starts at 0 and the unused names are empty.
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> characters{};
    std::strcpy(characters[3].name, "kellan");
    std::strcpy(characters[7].name, "kellanor");
    // A second record with the same name: the flag has to reach every match, not just the first
    // one found.
    std::strcpy(characters[9].name, "kellan");
    SetNamedCharacters(characters.data());
    CBrelActor actor;
    actor.SetUniqueId("kellan");
    // The flag is set at -10 and cleared again at -9, so it follows the hit points in both
    // directions. Record 7 stays untouched because the whole name is compared, and "kellan" is
    // only the beginning of "kellanor".
    actor.SetHitPoints(-10);
    EXPECT_EQ(characters[3].deadFlag, 1);
    EXPECT_EQ(characters[9].deadFlag, 1);
    EXPECT_EQ(characters[7].deadFlag, 0);
    actor.SetHitPoints(-9);
    EXPECT_EQ(characters[3].deadFlag, 0);
    EXPECT_EQ(characters[9].deadFlag, 0);
    // Only 8 characters of a tag are kept.
    actor.SetUniqueId("kellanorwood");
    EXPECT_STREQ(actor.uniqueTag, "kellanor");
    actor.SetHitPoints(-20);
    EXPECT_EQ(characters[7].deadFlag, 1);
    // Takes the local array out of use before it goes out of scope, and shows that hit points can
    // still be set when there is no table.
    SetNamedCharacters(nullptr);
    actor.SetHitPoints(-30);
    EXPECT_EQ(actor.hitPoints, -30);
}

TEST(CBrelActorTest, EffectQueriesFollowTheEffectTypeTable) {
    // The rows are positional, so a new field has to be added at the same place in each of them.
    struct Case {
        std::initializer_list<int16_t> effects;
        int32_t askedType;
        bool hasType;
        bool changedSides;
        bool disabled;
        bool canMove;
        bool canUseSpells;
    };
    // Being disabled and being unable to cast are separate answers, and neither implies the other:
    // type 26 disables and stops movement but leaves CanUseSpells true, while type 49 stops
    // casting without disabling.
    const Case cases[] = {
        {{}, 26, false, false, false, true, true},
        // Type 26 leaves its holder helpless (category 2); it does not
        // change sides itself.
        {{26}, 26, true, false, true, false, true},
        // Types 51 and 53 change sides.
        {{51}, 26, false, true, false, true, true},
        {{5, 53}, 53, true, true, false, true, true},
        // Types 3, 16 and 40 (categories 3, 3 and 4) disable as well.
        {{45, 40}, 40, true, false, true, false, true},
        {{3}, 0x103, true, false, true, false, true},  // only the low byte of the type counts
        // Held and entangled stop moving and casting; silence and rage
        // stop casting.
        {{66}, 66, true, false, false, false, false},
        {{70}, 70, true, false, false, false, false},
        {{49}, 49, true, false, false, true, false},
        {{1}, 1, true, false, false, true, false},
        // An ended effect (type -1) and a type outside the table count for
        // nothing.
        {{-1, 200}, 0xFF, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        RulesValues actor;
        GiveEffects(actor, c.effects);
        // The last row asks for 0xFF on purpose. The low byte of an ended effect's type -1 is also
        // 0xFF, so comparing low bytes alone would report the ended effect as present.
        EXPECT_EQ(actor.HasGameEffect(c.askedType), c.hasType) << c.askedType;
        EXPECT_EQ(actor.HasSideChangeEffect(), c.changedSides) << c.askedType;
        EXPECT_EQ(actor.IsDisabled(), c.disabled) << c.askedType;
        EXPECT_EQ(actor.CanMove(), c.canMove) << c.askedType;
        EXPECT_EQ(actor.CanUseSpells(), c.canUseSpells) << c.askedType;
    }
    // Casting also needs a minimum in ability 3: a score of 1 is too low and 2 is enough. No
    // effect is involved here.
    RulesValues dull;
    dull.scores[3] = 1;
    EXPECT_FALSE(dull.CanUseSpells());
    dull.scores[3] = 2;
    EXPECT_TRUE(dull.CanUseSpells());
}

// Properties: 0 armour class +2 of type 2; 1 armour class -1 of type 5;
// 2 attack +1 untyped; 3 armour class +1 of type 4; 4 armour class +4 of
// type 2.
std::vector<sItemProperty> BonusProperties() {
    std::vector<sItemProperty> properties(5);
    properties[0].armorClassBonus = 2;
    properties[0].bonusType = 2;
    properties[1].armorClassBonus = -1;
    properties[1].bonusType = 5;
    // The bonus type is left as constructed, which makes this the untyped property.
    properties[2].attackBonus = 1;
    properties[3].armorClassBonus = 1;
    properties[3].bonusType = 4;
    // Shares type 2 with property 0 so that a case can tell the rule for armour from the usual
    // one: the better of 2 and 4 would be 4, but armour and shield together give 6.
    properties[4].armorClassBonus = 4;
    properties[4].bonusType = 2;
    return properties;
}

// Works on its own copy of the record and fills only the first property id; the others stay as
// MakeItemRecord left them.
sItemRecord WithProperty(sItemRecord record, uint16_t property, uint16_t slotMask) {
    record.propertyIds[0] = property;
    record.slotMask = slotMask;
    return record;
}

// The values are indices into the table from BonusItems, so both lists must keep the same order.
// Later tests install other tables and write BonusItem(n) for a plain index, which the fixed
// underlying type permits even for numbers without a name.
enum BonusItem : uint16_t { ARMOUR, CURSED_RING, CHARM, ARROW, LONGBOW, SLING, MAGE_CHARM, SHIELD, COUNT };

std::vector<sItemRecord> BonusItems() {
    // Neither launcher has a property of its own, so any attack bonus in their cases can come only
    // from the arrow.
    sItemRecord longbow = WithProperty(MakeItemRecord(ITEM_KIND_LAUNCHER), NO_ITEM_PROPERTY, 0x40);
    longbow.iconIndex = 13;
    sItemRecord sling = WithProperty(MakeItemRecord(ITEM_KIND_LAUNCHER), NO_ITEM_PROPERTY, 0x40);
    // Apart from the icon this record is built just like the long bow, so the icon is what makes
    // GetBonus refuse the arrow's bonus with it.
    sling.iconIndex = SLING_ICON;
    sItemRecord mageCharm = WithProperty(MakeItemRecord(0), 3, 0);
    // Leaves out class 0, the only class the test actor has, so the +1 that the plain charm gives
    // is withheld.
    mageCharm.classMask = 0x08;
    return {WithProperty(MakeItemRecord(ITEM_KIND_ARMOR), 0, 0x01),
            WithProperty(MakeItemRecord(0), 1, 0x02),
            WithProperty(MakeItemRecord(0), 3, 0),
            WithProperty(MakeItemRecord(ITEM_KIND_CHARGED), 2, ITEM_SLOT_AMMUNITION),
            longbow,
            sling,
            mageCharm,
            WithProperty(MakeItemRecord(ITEM_KIND_SHIELD), 4, 0x20)};
}

// One item for the actor to carry, as an index into the installed item table, and whether its
// entry is marked as equipped.
struct Carry {
    BonusItem item;
    bool equipped;
};

TEST(CBrelActorTest, TypedBonusesOfEffectsAndItems) {
    // Has to outlive the GetBonus calls below, since items carry only an index and the bonuses
    // come from these tables.
    testsupport::ItemTableScope tables(BonusProperties(), BonusItems());
    struct Case {
        const char* name;
        std::initializer_list<int16_t> effects;
        std::vector<Carry> items;
        int32_t kind;
        int8_t bonus;
    };
    // Kind 12 is armour class and 18 is attack. Two penalties of one type are treated differently
    // by source: from effects the worst counts (-2 and -2 give -2), from items they add up (-1 and
    // -1 give -2). In the last row 7 from effect 41, -2 from effect 61, 2 from the armour and 1
    // from the charm carry different types or come from armour, so all four add up to 8.
    const Case cases[] = {
        // Type 5 gives armour class +4 of type 1, 41 +7 and 10 +2 of type 3.
        {"typed effect bonuses: the best counts", {41, 10}, {}, 12, 7},
        {"the same effect twice counts once", {5, 5}, {}, 12, 4},
        // Type 58 gives -2 to attack and damage (kind 21) untyped.
        {"untyped effect penalties stack", {58, 58}, {}, 18, -4},
        {"kind 17 counts for every save", {7}, {}, 15, 1},
        // Type 61 gives armour class -2 of type 7.
        {"typed effect penalties: the worst counts", {61, 61}, {}, 12, -2},
        {"item penalties stack", {}, {{CURSED_RING, true}, {CURSED_RING, true}}, 12, -2},
        {"armour adds on top of the best other type-2 bonus", {}, {{ARMOUR, true}, {SHIELD, true}}, 12, 6},
        {"two armours: only the last set aside counts", {}, {{ARMOUR, true}, {ARMOUR, true}}, 12, 2},
        {"unequipped items with a slot give nothing", {}, {{ARMOUR, false}, {CURSED_RING, false}}, 12, 0},
        {"items without a slot count from the pack", {}, {{CHARM, false}}, 12, 1},
        {"an item no class of the actor may use gives nothing", {}, {{MAGE_CHARM, true}}, 12, 0},
        {"ammunition without a launcher gives nothing", {}, {{ARROW, true}}, 18, 0},
        {"ammunition with a launcher counts", {}, {{ARROW, true}, {LONGBOW, true}}, 18, 1},
        {"a sling shoots without ammunition", {}, {{SLING, true}, {ARROW, true}}, 18, 0},
        {"an unequipped launcher does not help", {}, {{ARROW, true}, {LONGBOW, false}}, 18, 0},
        {"effects and items together", {41, 61}, {{ARMOUR, true}, {CHARM, false}}, 12, 7 - 2 + 2 + 1},
    };
    for (const Case& c : cases) {
        RulesValues actor;
        actor.levels[0] = 1;  // class 0 only
        GiveEffects(actor, c.effects);
        std::vector<std::unique_ptr<CEquipment>> items;
        for (const Carry& carry : c.items) {
            // The inventory entry keeps a plain pointer to the item. Allocating each one
            // separately keeps that address valid while the vector grows.
            items.push_back(std::make_unique<CEquipment>());
            items.back()->itemIndex = carry.item;
            sInventory* entry = actor.AppendInventoryEntry(items.back().get());
            entry->equipped = carry.equipped ? 1 : 0;
            // The entry gets the mask of its table record even when it is not equipped, so in the
            // cases about unequipped items only the equipped flag differs from a worn one.
            entry->slotMask = BonusItems()[carry.item].slotMask;
        }
        EXPECT_EQ(actor.GetBonus(c.kind), c.bonus) << c.name;
    }
}

TEST(CBrelActorTest, EffectParametersAndOpponentRestrictions) {
    RulesValues actor;
    GiveEffects(actor, {6, 20});
    // Type 6 takes its kind and value from the parameter, with type 2.
    actor.gameEffects[0]->paramKind = 12;
    actor.gameEffects[0]->paramValue = 3;
    // The second argument is the bonus type. The effect answers only for the kind in its
    // parameter, so 13 gives 0 although the type matches.
    EXPECT_EQ(actor.gameEffects[0]->GetBonus(12, 2), 3);
    EXPECT_EQ(actor.gameEffects[0]->GetBonus(13, 2), 0);
    // Type 20 gives +2 armour class (type 3) only against creature bit 33.
    EXPECT_EQ(actor.GetBonus(12), 3);
    // The two bonuses have different types, 2 and 3, and so add up: 3 + 2 = 5. The starting mask
    // also contains bit 33 and yet gave only 3, so a mere overlap with the mask is not enough to
    // earn the restricted bonus.
    actor.opponentTypeMask = uint64_t{1} << 33;
    EXPECT_EQ(actor.GetBonus(12), 5);
    // Effect type 20 gives its 2 to kind 16 as well; the other effect is bound to kind 12 and adds
    // nothing here.
    EXPECT_EQ(actor.GetBonus(16), 2);
    actor.opponentTypeMask = uint64_t{1} << 35;
    EXPECT_EQ(actor.GetBonus(12), 3);
}

TEST(CBrelActorTest, SpellsPerDay) {
    struct Case {
        const char* name;
        // Pairs of class id and level, so that one actor can hold several classes.
        std::vector<std::pair<int32_t, int32_t>> classLevels;
        int32_t score;
        int32_t casterKind;
        int32_t spellLevel;
        int32_t spells;
    };
    // A bonus from the score is added only to a table entry above 0. Arcane level 1 has 3 spells
    // of level 1 and a score of 20 makes them 5, but the same actor still gets 0 of spell level 2.
    // A score must also reach 10 plus the spell level in these cases' terms only where the row
    // says so: with 9, even level 20 yields nothing. Class 4 at level 3 and class 6 at level 8
    // share one total: 3 + 1 from their tables and 1 from the score of 12.
    const Case cases[] = {
        {"arcane level 1, spell level 0", {{3, 1}}, 10, 3, 0, 5},
        {"arcane level 1, spell level 1", {{3, 1}}, 10, 3, 1, 3},
        {"a high score adds bonus spells", {{3, 1}}, 20, 3, 1, 5},
        {"a score of 9 gives nothing", {{3, 20}}, 9, 3, 0, 0},
        {"a level without spells", {{3, 1}}, 20, 3, 2, 0},
        {"levels past the table read its last row", {{3, 30}}, 10, 3, 9, 6},
        {"a table entry of 0 gives 0 even with bonus spells", {{2, 4}}, 20, 2, 1, 0},
        {"holy warrior spells of level 0", {{2, 4}}, 12, 2, 0, 1},
        {"divine and holy warrior tables add up", {{4, 3}, {6, 8}}, 12, 4, 1, 3 + 1 + 1},
        {"the holy warriors' table ends at level 4", {{4, 9}, {2, 20}}, 10, 6, 5, 2},
        {"no divine class", {{3, 9}}, 18, 4, 1, 0},
        {"other caster kinds have none", {{3, 9}, {4, 9}}, 18, 5, 1, 0},
    };
    for (const Case& c : cases) {
        RulesValues actor;
        for (const auto& [classId, level] : c.classLevels) actor.levels[static_cast<size_t>(classId)] = level;
        // Abilities 4 and 5 get the same score, so a row need not say which of them its caster
        // kind reads.
        actor.scores[4] = c.score;
        actor.scores[5] = c.score;
        EXPECT_EQ(actor.GetSpellsPerDay(c.casterKind, c.spellLevel), c.spells) << c.name;
    }
    CBrelActor item;
    // For this thing type the answer is 1 even at spell level 9, with no class level set.
    item.thingType = THING_TYPE_INTERACTIVE_ITEM;
    EXPECT_EQ(item.GetSpellsPerDay(3, 9), 1);
    // One count in each array, at different levels, so that a reset which skips either array is
    // noticed.
    item.arcaneSpellsCast[2] = 4;
    item.divineSpellsCast[9] = 1;
    item.ResetSpellsCast();
    EXPECT_EQ(item.arcaneSpellsCast[2], 0);
    EXPECT_EQ(item.divineSpellsCast[9], 0);
}

TEST(CBrelActorTest, InventoryEntries) {
    testsupport::ItemTableScope tables({}, {MakeItemRecord(1, 2, 2)});
    CBrelActor actor;
    std::array<CEquipment, 3> items;
    for (size_t index = 0; index < items.size(); ++index) {
        // Fixed ids 600000001 to 600000003, so the lookups below can name an item directly.
        items[index].id = 600000001u + static_cast<uint32_t>(index);
        items[index].carried = 1;
        sInventory* entry = actor.AppendInventoryEntry(&items[index]);
        // Gives the three entries the masks 0x10, 0x20 and 0x40, one bit each.
        entry->slotMask = static_cast<uint16_t>(0x10 << index);
        // The linked list and the pages are separate records of the same item, and appending to
        // the list does not put it on a page.
        ASSERT_TRUE(actor.GetInventoryPages().AddItem(entry));
    }
    EXPECT_EQ(actor.AppendInventoryEntry(nullptr), nullptr);
    EXPECT_EQ(actor.FindItem(600000002)->item, &items[1]);
    EXPECT_EQ(actor.FindItem(5), nullptr);
    // Any shared bit is a match and the first entry in the list wins: 0x60 covers both 0x20 and
    // 0x40, and the entry with 0x20 comes first.
    EXPECT_EQ(actor.FindItemBySlot(0x60)->item, &items[1]);
    EXPECT_EQ(actor.FindItemBySlot(0x01), nullptr);
    actor.SetItemFlag(600000003, 7);
    EXPECT_EQ(actor.FindItem(600000003)->flag, 7);

    EXPECT_FALSE(actor.RemoveInventoryItem(600000009));
    // Removal has to undo everything at once: the carried mark, the list entry and the place on
    // the page. Taking the middle item also shows that the list is closed again, with the first
    // entry now leading to the third.
    EXPECT_TRUE(actor.RemoveInventoryItem(600000002));
    EXPECT_EQ(items[1].carried, 0);
    EXPECT_EQ(actor.FindItem(600000002), nullptr);
    EXPECT_FALSE(actor.GetInventoryPages().HasItem(600000002, 0));
    EXPECT_TRUE(actor.GetInventoryPages().HasItem(600000003, 0));
    ASSERT_NE(actor.inventory->next, nullptr);
    EXPECT_EQ(actor.inventory->next->item, &items[2]);
}

TEST(CBrelActorTest, ItemsInTheWorldLeaveItWithTheirHolder) {
    CWorld world;
    cActorList& registry = world.GetActorList();
    auto holder = std::make_unique<CBrelActor>();
    holder->world = &world;
    auto sword = std::make_unique<CEquipment>();
    // Kept because the registry takes over the pointer in the next statement; the same is done for
    // the holder below.
    CEquipment* carried = sword.get();
    ASSERT_TRUE(registry.Add(std::move(sword)));
    CEquipment outside;  // not in the world: left alone
    holder->AppendInventoryEntry(carried);
    holder->AppendInventoryEntry(&outside);
    CBrelActor* actor = holder.get();
    ASSERT_TRUE(registry.Add(std::move(holder)));
    // Copied beforehand, as the sword no longer exists once its holder has been removed.
    const uint32_t swordId = carried->id;
    // Only the actor is named here, yet the registry is empty afterwards: the actor takes its
    // registered sword along.
    registry.Remove(actor->id, true);
    EXPECT_EQ(registry.FindById(swordId), nullptr);
    EXPECT_EQ(registry.GetFirst(), nullptr);
}

TEST(CBrelActorTest, APartyIsDefeatedWhenNoMemberStands) {
    testsupport::GameStateScope scope;
    CWorld world;
    // The party stores ids, not pointers, so the members are looked up in the world of the game
    // state.
    scope.state.world = &world;
    std::vector<CBrelActor*> members;
    CParty party;
    for (int member = 0; member < 3; ++member) {
        auto actor = std::make_unique<CBrelActor>();
        members.push_back(actor.get());
        ASSERT_TRUE(world.GetActorList().Add(std::move(actor)));
        party.AddPartyMember(static_cast<int32_t>(members.back()->id));
    }
    EXPECT_FALSE(IsPartyDefeated(party));
    // One member down and one made helpless by effect type 26 still leave the third, with its
    // starting hit point, standing.
    members[0]->hitPoints = 0;
    GiveEffects(*members[1], {26});
    EXPECT_FALSE(IsPartyDefeated(party));
    // Temporary points count for standing too: 1 - 1 = 0 puts the last member down, and 0 + 1 = 1
    // below brings the first one back up.
    members[2]->tempHitPoints = -1;
    EXPECT_TRUE(IsPartyDefeated(party));
    members[0]->tempHitPoints = 1;
    EXPECT_FALSE(IsPartyDefeated(party));
    // A member whose thing is gone does not stand.
    world.GetActorList().Remove(members[0]->id, true);
    EXPECT_TRUE(IsPartyDefeated(party));
    // A party without members has nobody standing and so counts as defeated.
    EXPECT_TRUE(IsPartyDefeated(CParty()));
}

TEST(CBrelActorTest, WeaponReach) {
    // Builds a record of which only the kind and the reach matter to this test.
    auto weapon = [](uint16_t kind, uint16_t reach) {
        sItemRecord record = MakeItemRecord(kind);
        record.reach = reach;
        return record;
    };
    testsupport::ItemTableScope tables({}, {weapon(ITEM_KIND_LAUNCHER, 6), weapon(ITEM_KIND_LAUNCHER, 12),
                                            weapon(ITEM_KIND_THROWN, 10), weapon(ITEM_KIND_MELEE, 5),
                                            weapon(ITEM_KIND_MELEE, 15), weapon(ITEM_KIND_SHIELD, 30),
                                            weapon(ITEM_KIND_THROWN, 3)});
    struct Case {
        const char* name;
        std::vector<Carry> items;
        int32_t unarmedLevel;
        int32_t kind;
        int32_t feet;
    };
    // Expected kinds are 0 for no weapon, 1 melee, 2 launcher and 3 thrown. A short reach becomes
    // 9 feet before any multiplying: thrown reach 3 gives 9, not 15. Otherwise a launcher counts
    // ten times (12 gives 120), a thrown weapon five times (10 gives 50) and a melee weapon once.
    // A shield is passed over even with reach 30.
    const Case cases[] = {
        {"a launcher of reach 6 reaches 9, not 60", {{BonusItem(0), true}}, 0, 2, 9},
        {"a launcher of reach 12 reaches 120", {{BonusItem(1), true}}, 0, 2, 120},
        {"a thrown weapon counts five times", {{BonusItem(2), true}}, 0, 3, 50},
        {"a short thrown weapon reaches 9", {{BonusItem(6), true}}, 0, 3, 9},
        {"a short melee weapon reaches 9", {{BonusItem(3), true}}, 0, 1, 9},
        {"a pike reaches its reach", {{BonusItem(4), true}}, 0, 1, 15},
        {"the first equipped weapon counts", {{BonusItem(1), false}, {BonusItem(5), true}, {BonusItem(4), true},
                                              {BonusItem(2), true}}, 0, 1, 15},
        {"unarmed training reaches 9", {{BonusItem(5), true}}, 3, 0, 9},
        {"nothing reaches nothing", {{BonusItem(4), false}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RulesValues actor;
        // Class 7 is the one whose levels give an unarmed reach.
        actor.levels[7] = c.unarmedLevel;
        std::vector<std::unique_ptr<CEquipment>> items;
        for (const Carry& carry : c.items) {
            items.push_back(std::make_unique<CEquipment>());
            items.back()->itemIndex = carry.item;
            actor.AppendInventoryEntry(items.back().get())->equipped = carry.equipped ? 1 : 0;
        }
        EXPECT_EQ(actor.GetWieldedWeaponKind(), c.kind) << c.name;
        EXPECT_EQ(actor.GetWeaponRange(), c.feet) << c.name;
        // The reach is strict: at exactly feet x 12 the point is out.
        actor.SetPosition(Vector3(100.0f, 50.0f, 0.0f));
        // Feet to world units, 12 to the foot: 9 feet are 108 units.
        const float units = static_cast<float>(c.feet) * 12.0f;
        EXPECT_FALSE(actor.IsInWeaponRange(100.0f, 50.0f + units, 0.0f)) << c.name;
        // Half a unit short of the limit, and along another axis than the check before, for
        // example 107.5 of 108. With a reach of 0 the offset becomes -0.5, which is half a unit
        // away and therefore out.
        EXPECT_EQ(actor.IsInWeaponRange(100.0f, 50.0f, units - 0.5f), c.feet > 0) << c.name;
    }
    RulesValues actor;
    actor.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    Vector3 foot;
    // The foot lies 50 units lower along y than the position: 2 - 50 = -48. The other two
    // coordinates are unchanged.
    actor.GetFootPosition(foot);
    EXPECT_EQ(foot, Vector3(1.0f, -48.0f, 3.0f));
}

// An actor that records what it is asked to equip.
class EquipRecorder : public CBrelActor {
public:
    // Reports success but leaves the entry's equipped mark alone; an equip value of 0 is a request
    // to take the item off.
    bool EquipItem(int32_t itemId, int32_t equip) override {
        equipCalls.push_back({itemId, equip});
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> equipCalls;
};

TEST(CBrelActorTest, SpentItemsAreDiscarded) {
    testsupport::ItemTableScope tables({}, {MakeItemRecord(ITEM_KIND_MELEE), MakeItemRecord(ITEM_KIND_SCROLL),
                                            MakeItemRecord(ITEM_KIND_CHARGED_11)});
    CWorld world;
    cActorList& registry = world.GetActorList();
    // Declared after the world, so it is destroyed first and its world pointer stays valid for its
    // whole life.
    EquipRecorder actor;
    actor.world = &world;
    // Puts an item into all three places that discarding has to clean up: the world's registry,
    // the inventory list and the pages. It returns the id, because the item itself may be gone
    // later.
    auto carry = [&](uint16_t index, uint16_t charges, bool equipped) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        item->charges = charges;
        CEquipment* added = item.get();
        registry.Add(std::move(item));
        sInventory* entry = actor.AppendInventoryEntry(added);
        entry->equipped = equipped ? 1 : 0;
        actor.GetInventoryPages().AddItem(entry);
        return static_cast<int32_t>(added->id);
    };
    const int32_t blunt = carry(0, 0, true);      // a weapon: never used up
    const int32_t scroll = carry(1, 2, false);    // charges left
    const int32_t wand = carry(2, 0, true);       // spent and equipped
    const int32_t empty = carry(1, 0, false);     // spent, after the wand
    // One call discards one item, the first spent one in list order. The melee weapon has 0
    // charges too but is skipped for its kind, and the scroll still has 2, so the wand goes. Being
    // equipped, it is first taken off through EquipItem.
    actor.DiscardSpentItem();
    EXPECT_EQ(actor.equipCalls, (std::vector<std::pair<int32_t, int32_t>>{{wand, 0}}));
    EXPECT_EQ(actor.FindItem(wand), nullptr);
    EXPECT_EQ(registry.FindById(static_cast<uint32_t>(wand)), nullptr);
    EXPECT_NE(actor.FindItem(empty), nullptr);
    // Now the empty scroll is first in line. It was not equipped, so no further call to EquipItem
    // is recorded.
    actor.DiscardSpentItem();
    EXPECT_EQ(actor.FindItem(empty), nullptr);
    EXPECT_EQ(registry.FindById(static_cast<uint32_t>(empty)), nullptr);
    EXPECT_EQ(actor.equipCalls.size(), 1u);
    // With nothing spent left, the call changes nothing.
    actor.DiscardSpentItem();
    EXPECT_NE(actor.FindItem(blunt), nullptr);
    EXPECT_NE(actor.FindItem(scroll), nullptr);
}

TEST(CBrelActorTest, HealthBand) {
    struct Case {
        int32_t type;
        int32_t hitPoints;
        int32_t temp;
        int32_t maximum;
        int32_t ring;
        bool shown;
    };
    // The ring is the whole part of 3 x hit points / maximum, limited to 2: 20 of 30 gives 2, 19
    // gives 57 / 30 = 1 and 9 gives 27 / 30 = 0. At a sum of 0 or less the ring is hidden, with
    // style 3, or 0 for a player character. Temporary points raise both sides: 10 + 10 of 30 + 10
    // gives 60 / 40 = 1, where 20 of 30 would give 2.
    const Case cases[] = {
        {THING_TYPE_MONSTER, 30, 0, 30, 2, true},   // ratio 3 limited to 2
        {THING_TYPE_MONSTER, 20, 0, 30, 2, true},
        {THING_TYPE_MONSTER, 19, 0, 30, 1, true},
        {THING_TYPE_MONSTER, 9, 0, 30, 0, true},
        {THING_TYPE_MONSTER, 0, 0, 30, 3, false},
        {THING_TYPE_PLAYER_CHARACTER, 0, 0, 30, 0, false},
        {THING_TYPE_PLAYER_CHARACTER, -8, 0, 30, 0, false},
        {THING_TYPE_CREATURE, -8, 0, 30, 3, false},
        // Temporary hit points count on both sides.
        {THING_TYPE_MONSTER, 10, 10, 30, 1, true},
        {THING_TYPE_MONSTER, -2, 3, 30, 0, true},
        // Without a maximum, up is full.
        {THING_TYPE_MONSTER, 5, 0, 0, 2, true},
        {THING_TYPE_MONSTER, 0, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        CBrelActor actor;
        actor.thingType = c.type;
        // Written straight into the fields, so that odd pairs such as 5 hit points with a maximum
        // of 0 reach the calculation unaltered.
        actor.maxHitPoints = c.maximum;
        actor.hitPoints = c.hitPoints;
        actor.tempHitPoints = c.temp;
        // Starts as shown, so a hidden ring in the result must come from UpdateHealthBand.
        actor.ringShown = 1;
        actor.UpdateHealthBand();
        EXPECT_EQ(actor.ringStyle, c.ring) << c.type << " " << c.hitPoints << "/" << c.maximum;
        EXPECT_EQ(actor.ringShown != 0, c.shown) << c.type << " " << c.hitPoints << "/" << c.maximum;
    }
}

// A rules actor of a size category.
class SizedActor : public CBrelActor {
public:
    int32_t GetSizeCategory() const override { return size; }
    int32_t size = 4;
};

TEST(CBrelActorTest, WeaponStance) {
    // These four values, with the wielder's size, are what the cases vary. The model sets the
    // dagger apart from the club and the war hammer from the axe, although each pair agrees in
    // kind, size and damage types.
    auto held = [](uint16_t kind, uint8_t size, int32_t model, uint8_t bits) {
        sItemRecord record = MakeItemRecord(kind);
        record.size = size;
        record.modelIndex = model;
        record.damageTypes = bits;
        return record;
    };
    // 0 sword of size 4; 1 dagger of size 3; 2 club of size 3; 3 heavy axe of
    // size 5; 4 heavy war hammer (model 18) of size 5; 5 pole arm of size 5;
    // 6 long bow of size 3; 7 short bow of size 2; 8 shield.
    testsupport::ItemTableScope tables(
        {}, {held(ITEM_KIND_MELEE, 4, 0, 0), held(ITEM_KIND_MELEE, 3, 5, 0), held(ITEM_KIND_MELEE, 3, 32, 0),
             held(ITEM_KIND_MELEE, 5, 3, 0x04), held(ITEM_KIND_MELEE, 5, 18, 0x04), held(ITEM_KIND_MELEE, 5, 10, 0x05),
             held(ITEM_KIND_LAUNCHER, 3, 8, 0), held(ITEM_KIND_THROWN, 2, 13, 0), held(ITEM_KIND_SHIELD, 4, 12, 0)});
    struct Case {
        const char* name;
        int32_t actorSize;
        std::vector<Carry> items;
        int32_t stance;
    };
    // The weapon's size is judged against the wielder's: the same axe of size 5 gives stance 9 for
    // size 4 and 8 for size 3. A shield then shifts the stance found, from 4 to 5 or from 0 to 1,
    // whichever of the two comes first in the list. Here the last equipped weapon decides, whereas
    // for the reach the first one does.
    const Case cases[] = {
        {"a weapon of the wielder's size", 4, {{BonusItem(0), true}}, 4},
        {"a smaller dagger", 4, {{BonusItem(1), true}}, 2},
        {"a smaller club", 4, {{BonusItem(2), true}}, 4},
        {"a larger heavy weapon", 4, {{BonusItem(3), true}}, 9},
        {"a larger heavy weapon for a small wielder", 3, {{BonusItem(3), true}}, 8},
        {"the two-handed war hammer is not heavy", 4, {{BonusItem(4), true}}, 8},
        {"a larger pole arm", 3, {{BonusItem(5), true}}, 10},
        {"a large ranged weapon", 4, {{BonusItem(6), true}}, 6},
        {"a ranged weapon", 4, {{BonusItem(7), true}}, 11},
        {"the last weapon in the list wins", 4, {{BonusItem(6), true}, {BonusItem(0), true}}, 4},
        {"unequipped weapons do not count", 4, {{BonusItem(3), false}}, 0},
        {"a weapon and a shield", 4, {{BonusItem(8), true}, {BonusItem(0), true}}, 5},
        {"a shield alone", 4, {{BonusItem(8), true}}, 1},
        // The last stance has no shield variant in the table: it stays.
        {"a ranged weapon and a shield", 4, {{BonusItem(7), true}, {BonusItem(8), true}}, 11},
    };
    for (const Case& c : cases) {
        SizedActor actor;
        actor.size = c.actorSize;
        // A stance that no case expects, so a call that leaves the field alone fails every row.
        actor.stance = 7;
        std::vector<std::unique_ptr<CEquipment>> items;
        for (const Carry& carry : c.items) {
            items.push_back(std::make_unique<CEquipment>());
            items.back()->itemIndex = carry.item;
            actor.AppendInventoryEntry(items.back().get())->equipped = carry.equipped ? 1 : 0;
        }
        actor.UpdateWeaponStance();
        EXPECT_EQ(actor.stance, c.stance) << c.name;
    }
}

TEST(CBrelActorTest, AttackRequests) {
    testsupport::ItemTableScope tables({}, {MakeItemRecord(ITEM_KIND_MELEE)});
    CWorld world;
    // Places an actor on the x axis and leaves it to the registry; the returned pointer is only
    // borrowed.
    auto add = [&](float x) {
        auto actor = std::make_unique<RulesValues>();
        actor->world = &world;
        actor->SetPosition(Vector3(x, 0.0f, 0.0f));
        RulesValues* added = actor.get();
        world.GetActorList().Add(std::move(actor));
        return added;
    };
    RulesValues* fighter = add(0.0f);
    RulesValues* near = add(100.0f);
    RulesValues* far = add(200.0f);
    fighter->levels[7] = 1;  // unarmed: 108 units
    cMessageManager queue;
    // Installed for everyone, so it has to be taken out again at the end, before the local queue
    // is destroyed.
    SetMessageManager(&queue);
    // Out of reach at 200 units, and below an id that belongs to nothing. Neither may post a
    // message: the first one read from the queue afterwards must be the request against the near
    // actor.
    EXPECT_FALSE(fighter->CanAttack(static_cast<int32_t>(far->id)));
    EXPECT_FALSE(fighter->CanAttack(123));
    // Within reach and in sight: the game master is asked for the blow.
    EXPECT_TRUE(fighter->CanAttack(static_cast<int32_t>(near->id)));
    sGameMessage message;
    ASSERT_EQ(queue.GetMessage(message, ADDRESS_GAME_MASTER, 0), GAMEMESSAGE_FIGHT_COMMAND);
    EXPECT_EQ(message.senderType, ADDRESS_THING);
    EXPECT_EQ(message.senderId, static_cast<int32_t>(fighter->id));
    EXPECT_EQ(message.p1, 0);
    EXPECT_EQ(message.p2, static_cast<int32_t>(near->id));
    // A wall between them hides the target.
    auto wall = std::make_unique<cRenderedThing>();
    // Spans x from 40 to 60 and includes y = 0 and z = 0, so it cuts the straight line from the
    // fighter at x = 0 to the target at x = 100.
    wall->worldBox.SetExtents(40.0f, -50.0f, -50.0f, 60.0f, 50.0f, 150.0f);
    wall->boundsValid = 1;
    ASSERT_TRUE(world.GetActorList().Add(std::move(wall)));
    EXPECT_FALSE(fighter->CanAttack(static_cast<int32_t>(near->id)));
    // GetMessage took the earlier request out, so a count of 0 means that the blocked attempt
    // posted nothing.
    EXPECT_EQ(queue.GetCount(), 0);
    fighter->SetState(STATE_ATTACK, true);
    EXPECT_FALSE(fighter->CanAttack(static_cast<int32_t>(near->id)));
    SetMessageManager(nullptr);
}

// An actor with a level: a game effect destroys a thing without one.
class Levelled : public CBrelActor {
public:
    int32_t GetCharacterLevel() const override { return 1; }
};

// Saved and Open are counterparts: one cuts the thing's own record off the written bytes, the
// other puts a fresh one in front again. Tests can therefore count offsets from the start of the
// rules part and change bytes there.
class CBrelActorFileTest : public testing::Test {
protected:
    // The bytes the actor's SaveFile writes after the thing's own record
    // (which names the character figure of the fixture's world).
    std::vector<uint8_t> Saved(CBrelActor& actor) {
        actor.figureTypeId = testsupport::FigureWorld::CHARACTER_FIGURE;
        std::vector<uint8_t> bytes = Written(actor);
        // This expectation does not stop the test, so the std::min below keeps the erase within a
        // file that came out too short.
        EXPECT_GE(bytes.size(), cActorSaveData::SIZE);
        bytes.erase(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), cActorSaveData::SIZE));
        return bytes;
    }
    // The rules part opened for reading behind the record of a thing of the
    // type with the fixture's figure.
    cFileHandle& Open(const std::vector<uint8_t>& bytes, int32_t thingType = THING_TYPE_SCENERY) {
        CBrelActor blank;
        blank.thingType = thingType;
        blank.figureTypeId = testsupport::FigureWorld::CHARACTER_FIGURE;
        std::vector<uint8_t> file = Written(blank);
        // Cuts off the rules part that the blank actor has written as well, leaving only its thing
        // record in front of the given bytes.
        file.resize(cActorSaveData::SIZE);
        file.insert(file.end(), bytes.begin(), bytes.end());
        EXPECT_TRUE(testsupport::OpenBytesForReading(file_, "actor.txt", file));
        return file_;
    }
    CWorld* World() { return &figures_.world; }

    // Declared first, so the folder exists before the other members and is removed only after the
    // file handle is gone.
    testsupport::TempDir folder_{true};
    testsupport::FigureWorld figures_;
    cFileHandle file_;

private:
    static std::vector<uint8_t> Written(CBrelActor& actor) {
        {
            // The inner block ends this handle's life before the file is read back.
            cFileHandle out;
            EXPECT_EQ(out.Open("actor.txt", "wb"), 0);
            EXPECT_TRUE(actor.SaveFile(&out));
        }
        return testsupport::ReadFileBytes(cFileHandle::ResolveName("actor.txt"));
    }
};

TEST_F(CBrelActorFileTest, RulesRecordRoundTrip) {
    sItemRecord shieldRecord = MakeItemRecord(ITEM_KIND_SHIELD);
    shieldRecord.itemId = 31;
    testsupport::ItemTableScope tables({}, {MakeItemRecord(ITEM_KIND_MELEE), shieldRecord});
    // Needs a character level because a game effect is added further down.
    Levelled saved;
    saved.SetMaxHitPoints(20);
    saved.SetHitPoints(10);
    saved.tempHitPoints = 3;
    saved.subdualDamage = 4;
    saved.arcaneSpellsCast[2] = 1;
    saved.divineSpellsCast[9] = 3;
    saved.abilityDrain[5] = -2;
    saved.abilityDamage[0] = 6;
    saved.SetUniqueId("longname");
    saved.constitutionHitPointLoss = 7;
    saved.strengthHitPointStore = 8;
    CEquipment sword;
    CEquipment shield;
    shield.itemIndex = 1;
    shield.charges = 5;
    ASSERT_TRUE(saved.AddToInventoryPages(&sword));
    // AddToInventoryPages also links the item into the list, in call order: the sword is the first
    // entry and the shield the next.
    ASSERT_TRUE(saved.AddToInventoryPages(&shield));
    saved.inventory->equipped = 1;
    saved.inventory->slotMask = 0x40;
    // The checks after loading show where the arguments go: source spell effect 3, type 43, caster
    // 77, caster level 6 and the point (1, 2, 3).
    ASSERT_TRUE(saved.AddGameEffect(3, 43, 0, 77, -1, 0, 6, 1, 2, 3));
    saved.gameEffects[0]->elapsed = 2500.0f;
    // Index 29 is the last of the affected ids, so the whole array has to be carried over.
    saved.gameEffects[0]->affectedIds[29] = 12;
    saved.gameEffects[1] = std::make_unique<CGameEffect>();  // ended: not written
    const std::vector<uint8_t> bytes = Saved(saved);
    // Pages (counter, count, one id), the 64-byte record, two entries with
    // their 8-byte item records and one 180-byte effect.
    ASSERT_EQ(bytes.size(), 12u + 64 + 2 * (16 + 8) + 180);
    // The file holds sums, 20 + 3 and 10 + 3. Loading has to take the temporary points off again,
    // which is why 20 and 10 are expected below.
    EXPECT_EQ(testsupport::GetWord(bytes, 12), 23u) << "maximum with temporary hit points";
    EXPECT_EQ(testsupport::GetWord(bytes, 16), 13u) << "hit points with temporary hit points";
    // Offsets in the rules record: four 4-byte numbers and two arrays of 10 bytes make 36, where
    // the item count stands. The effect count follows at 40, two arrays of 6 bytes from 41, and
    // the name at 53.
    EXPECT_EQ(testsupport::GetWord(bytes, 12 + 36), 2u);
    EXPECT_EQ(bytes[12 + 40], 1);
    EXPECT_EQ(std::memcmp(&bytes[12 + 53], "longname", 8), 0);
    EXPECT_EQ(testsupport::GetWord(bytes, 12 + 64), 0u) << "no address in the entry";

    CBrelActor loaded;
    ASSERT_TRUE(loaded.LoadFile(&Open(bytes), World(), 37));
    EXPECT_EQ(loaded.hitPoints, 10);
    EXPECT_EQ(loaded.tempHitPoints, 3);
    EXPECT_EQ(loaded.GetMaxHitPoints(false), 20);
    EXPECT_EQ(loaded.subdualDamage, 4);
    EXPECT_EQ(loaded.arcaneSpellsCast, saved.arcaneSpellsCast);
    EXPECT_EQ(loaded.divineSpellsCast, saved.divineSpellsCast);
    EXPECT_EQ(loaded.abilityDrain, saved.abilityDrain);
    EXPECT_EQ(loaded.abilityDamage, saved.abilityDamage);
    EXPECT_STREQ(loaded.uniqueTag, "longname");
    EXPECT_EQ(loaded.constitutionHitPointLoss, 7);
    EXPECT_EQ(loaded.strengthHitPointStore, 8);
    ASSERT_NE(loaded.inventory, nullptr);
    EXPECT_EQ(loaded.inventory->equipped, 1);
    EXPECT_EQ(loaded.inventory->slotMask, 0x40);
    ASSERT_NE(loaded.inventory->next, nullptr);
    EXPECT_EQ(loaded.inventory->next->item->itemIndex, 1);
    EXPECT_EQ(loaded.inventory->next->item->charges, 5);
    // The list entry and the pages must agree about where the loaded item lies.
    EXPECT_TRUE(loaded.GetInventoryPages().HasItem(static_cast<int32_t>(loaded.inventory->next->item->id),
                                                   loaded.inventory->next->page));
    ASSERT_NE(loaded.gameEffects[0], nullptr);
    EXPECT_EQ(loaded.gameEffects[0]->type, 43);
    EXPECT_EQ(loaded.gameEffects[0]->sourceSpellEffect, 3);
    EXPECT_EQ(loaded.gameEffects[0]->casterId, 77);
    EXPECT_EQ(loaded.gameEffects[0]->casterLevel, 6);
    EXPECT_FLOAT_EQ(loaded.gameEffects[0]->elapsed, 2500.0f);
    EXPECT_EQ(loaded.gameEffects[0]->affectedIds[29], 12);
    EXPECT_FLOAT_EQ(loaded.gameEffects[0]->point.z, 3.0f);
    // The effect must point at the actor that was loaded, not at the one that was saved.
    EXPECT_EQ(loaded.gameEffects[0]->target, &loaded);
    // The ended effect was left out of the file, so its slot stays empty.
    EXPECT_EQ(loaded.gameEffects[1], nullptr);
    EXPECT_EQ(loaded.TakeLoadedItems().size(), 2u);
}

// Pins the layout itself. A round trip would still succeed if saving and loading changed in the
// same way, but this comparison would not.
TEST_F(CBrelActorFileTest, AKnownActorIsWrittenByteForByte) {
    Levelled saved;
    saved.SetMaxHitPoints(20);
    saved.SetHitPoints(10);
    saved.tempHitPoints = 3;
    saved.subdualDamage = 2;
    saved.arcaneSpellsCast[1] = 4;
    saved.divineSpellsCast[0] = 1;
    saved.abilityDrain[3] = 1;
    saved.abilityDamage[2] = -1;
    saved.SetUniqueId("bram");
    saved.constitutionHitPointLoss = 5;
    saved.strengthHitPointStore = 6;
    ASSERT_TRUE(saved.AddGameEffect(9, 43, 2, 321, 4, 7, 3, 10, 20, 30));
    CGameEffect& effect = *saved.gameEffects[0];
    effect.elapsed = 1500.0f;
    effect.periodTimer = 250.0f;
    effect.affectedIds[1] = 88;

    ByteWriter expected;
    expected.Zeros(8);  // the pages record of an actor without items
    expected.I32(23);
    expected.I32(13);
    expected.I32(2);
    expected.I32(3);
    expected.Bytes(saved.arcaneSpellsCast.data(), 10);
    expected.Bytes(saved.divineSpellsCast.data(), 10);
    // No items, as a 4-byte count; the single byte after it counts the effects.
    expected.U32(0);
    expected.U8(1);
    expected.Bytes(saved.abilityDrain.data(), 6);
    expected.Bytes(saved.abilityDamage.data(), 6);
    expected.FixedString("bram", 8);
    expected.U8(5);
    expected.U8(6);
    // Fills the rules record up to 64 bytes: 16 + 20 + 4 + 1 + 12 + 8 + 2 + 1.
    expected.U8(0);
    // Start of the effect's 180 bytes: 40 up to the caster level, 30 ids of 4 bytes, and 20 for
    // the point and the end. The period timer is written before the elapsed time.
    expected.I16(9);
    expected.I16(43);
    expected.F32(250.0f);
    expected.F32(1500.0f);
    // Taken from the effect rather than written as a number, so this test does not fix what
    // duration AddGameEffect chooses.
    expected.I32(effect.duration);
    expected.U32(0);
    expected.I8(4);
    expected.I8(7);
    expected.U8(0);
    expected.U8(0);
    expected.U32(0);  // no light
    expected.U32(0);  // no visual effect
    expected.I32(321);
    expected.I32(3);
    // Entries that were never set are stored as -1, so only index 1 differs.
    for (int n = 0; n < CGameEffect::AFFECTED_COUNT; ++n) expected.I32(n == 1 ? 88 : -1);
    expected.F32(10.0f);
    expected.F32(20.0f);
    expected.F32(30.0f);
    expected.U32(0);  // no sound package
    expected.U8(0);
    expected.Zeros(3);
    EXPECT_EQ(Saved(saved), expected.Data());
}

TEST_F(CBrelActorFileTest, OlderVersions) {
    // Version 35: the 60-byte record with one-byte counts.
    ByteWriter short35;
    short35.I32(0);
    short35.I32(0);
    short35.I32(30);
    short35.I32(12);
    short35.I32(0);
    short35.I32(0);
    short35.Zeros(20);
    // One byte each for items and effects. With the 4-byte item count and the closing byte of the
    // later record gone, the size drops from 64 to 60.
    short35.U8(0);
    short35.U8(0);
    short35.Zeros(12);
    short35.FixedString("tag", 8);
    short35.U8(1);
    short35.U8(2);
    ASSERT_EQ(short35.Size(), 8u + 60) << "an empty pages record and the short rules record";
    CBrelActor actor;
    ASSERT_TRUE(actor.LoadFile(&Open(short35.Data()), World(), 35));
    EXPECT_EQ(actor.GetMaxHitPoints(false), 30);
    EXPECT_EQ(actor.hitPoints, 12);
    EXPECT_STREQ(actor.uniqueTag, "tag");
    // The last byte of the record, so a wrong width for any earlier field would show up here.
    EXPECT_EQ(actor.strengthHitPointStore, 2);
    // Version 33 holds no rules record: nothing more is read.
    CBrelActor old;
    ASSERT_TRUE(old.LoadFile(&Open({}), World(), 33));
    // The hit point of a new actor is still there.
    EXPECT_EQ(old.hitPoints, 1);
}

TEST_F(CBrelActorFileTest, ACharacterDownReloadsLyingOrDead) {
    const struct {
        int32_t hitPoints;
        int32_t state;
    } cases[] = {{-5, STATE_LYING}, {-10, STATE_DEATH}, {0, STATE_LYING}};
    for (const auto& c : cases) {
        CBrelActor saved;
        saved.thingType = THING_TYPE_PLAYER_CHARACTER;
        saved.SetMaxHitPoints(10);
        saved.SetHitPoints(c.hitPoints);
        CBrelActor loaded;
        // Saved returns before Open starts, so both can use the same file name. The thing type has
        // to be given again because Saved cut off the record that held it.
        ASSERT_TRUE(loaded.LoadFile(&Open(Saved(saved), THING_TYPE_PLAYER_CHARACTER), World(), 37));
        EXPECT_TRUE(loaded.IsInState(c.state)) << c.hitPoints;
    }
}

TEST_F(CBrelActorFileTest, AnItemOnAPageTheActorLacksMovesToTheFirstPageWithRoom) {
    Levelled saved;
    CEquipment sword;
    testsupport::ItemTableScope tables({}, {MakeItemRecord(ITEM_KIND_MELEE)});
    ASSERT_TRUE(saved.AddToInventoryPages(&sword));
    std::vector<uint8_t> bytes = Saved(saved);
    // The page byte of the carried item's entry, after the rules record.
    const size_t page = 12 + 64 + 10;
    // Confirms that the offset really meets the page byte before it is changed.
    ASSERT_EQ(bytes[page], 0);
    bytes[page] = 9;
    testsupport::LogCapture log;
    CBrelActor loaded;
    ASSERT_TRUE(loaded.LoadFile(&Open(bytes), World(), 37));
    EXPECT_TRUE(log.Contains("lies on page 9, which the actor lacks"));
    ASSERT_NE(loaded.inventory, nullptr);
    const int32_t itemId = static_cast<int32_t>(loaded.inventory->item->id);
    // The item is neither lost nor a reason to fail: the pages and the list entry both place it on
    // page 0.
    EXPECT_TRUE(loaded.GetInventoryPages().HasItem(itemId, 0));
    EXPECT_EQ(loaded.inventory->page, 0);
    EXPECT_EQ(loaded.TakeLoadedItems().size(), 1u);
}

TEST_F(CBrelActorFileTest, BrokenRecordsFail) {
    Levelled saved;
    CEquipment sword;
    testsupport::ItemTableScope tables({}, {MakeItemRecord(ITEM_KIND_MELEE)});
    ASSERT_TRUE(saved.AddToInventoryPages(&sword));
    ASSERT_TRUE(saved.AddGameEffect(-1, 43, 0, -1, -1, 0, 1, 0, 0, 0));
    const std::vector<uint8_t> good = Saved(saved);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* log;
    };
    // Keeps the first bytes of the good file. Each cut below ends one byte short of a record, so
    // the read that fails is known.
    const auto cut = [&](size_t keep) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(keep)); };
    std::vector<uint8_t> tooManyEffects = good;
    tooManyEffects[12 + 40] = 11;
    // The effect's type is the second 16-bit word of its record.
    const size_t effectType = good.size() - 180 + 2;
    std::vector<uint8_t> unknownType = good;
    // Changing the low byte is enough, as the high byte of type 43 is already 0.
    unknownType[effectType] = 84;
    std::vector<uint8_t> negativeType = good;
    // 0xFFFE, low byte first, is -2. An effect of type -1 would be an ended one, so the nearest
    // plainly invalid negative value is used.
    negativeType[effectType] = 0xFE;
    negativeType[effectType + 1] = 0xFF;
    // Words of the rules record (after the 12 bytes before it) and of the
    // effect's record.
    const auto with = [&](std::vector<std::pair<size_t, uint32_t>> words) {
        std::vector<uint8_t> bytes = good;
        for (const auto& [at, word] : words) {
            for (size_t b = 0; b < 4; ++b) bytes[at + b] = static_cast<uint8_t>(word >> (8 * b));
        }
        return bytes;
    };
    const size_t maximum = 12;
    const size_t hitPoints = 12 + 4;
    const size_t temporary = 12 + 12;
    const size_t elapsed = good.size() - 180 + 8;
    // Loading subtracts the temporary points, and the first two rows make that overflow:
    // -2147483647 - 100 falls below the lowest integer, and 2147483632 + 256 passes the highest.
    // The word 0x4EFFFFFF is 2147483520 as a float, which still fits an integer but leaves only
    // 128 ms before 2^31.
    const std::vector<Case> cases = {
        {"maximum near the lowest integer with temporary points", with({{maximum, 0x80000001u}, {temporary, 100}}),
         "lie beyond the integers"},
        {"hit points near the highest integer with negative temporary ones",
         with({{hitPoints, 0x7FFFFFF0u}, {temporary, 0xFFFFFF00u}}), "lie beyond the integers"},
        {"elapsed time of 1e20 ms", with({{elapsed, 0x60AD78ECu}}), "elapsed time 1e+20 ms lies beyond"},
        {"elapsed time not a number", with({{elapsed, 0x7FC00000u}}), "lies beyond the integers"},
        // Its next round's tick would pass 2^31 ms.
        {"elapsed time less than a round short of 2^31 ms", with({{elapsed, 0x4EFFFFFFu}}), "lies beyond the integers"},
        {"record cut", cut(12 + 63), "Can't read BrelSaveData record"},
        {"entry cut", cut(12 + 64 + 15), "Can't read SInventory record"},
        {"item cut", cut(12 + 64 + 16 + 7), "Can't read EquipmentSaveData record"},
        {"effect cut", cut(good.size() - 1), "Can't read gameeffect record"},
        {"eleven effects", tooManyEffects, "11 game effects"},
        {"effect type 84", unknownType, "effect type 84 does not exist"},
        {"effect type -2", negativeType, "effect type -2 does not exist"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from one row cannot satisfy the next.
        testsupport::LogCapture log;
        CBrelActor loaded;
        EXPECT_FALSE(loaded.LoadFile(&Open(c.bytes), World(), 37)) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
    }
    // Without a file, both saving and loading answer false.
    EXPECT_FALSE(saved.SaveFile(nullptr));
    CBrelActor nothing;
    EXPECT_FALSE(nothing.LoadFile(nullptr, nullptr, 37));
}

}  // namespace
