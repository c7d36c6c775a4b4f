/*
 * Checks the spell, effect, area and spread tables and the functions that turn their rows into
 * ranges, amounts and durations. A spell record names an effect row, and an effect row may name an
 * area or a spread, so several tests follow these indexes across the tables. ForEachSpell runs the
 * checks that hold for whole tables; other tests pin single rows that the rules depend on. The
 * dice tests replace the random draws by a script, and check how many draws are used as well as
 * the result.
 */
#include "rules/SpellTables.h"

#include <gtest/gtest.h>

#include <set>

#include "rules/CharacterScreenTables.h"
#include "rules/sTrapRecord.h"
#include "tests/support/ScriptedDice.h"

namespace {

using testsupport::ScriptedDice;

// Every spell record of the three tables.
template <typename Visit>
void ForEachSpell(Visit visit) {
    // The record is dereferenced without a check, which holds because the number stays below the
    // count of its kind. Numbers rise within a kind, and the level order test relies on that only
    // through the number itself.
    for (int32_t kind : {CASTER_KIND_POWER, CASTER_KIND_ARCANE, CASTER_KIND_DIVINE}) {
        for (int32_t number = 0; number < GetSpellCount(kind); ++number) visit(kind, number, *GetSpellRecord(kind, number));
    }
}

// The last valid index and the first invalid one are tried, since a getter answers null outside
// its table and callers depend on that.
TEST(SpellTablesTest, TableSizesAndBounds) {
    EXPECT_EQ(GetSpellCount(CASTER_KIND_POWER), 17);
    EXPECT_EQ(GetSpellCount(CASTER_KIND_ARCANE), 66);
    EXPECT_EQ(GetSpellCount(CASTER_KIND_DIVINE), 55);
    // Any kind but 3 and 4 selects the powers.
    EXPECT_EQ(GetSpellRecord(2, 16), GetSpellRecord(CASTER_KIND_POWER, 16));
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_POWER, 17), nullptr);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_ARCANE, 66), nullptr);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_DIVINE, -1), nullptr);
    EXPECT_NE(GetSpellEffect(127), nullptr);
    EXPECT_EQ(GetSpellEffect(128), nullptr);
    EXPECT_EQ(GetSpellArea(16), nullptr);
    EXPECT_EQ(GetSpellSpread(7), nullptr);
}

TEST(SpellTablesTest, EveryIndexStaysInsideItsTable) {
    std::set<int32_t> namedEffects;
    // Collects the effect rows in use while it checks them, so that the end of the test can tell
    // which rows no spell names.
    ForEachSpell([&](int32_t kind, int32_t number, const sSpellRecord& spell) {
        EXPECT_NE(GetSpellEffect(spell.effectIndex), nullptr) << kind << " " << number;
        EXPECT_EQ(spell.missileRow, -1) << kind << " " << number;
        EXPECT_EQ(spell.castingTime, 0) << kind << " " << number;
        namedEffects.insert(spell.effectIndex);
    });
    std::set<int32_t> namedAreas;
    int withMostBit = 0;
    for (int32_t index = 0; index < SPELL_EFFECT_COUNT; ++index) {
        const sSpellEffect& effect = *GetSpellEffect(index);
        // -1 means that the effect has no area. Any other value must find a row, because code that
        // follows the index would get null.
        EXPECT_TRUE(effect.areaIndex == -1 || GetSpellArea(effect.areaIndex) != nullptr) << index;
        EXPECT_TRUE(effect.spreadIndex == -1 || GetSpellSpread(effect.spreadIndex) != nullptr) << index;
        if (effect.areaIndex != -1) namedAreas.insert(effect.areaIndex);
        if (effect.descriptorLow & 0x8000) ++withMostBit;
    }
    // 127 of the 128 rows carry the bit, so row 127, checked next, is the single one without it.
    EXPECT_EQ(withMostBit, 127);
    EXPECT_FALSE(GetSpellEffect(127)->descriptorLow & 0x8000);
    // Areas 9 and 14 serve no effect row; effects 35, 74 and 80 no spell.
    EXPECT_EQ(namedAreas.count(9), 0u);
    EXPECT_EQ(namedAreas.count(14), 0u);
    // 16 areas less the two unused ones make 14, so every other area is named by some effect.
    EXPECT_EQ(namedAreas.size(), 14u);
    for (int32_t effect : {35, 74, 80}) EXPECT_EQ(namedEffects.count(effect), 0u) << effect;
    // Row 127 is still in use, by an innate power.
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_POWER, 14)->effectIndex, 127);
}

TEST(SpellTablesTest, RowsKeepTheirTablesLimits) {
    const std::set<uint32_t> animations = {0, 1, 2, 4, 5, 8};
    // Bit n stands for class n: 4 is class 2, 16 is class 4 and 64 is class 6. So 80 joins classes
    // 4 and 6, and 84 joins all three.
    const std::set<uint8_t> divineMasks = {4, 16, 80, 84};
    ForEachSpell([&](int32_t kind, int32_t number, const sSpellRecord& spell) {
        const int32_t highest = kind == CASTER_KIND_ARCANE ? 8 : kind == CASTER_KIND_DIVINE ? 10 : 20;
        EXPECT_LE(spell.level, highest) << kind << " " << number;
        EXPECT_EQ(animations.count(spell.castAnimation), 1u) << kind << " " << number;
        if (kind == CASTER_KIND_DIVINE) {
            EXPECT_EQ(divineMasks.count(spell.classMask), 1u) << number;
            // The holy warriors (classes 2 and 6) cast only up to level 4.
            if (spell.level > 4) {
                // 0x44 is the bits of classes 2 and 6. Of the allowed masks only 16 passes, so
                // class 4 alone has the higher levels.
                EXPECT_EQ(spell.classMask & 0x44, 0) << number;
            }
        } else {
            // Only the divine book is shared between classes, so the mask is unused, and must be
            // 0, in the other two tables.
            EXPECT_EQ(spell.classMask, 0) << kind << " " << number;
        }
        // The spell books list their spells by level.
        if (kind != CASTER_KIND_POWER && number > 0) {
            // A spell added to a book must go in at its level's place, not at the end. The powers
            // are exempt.
            EXPECT_GE(spell.level, GetSpellRecord(kind, number - 1)->level) << kind << " " << number;
        }
    });
    // Every level of each book has spells.
    for (int32_t kind : {CASTER_KIND_ARCANE, CASTER_KIND_DIVINE}) {
        std::set<int32_t> levels;
        for (int32_t number = 0; number < GetSpellCount(kind); ++number) levels.insert(GetSpellRecord(kind, number)->level);
        // Together with the highest levels checked above, 8 and 10, nine and eleven different
        // levels leave no gap from 0 up.
        EXPECT_EQ(static_cast<int32_t>(levels.size()), kind == CASTER_KIND_ARCANE ? 9 : 11) << kind;
    }
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_ARCANE, 50)->level, 6);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_ARCANE, 57)->level, 7);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_DIVINE, 24)->level, 2);
}

TEST(SpellTablesTest, EverySpellOfTheBooksHasANameAndADescriptionOfItsOwn) {
    // The texts of one spell, of the other spells and of the feats and class
    // features are all apart; the powers share text 135.
    std::set<uint32_t> texts;
    // Feats and class features may share texts among themselves; the set only gathers what the
    // spells must stay clear of.
    for (int32_t n = 0; n < FEAT_COUNT; ++n) texts.insert({GetFeatRecord(n)->name, GetFeatRecord(n)->description});
    for (int32_t n = 0; n < CLASS_FEATURE_COUNT; ++n) {
        texts.insert({GetClassFeatureRecord(n)->name, GetClassFeatureRecord(n)->description});
    }
    const size_t others = texts.size();
    size_t spells = 0;
    ForEachSpell([&](int32_t kind, int32_t number, const sSpellRecord& spell) {
        if (kind == CASTER_KIND_POWER) {
            EXPECT_EQ(spell.nameTextId, 135u) << number;
            EXPECT_EQ(spell.descriptionTextId, 135u) << number;
            // The powers skip the checks below, because their shared text would fail as a repeat.
            return;
        }
        // insert reports false in second when the id is already there, so this catches a text used
        // twice, even as the name and the description of one spell.
        EXPECT_TRUE(texts.insert(spell.nameTextId).second) << kind << " " << number;
        EXPECT_TRUE(texts.insert(spell.descriptionTextId).second) << kind << " " << number;
        spells += 2;
    });
    EXPECT_EQ(texts.size(), others + spells);
    // (66 + 55) * 2 = 242, which shows that the visit covered both books in full.
    EXPECT_EQ(spells, 2u * (ARCANE_SPELL_COUNT + DIVINE_SPELL_COUNT));
}

TEST(SpellTablesTest, EveryTrapCastsAHarmfulSpellAimedAsTheTrapAimsIt) {
    for (int32_t index = 0; index < TRAP_COUNT; ++index) {
        const sTrapRecord& trap = *GetTrapRecord(index);
        // The choice below treats every value other than 0 and 1 as the powers, so a wrong list
        // number has to be stopped here.
        ASSERT_LE(trap.spellList, 2) << index;
        const int32_t kind = trap.spellList == 0 ? CASTER_KIND_ARCANE
                             : trap.spellList == 1 ? CASTER_KIND_DIVINE
                                                   : CASTER_KIND_POWER;
        const sSpellRecord* spell = GetSpellRecord(kind, trap.spell);
        // The lines below read the record, so a missing spell ends the test.
        ASSERT_NE(spell, nullptr) << index;
        EXPECT_EQ(spell->hostile, 1) << index;
        // A trap that targets an actor needs a spell with at least one of the bits 2 and 4; other
        // traps need bit 8. One matching bit is enough.
        const uint8_t aims = trap.targeting == TRAP_TARGET_ACTOR ? 0x6 : 0x8;
        EXPECT_NE(spell->targetFlags & aims, 0) << index;
    }
}

TEST(SpellTablesTest, KnownRowsAndCrossReferences) {
    // The area and spread each effect row names.
    struct Use {
        int32_t effect;
        int32_t area;
        int32_t spread;
    };
    // Each row listed here names either an area or a spread, with -1 for the other. Areas 9 and 14
    // are absent because no effect row names them. Rows may share a target, as effects 85, 92 and
    // 109 do with spread 4.
    for (const Use& use : {Use{11, 0, -1}, Use{12, 1, -1}, Use{18, 2, -1}, Use{97, 2, -1}, Use{50, 3, -1},
                           Use{51, 4, -1}, Use{52, 5, -1}, Use{4, 6, -1}, Use{53, 7, -1}, Use{54, 8, -1},
                           Use{56, 10, -1}, Use{69, 11, -1}, Use{96, 12, -1}, Use{111, 13, -1}, Use{70, 15, -1},
                           Use{3, -1, 0}, Use{66, -1, 1}, Use{67, -1, 2}, Use{73, -1, 3}, Use{74, -1, 3},
                           Use{85, -1, 4}, Use{92, -1, 4}, Use{109, -1, 4}, Use{87, -1, 5}, Use{55, -1, 6}}) {
        EXPECT_EQ(GetSpellEffect(use.effect)->areaIndex, use.area) << use.effect;
        EXPECT_EQ(GetSpellEffect(use.effect)->spreadIndex, use.spread) << use.effect;
    }
    const sSpellRecord& missiles = *GetSpellRecord(CASTER_KIND_ARCANE, 10);
    EXPECT_EQ(missiles.level, 1);
    EXPECT_EQ(missiles.rangeBits, 0x10);
    EXPECT_EQ(missiles.targetFlags, 20);
    // Effect 3 leads on to spread 0, whose repeat flag and level cap are checked below.
    EXPECT_EQ(missiles.effectIndex, 3);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_ARCANE, 57)->effectIndex, 87);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_DIVINE, 10)->classMask, 16);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_DIVINE, 24)->effectIndex, 95);
    const sSpellRecord& breath = *GetSpellRecord(CASTER_KIND_POWER, 2);
    EXPECT_EQ(breath.effectIndex, 111);
    EXPECT_EQ(breath.travelVisual, 245);
    EXPECT_EQ(breath.castVisual, NO_SPELL_VISUAL);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_POWER, 8)->rangeBits, 0x0A);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_POWER, 0)->hostile, 0);
    // No effect row names this area, so it is reached only by its own index.
    const sSpellArea& pyramid = *GetSpellArea(14);
    EXPECT_EQ(pyramid.shape, SPELL_AREA_PYRAMID);
    EXPECT_FLOAT_EQ(pyramid.size2, 10.0f);
    EXPECT_EQ(GetSpellArea(11)->budgetDiceCount, 2);
    EXPECT_EQ(GetSpellArea(11)->budgetDieSides, 4);
    EXPECT_EQ(GetSpellArea(10)->needsLineOfSight, 0);
    EXPECT_EQ(GetSpellSpread(0)->allowRepeat, 1);
    EXPECT_EQ(GetSpellSpread(0)->levelCap, 9);
    // A divisor of 0 is a valid setting; ScaleSpellLevel then leaves the level undivided.
    EXPECT_EQ(GetSpellSpread(2)->levelDivisor, 0);
    EXPECT_EQ(GetSpellEffect(69)->targetVisual, 150);
    EXPECT_EQ(GetSpellEffect(127)->duration, 7200u);
}

// The rows whose kind the rules that read them fix: what the amount means,
// the game effect started, the save and the dice.
TEST(SpellTablesTest, RowsTheRulesNameHaveTheKindTheRulesGiveThem) {
    // A gameEffect of -1 means the row starts none, and zeros for the dice mean it rolls nothing.
    // The text in what only labels a failure.
    struct Row {
        const char* what;
        int32_t effect;
        uint8_t category;
        int16_t gameEffect;
        uint8_t saveEffect;
        uint8_t dieSides;
        uint8_t diceCount;
    };
    // Rows with SPELL_CATEGORY_NO_AMOUNT roll no dice and act through their game effect alone. Row
    // 45 has both an amount and a game effect. Rows 26 to 29 are one spell in four strengths and
    // differ only in the number of dice, 1 to 4.
    const Row rows[] = {
        {"bless: the bonus type that bane ends", 11, SPELL_CATEGORY_NO_AMOUNT, 8, 0, 0, 0},
        {"bane: the penalty that bless ends, a save negates", 12, SPELL_CATEGORY_NO_AMOUNT, 9, 1, 0, 0},
        {"fear that spares creatures above level 5", 20, SPELL_CATEGORY_NO_AMOUNT, 16, 1, 0, 0},
        {"slow disintegration", 21, 22, -1, 3, 6, 3},
        {"harm: brought down to 1d4", 25, 8, -1, 0, 4, 1},
        {"wounds that heal undead, light", 26, 7, -1, 2, 8, 1},
        {"wounds, moderate", 27, 7, -1, 2, 8, 2},
        {"wounds, serious", 28, 7, -1, 2, 8, 3},
        {"wounds, critical", 29, 7, -1, 2, 8, 4},
        {"suspends poison and starts the suspension", 42, SPELL_CATEGORY_NO_AMOUNT, 28, 0, 0, 0},
        {"touch whose damage the caster keeps", 45, 7, 31, 0, 6, 1},
        {"disintegration", 46, 22, -1, 3, 6, 5},
        {"heal: restores, harms undead as 25", 48, 10, -1, 0, 0, 0},
        {"raise to full health", 58, 31, -1, 0, 0, 0},
        {"drain of ability 3", 79, 35, -1, 1, 0, 0},
        {"death that a save turns aside", 105, 22, -1, 3, 0, 0},
        {"lingering damage", 107, 7, -1, 2, 6, 1},
    };
    for (const Row& row : rows) {
        const sSpellEffect& effect = *GetSpellEffect(row.effect);
        EXPECT_EQ(effect.category, row.category) << row.what;
        EXPECT_EQ(effect.gameEffectType, row.gameEffect) << row.what;
        EXPECT_EQ(effect.saveEffect, row.saveEffect) << row.what;
        EXPECT_EQ(effect.dieSides, row.dieSides) << row.what;
        EXPECT_EQ(effect.diceCount, row.diceCount) << row.what;
        EXPECT_EQ(effect.descriptorLow & 0x8000, 0x8000u) << row.what;
    }
    // The touch that feeds the caster rolls a die per two levels (the rule
    // that caps it at the target's hit points reads the flag).
    EXPECT_EQ(GetSpellEffect(45)->diceFlags, SPELL_DICE_PER_LEVEL);
    // At level 10 that makes 10 / 2 = 5 dice.
    EXPECT_EQ(GetSpellEffect(45)->levelDivisor, 2);
    // Bless helps the caster's friends around it, bane its enemies.
    EXPECT_EQ(GetSpellEffect(11)->areaAffects, 0);
    EXPECT_EQ(GetSpellEffect(12)->areaAffects, 1);
    // The spells that need a fallen target raise; the spells the planners
    // and the refusals single out carry the rows those rules are about.
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_DIVINE, 45)->effectIndex, 57);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_DIVINE, 51)->effectIndex, 58);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_ARCANE, 15)->effectIndex, 20);
    EXPECT_EQ(GetSpellRecord(CASTER_KIND_ARCANE, 48)->effectIndex, 79);
}

// Every weighted row does something when it lands, a help or heal weight
// only on rows that are not offensive; the innate powers and the raising
// spells stay unweighted.
TEST(SpellTablesTest, PlanWeightsSitOnRowsThatDoSomething) {
    int attack = 0;
    int help = 0;
    int heal = 0;
    ForEachSpell([&](int32_t kind, int32_t number, const sSpellRecord& spell) {
        // Weight 0 is for attacks, 1 for help and 2 for healing. The fourth entry is unused and
        // must stay 0.
        const bool weighted = spell.planWeights[0] + spell.planWeights[1] + spell.planWeights[2] > 0;
        EXPECT_EQ(spell.planWeights[3], 0) << kind << " " << number;
        for (uint8_t weight : spell.planWeights) EXPECT_LE(weight, 16) << kind << " " << number;
        // Unweighted spells may lack an amount, a game effect or a range, so the checks below
        // don't apply to them.
        if (!weighted) return;
        const sSpellEffect& effect = *GetSpellEffect(spell.effectIndex);
        EXPECT_TRUE(effect.category != SPELL_CATEGORY_NO_AMOUNT || effect.gameEffectType != -1)
            << kind << " " << number;
        // Even at level 1 the range has to be above 0, which rules out range bits that the range
        // function doesn't know.
        EXPECT_GT(SpellRangeFeet(spell.rangeBits, false, 1), 0.0f) << kind << " " << number;
        if (spell.planWeights[1] + spell.planWeights[2] > 0) {
            // A hostile spell may only have the attack weight, so that help and heal choices can't
            // pick one that harms.
            EXPECT_EQ(spell.hostile, 0) << kind << " " << number;
        }
        attack += spell.planWeights[0] > 0;
        help += spell.planWeights[1] > 0;
        heal += spell.planWeights[2] > 0;
    });
    // Shows that the visit met weighted spells of each sort; with all weights at 0 the checks
    // above would pass without testing anything.
    EXPECT_GT(attack, 0);
    EXPECT_GT(help, 0);
    EXPECT_GT(heal, 0);
    for (int32_t innate : {0, 1}) {
        for (uint8_t weight : GetSpellRecord(CASTER_KIND_POWER, innate)->planWeights) EXPECT_EQ(weight, 0) << innate;
    }
    for (int32_t raise : {45, 51}) {
        for (uint8_t weight : GetSpellRecord(CASTER_KIND_DIVINE, raise)->planWeights) EXPECT_EQ(weight, 0) << raise;
    }
}

TEST(SpellTablesTest, RangeByClassAndLevel) {
    struct Case {
        uint8_t bits;
        bool halfLevel;
        int32_t level;
        float feet;
    };
    // When several bits are set one of them wins, and the pairs fix the order: 0x40, 0x01, 0x80,
    // 0x04, 0x08, 0x10, 0x20, 0x02. So 0x41 reads as 0x40 and 0x18 as 0x08. For 0x08 the range is
    // 25 + 5 a level: level 7 gives 60, and with half levels 7 / 2 = 3 gives 40. No bit gives 0.
    const Case cases[] = {
        {0x40, false, 7, 35.0f}, {0x41, false, 7, 35.0f},  {0x01, false, 7, 60.0f}, {0x81, false, 7, 60.0f},
        {0x80, false, 7, 100.0f}, {0x84, false, 7, 100.0f}, {0x04, false, 7, 10.0f}, {0x0C, false, 7, 10.0f},
        {0x08, false, 7, 60.0f},  {0x08, true, 7, 40.0f},   {0x18, false, 3, 40.0f}, {0x10, false, 3, 130.0f},
        {0x30, false, 3, 130.0f}, {0x20, false, 3, 520.0f}, {0x22, false, 3, 520.0f}, {0x02, false, 3, 9.0f},
        {0x00, false, 3, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SpellRangeFeet(c.bits, c.halfLevel, c.level), c.feet) << int(c.bits) << " " << c.halfLevel;
    }
    // Arcane 57 has range 0x08 and effect 87; effect 20 halves the close level.
    EXPECT_FLOAT_EQ(GetSpellRangeFeet(CASTER_KIND_ARCANE, 57, 7), 60.0f);
    // At level 10 this is 400 + 40 * 10, the same rule that gives bit 0x20 its 520 feet at level
    // 3.
    EXPECT_FLOAT_EQ(GetSpellRangeFeet(CASTER_KIND_ARCANE, 50, 10), 800.0f);
    // A spell number outside the book gives range 0, not a failure.
    EXPECT_FLOAT_EQ(GetSpellRangeFeet(CASTER_KIND_ARCANE, 99, 10), 0.0f);
    EXPECT_TRUE(GetSpellEffect(20)->diceFlags & SPELL_HALF_LEVEL_RANGE);
    // Shows that the flag of the effect row reaches the range: level 7 halves to 3, so 25 + 15 =
    // 40 and not 60.
    EXPECT_FLOAT_EQ(GetSpellRangeFeet(CASTER_KIND_ARCANE, 15, 7), 40.0f);
}

TEST(SpellTablesTest, ScaledLevel) {
    EXPECT_EQ(ScaleSpellLevel(12, 5, -1), 5);
    EXPECT_EQ(ScaleSpellLevel(3, 5, -1), 3);
    // The cap comes before the division: 25 is cut to 20 and halved to 10. Dividing first would
    // give 12.
    EXPECT_EQ(ScaleSpellLevel(25, 20, 2), 10);
    // A cap of -1 means no cap, and the division rounds down, so 9 / 4 is 2. Divisors of 0 and -1
    // both mean no division.
    EXPECT_EQ(ScaleSpellLevel(9, -1, 4), 2);
    EXPECT_EQ(ScaleSpellLevel(9, -1, 0), 9);
    EXPECT_EQ(ScaleSpellLevel(9, -1, -1), 9);
}

TEST(SpellTablesTest, AmountRolls) {
    struct Case {
        const char* name;
        int32_t effect;
        int32_t casterLevel;
        int32_t amount;
        int draws;
    };
    // Every scripted draw shows a 3 on the die.
    const Case cases[] = {
        {"effect 1: 1d8 + min(level, 5)", 1, 9, 3 + 5, 1},
        {"effect 1 at level 2", 1, 2, 3 + 2, 1},
        {"effect 4: min(level, 5)d4, the first roll discarded", 4, 7, 5 * 3, 1 + 5},
        {"effect 3: 1d4 + 1", 3, 9, 3 + 1, 1},
        {"effect 111: 16d10", 111, 1, 16 * 3, 16},
        {"effect 8: flag 0x04 alone adds no bonus", 8, 4, 3, 1},
        {"effect 9: L + 5 per level, no dice", 9, 20, 5 * 18, 0},
        {"effect 45: (min(level, 20) / 2)d6", 45, 25, 10 * 3, 1 + 10},
        {"effect 4 at level 0: no dice after the first", 4, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ScriptedDice dice;
        // More draws than any case needs, the most being 16, so the script doesn't run out and
        // Drawn tells the real use.
        for (int draw = 0; draw < 40; ++draw) dice.Add(ScriptedDice::Face(3));
        EXPECT_EQ(RollSpellAmount(*GetSpellEffect(c.effect), c.casterLevel), c.amount) << c.name;
        // The number of draws is part of the behaviour: one more or one fewer would shift every
        // later roll of the same sequence.
        EXPECT_EQ(dice.Drawn(), c.draws) << c.name;
    }
}

TEST(SpellTablesTest, DurationRolls) {
    // The two scripted faces are used in order by effects 20 and 7. The other calls draw nothing,
    // so the order of the lines below matters.
    ScriptedDice dice{ScriptedDice::Face(4), ScriptedDice::Face(1)};
    EXPECT_EQ(RollSpellDuration(20), 4);  // 1d4
    // A die with one side still uses up a draw.
    EXPECT_EQ(RollSpellDuration(7), 1);  // 1d1
    EXPECT_EQ(RollSpellDuration(1), 0);  // none
    // Effect 64 adds four rounds to what it rolls.
    EXPECT_EQ(RollSpellDuration(64), 4);
    // An effect number outside the table lasts 0 rounds and uses no draw.
    EXPECT_EQ(RollSpellDuration(500), 0);
    EXPECT_EQ(dice.Drawn(), 2);
}

}  // namespace
