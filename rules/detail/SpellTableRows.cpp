#include "rules/detail/SpellTableRows.h"

#include <array>
#include <cstddef>

// The one source of the spell tables' rows.
//
// Rows written out in full are the game's own. Stand-in rows keep every
// index in place until the game's rows are written in:
// - Placeholder(): an inert spell-effect row: descriptor 0x8000 as nearly
//   every row has, no amount (category 255), no dice, no game effect. Where
//   other rules name the area or spread a row uses, the placeholder carries
//   that index, so the cross-references stay whole.
// - PlaceholderWithDice(): a placeholder whose amount dice are known.
// - Leveled(): an inert spell record of its level: no range, no target
//   kind, no visuals, not hostile, no plan weights, and the inert effect row
//   2. Each table lists its spells by level; a divine spell of level 4 or
//   below is open to the holy warriors too, a higher one to class 4 alone.
// - TrapSpell(): a spell that a trap casts: a Leveled() row that harms, at
//   close range, aimed the way its trap aims it.
// - Partial(): a spell record whose level, range, target kind and effect row
//   are known; its animation, visuals and plan weights stand in. Its name
//   and description are texts of their own: each arcane and divine spell
//   names its row of two runs of the string table (WithOwnTexts).
// - Spell(): a spell record that the automatic turn planners use: its
//   level, range, target kind, effect row, offensive flag and plan weights.
//
// Plan weights (attack, help, heal) make the planners choose a spell: the
// score is weight x 2 x caster level against a weapon's dice, so a weight
// of 4 makes a level-1 caster prefer the spell to a d8 weapon. Spells that
// do the most get the highest weights. The new offensive rows are hostile;
// the two first spells of level 1 keep the flag of their known rows (0: in
// a fight against an enemy a spell is hostile all the same). A row whose effect is not known, a
// raising spell (the planners pick only standing allies) and the innate
// powers 0 and 1 (started when the monster is made) keep weight 0.
// Some full effect rows sit at positions chosen by the order in which they
// are known (5, 7, 9, 10 and 57); the other full rows sit where the rules
// that read them say: 20 is the fear that spares creatures above level 5,
// 45 the touch whose damage the caster keeps as temporary hit points.

namespace {

constexpr uint32_t POWER_TEXT = 135;
constexpr uint16_t INERT_EFFECT_ROW = 2;

// Plan weights by planner mode.
struct Weights {
    uint8_t attack = 0;
    uint8_t help = 0;
    uint8_t heal = 0;
};

constexpr sSpellRecord Power(uint8_t level, uint8_t rangeBits, uint8_t targetFlags, uint32_t castAnimation,
                             uint16_t effectIndex, uint16_t castVisual, uint16_t travelVisual, uint16_t impactVisual,
                             uint8_t hostile, Weights weights = {}) {
    return {POWER_TEXT,  POWER_TEXT,   level,        0,
            rangeBits,   targetFlags,  castAnimation, -1,
            effectIndex, castVisual,   travelVisual, impactVisual,
            hostile,     {weights.attack, weights.help, weights.heal, 0}, 0};
}

// The runs of the string table that hold the arcane and divine spells'
// names and descriptions, one text per spell number.
constexpr uint32_t ARCANE_NAME_TEXT = 1600;
constexpr uint32_t ARCANE_DESCRIPTION_TEXT = ARCANE_NAME_TEXT + ARCANE_SPELL_COUNT;
constexpr uint32_t DIVINE_NAME_TEXT = ARCANE_DESCRIPTION_TEXT + ARCANE_SPELL_COUNT;
constexpr uint32_t DIVINE_DESCRIPTION_TEXT = DIVINE_NAME_TEXT + DIVINE_SPELL_COUNT;

template <std::size_t N>
constexpr std::array<sSpellRecord, N> WithOwnTexts(std::array<sSpellRecord, N> rows, uint32_t nameText,
                                                   uint32_t descriptionText) {
    for (std::size_t number = 0; number < N; ++number) {
        rows[number].nameTextId = nameText + static_cast<uint32_t>(number);
        rows[number].descriptionTextId = descriptionText + static_cast<uint32_t>(number);
    }
    return rows;
}

constexpr sSpellRecord Partial(uint8_t level, uint8_t rangeBits, uint8_t targetFlags, uint16_t effectIndex,
                               uint8_t classMask = 0) {
    return {0,           0,
            level,       0,
            rangeBits,   targetFlags,
            0,           -1,
            effectIndex, NO_SPELL_VISUAL,
            NO_SPELL_VISUAL, NO_SPELL_VISUAL,
            0,           {0, 0, 0, 0},
            classMask};
}

// Divine class masks: class 4 alone, or with the holy warriors (classes 2
// and 6), whose spells end at level 4.
constexpr uint8_t DIVINE_ONLY = 0x10;
constexpr uint8_t HOLY_AND_DIVINE = 0x54;

constexpr sSpellRecord Spell(uint8_t level, uint8_t rangeBits, uint8_t targetFlags, uint16_t effectIndex,
                             uint8_t hostile, Weights weights, uint8_t classMask = 0) {
    sSpellRecord row = Partial(level, rangeBits, targetFlags, effectIndex, classMask);
    row.hostile = hostile;
    row.planWeights[0] = weights.attack;
    row.planWeights[1] = weights.help;
    row.planWeights[2] = weights.heal;
    return row;
}

// Ranges and target kinds of the spells written out.
constexpr uint8_t TOUCH = 0x02;
constexpr uint8_t SHORT_REACH = 0x04;
constexpr uint8_t MEDIUM_RANGE = 0x10;
constexpr uint8_t ONE_CREATURE = 4;
constexpr uint8_t CREATURE_OR_POINT = 12;
constexpr uint8_t OFFENSIVE = 1;

constexpr sSpellRecord Leveled(uint8_t level, uint8_t classMask = 0) {
    return Partial(level, 0, 0, INERT_EFFECT_ROW, classMask);
}

// Target kinds of the spells that traps cast: one creature (the actor that
// set the trap off) or a point near the item.
constexpr uint8_t TARGETS_ACTOR = 4;
constexpr uint8_t TARGETS_POINT = 8;
constexpr uint8_t CLOSE_RANGE = 0x08;

constexpr sSpellRecord TrapSpell(uint8_t level, uint8_t targetFlags, uint8_t classMask = 0) {
    sSpellRecord row = Partial(level, CLOSE_RANGE, targetFlags, INERT_EFFECT_ROW, classMask);
    row.hostile = 1;
    return row;
}

constexpr uint32_t MOST_ROWS = 0x8000;

constexpr sSpellEffect Placeholder(int32_t areaIndex = -1, int32_t spreadIndex = -1) {
    return {MOST_ROWS, 0, 0, 0, 0, areaIndex, spreadIndex, 0, 0, 2, SPELL_CATEGORY_NO_AMOUNT, 0, 0, 0, 0, -1, -1, -1, -1};
}

constexpr sSpellEffect PlaceholderWithDice(uint8_t dieSides, uint8_t diceCount, uint8_t bonus, uint8_t diceFlags) {
    sSpellEffect row = Placeholder();
    row.dieSides = dieSides;
    row.diceCount = diceCount;
    row.bonus = bonus;
    row.diceFlags = diceFlags;
    return row;
}

}  // namespace

const std::array<sSpellRecord, POWER_SPELL_COUNT> POWER_SPELLS = {{
    Power(18, 0x08, 2, 0, 24, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 0),  // 0
    Power(19, 0x08, 4, 0, 110, NO_SPELL_VISUAL, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 1
    Power(20, 0x08, 12, 4, 111, NO_SPELL_VISUAL, 245, NO_SPELL_VISUAL, 1, {8}),  // 2
    Power(18, 0x08, 4, 5, 112, NO_SPELL_VISUAL, 242, NO_SPELL_VISUAL, 1),  // 3
    Power(18, 0x08, 5, 0, 115, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 4
    Power(18, 0x08, 5, 0, 114, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 5
    Power(5, 0x08, 5, 0, 117, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 6
    Power(4, 0x08, 5, 0, 116, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 7
    Power(13, 0x0A, 4, 8, 113, NO_SPELL_VISUAL, 247, NO_SPELL_VISUAL, 1),  // 8
    Power(4, 0x08, 5, 0, 119, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 9
    Power(9, 0x08, 5, 0, 120, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 10
    Power(8, 0x08, 5, 0, 118, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1),  // 11
    Power(4, 0x08, 4, 1, 125, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 103, 1),  // 12
    Power(12, 0x08, 4, 8, 126, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 103, 1),  // 13
    Power(7, 0x08, 5, 0, 127, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1, {6}),  // 14
    Power(0, 0x08, 5, 0, 121, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1, {5}),  // 15
    Power(0, 0x08, 5, 0, 122, 7, NO_SPELL_VISUAL, NO_SPELL_VISUAL, 1, {7}),  // 16
}};

const std::array<sSpellRecord, ARCANE_SPELL_COUNT> ARCANE_SPELLS = WithOwnTexts<ARCANE_SPELL_COUNT>({{
    Leveled(0),  // 0
    Leveled(0),  // 1
    Leveled(0),  // 2
    Leveled(0),  // 3
    Leveled(0),  // 4
    Leveled(0),  // 5
    TrapSpell(0, TARGETS_ACTOR),  // 6
    Leveled(0),  // 7
    TrapSpell(0, TARGETS_ACTOR),  // 8
    Leveled(0),  // 9
    Spell(1, 0x10, 20, 3, 0, {5}),  // 10
    Leveled(1),  // 11
    Leveled(1),  // 12
    Leveled(1),  // 13
    TrapSpell(1, TARGETS_ACTOR),  // 14
    Spell(1, CLOSE_RANGE, ONE_CREATURE, 20, OFFENSIVE, {4}),  // 15
    Spell(1, SHORT_REACH, CREATURE_OR_POINT, 4, OFFENSIVE, {5}),  // 16
    Leveled(1),  // 17
    Leveled(1),  // 18
    Leveled(1),  // 19
    Leveled(2),  // 20
    TrapSpell(2, TARGETS_ACTOR),  // 21
    Leveled(2),  // 22
    Leveled(2),  // 23
    Leveled(2),  // 24
    Leveled(2),  // 25
    TrapSpell(2, TARGETS_POINT),  // 26
    Leveled(2),  // 27
    Leveled(2),  // 28
    Leveled(3),  // 29
    TrapSpell(3, TARGETS_POINT),  // 30
    Spell(3, TOUCH, ONE_CREATURE, 45, OFFENSIVE, {6}),  // 31
    Spell(3, MEDIUM_RANGE, CREATURE_OR_POINT, 56, OFFENSIVE, {7}),  // 32
    Leveled(3),  // 33
    Leveled(3),  // 34
    TrapSpell(3, TARGETS_ACTOR),  // 35
    Leveled(3),  // 36
    Leveled(4),  // 37
    Leveled(4),  // 38
    Leveled(4),  // 39
    Leveled(4),  // 40
    Leveled(4),  // 41
    Leveled(4),  // 42
    Leveled(4),  // 43
    Leveled(5),  // 44
    TrapSpell(5, TARGETS_POINT),  // 45
    TrapSpell(5, TARGETS_POINT),  // 46
    Leveled(5),  // 47
    Spell(5, MEDIUM_RANGE, ONE_CREATURE, 79, OFFENSIVE, {6}),  // 48
    Leveled(5),  // 49
    Spell(6, 0x20, 20, 109, OFFENSIVE, {8}),  // 50
    Spell(6, CLOSE_RANGE, ONE_CREATURE, 46, OFFENSIVE, {9}),  // 51
    Leveled(6),  // 52
    Leveled(6),  // 53
    Leveled(6),  // 54
    Leveled(6),  // 55
    Spell(7, CLOSE_RANGE, ONE_CREATURE, 105, OFFENSIVE, {9}),  // 56
    Partial(7, 0x08, 20, 87),  // 57
    Leveled(7),  // 58
    Leveled(7),  // 59
    Leveled(7),  // 60
    Leveled(8),  // 61
    Leveled(8),  // 62
    Leveled(8),  // 63
    Leveled(8),  // 64
    Leveled(8),  // 65
}}, ARCANE_NAME_TEXT, ARCANE_DESCRIPTION_TEXT);

const std::array<sSpellRecord, DIVINE_SPELL_COUNT> DIVINE_SPELLS = WithOwnTexts<DIVINE_SPELL_COUNT>({{
    Leveled(0, HOLY_AND_DIVINE),  // 0
    Leveled(0, HOLY_AND_DIVINE),  // 1
    Leveled(0, HOLY_AND_DIVINE),  // 2
    Leveled(0, HOLY_AND_DIVINE),  // 3
    Leveled(0, HOLY_AND_DIVINE),  // 4
    Leveled(0, HOLY_AND_DIVINE),  // 5
    Leveled(0, HOLY_AND_DIVINE),  // 6
    Leveled(0, HOLY_AND_DIVINE),  // 7
    Leveled(0, HOLY_AND_DIVINE),  // 8
    Leveled(0, HOLY_AND_DIVINE),  // 9
    Spell(1, TOUCH, ONE_CREATURE, 26, 0, {4}, 16),  // 10
    Spell(1, TOUCH, ONE_CREATURE, 1, 0, {0, 0, 6}, HOLY_AND_DIVINE),  // 11
    Spell(1, SHORT_REACH, CREATURE_OR_POINT, 11, 0, {0, 5, 0}, HOLY_AND_DIVINE),  // 12
    Leveled(1, HOLY_AND_DIVINE),  // 13
    Leveled(1, HOLY_AND_DIVINE),  // 14
    Leveled(1, HOLY_AND_DIVINE),  // 15
    Leveled(1, HOLY_AND_DIVINE),  // 16
    Leveled(1, HOLY_AND_DIVINE),  // 17
    Leveled(1, HOLY_AND_DIVINE),  // 18
    Leveled(1, HOLY_AND_DIVINE),  // 19
    Spell(2, TOUCH, ONE_CREATURE, 27, OFFENSIVE, {5}, HOLY_AND_DIVINE),  // 20
    Leveled(2, HOLY_AND_DIVINE),  // 21
    TrapSpell(2, TARGETS_ACTOR, HOLY_AND_DIVINE),  // 22
    Leveled(2, HOLY_AND_DIVINE),  // 23
    Partial(2, 0x10, 0, 95, HOLY_AND_DIVINE),  // 24
    Leveled(2, HOLY_AND_DIVINE),  // 25
    Leveled(2, HOLY_AND_DIVINE),  // 26
    Leveled(2, HOLY_AND_DIVINE),  // 27
    Spell(3, TOUCH, ONE_CREATURE, 28, OFFENSIVE, {6}, HOLY_AND_DIVINE),  // 28
    Leveled(3, HOLY_AND_DIVINE),  // 29
    Leveled(3, HOLY_AND_DIVINE),  // 30
    Leveled(3, HOLY_AND_DIVINE),  // 31
    Leveled(3, HOLY_AND_DIVINE),  // 32
    Leveled(3, HOLY_AND_DIVINE),  // 33
    Spell(4, TOUCH, ONE_CREATURE, 29, OFFENSIVE, {7}, HOLY_AND_DIVINE),  // 34
    Leveled(4, HOLY_AND_DIVINE),  // 35
    Leveled(4, HOLY_AND_DIVINE),  // 36
    Leveled(4, HOLY_AND_DIVINE),  // 37
    Leveled(4, HOLY_AND_DIVINE),  // 38
    Leveled(5, DIVINE_ONLY),  // 39
    Leveled(5, DIVINE_ONLY),  // 40
    Leveled(5, DIVINE_ONLY),  // 41
    Leveled(5, DIVINE_ONLY),  // 42
    Spell(6, TOUCH, ONE_CREATURE, 25, OFFENSIVE, {8}, DIVINE_ONLY),  // 43
    Spell(6, TOUCH, ONE_CREATURE, 48, 0, {0, 0, 10}, DIVINE_ONLY),  // 44
    Partial(6, TOUCH, ONE_CREATURE, 57, DIVINE_ONLY),  // 45
    Leveled(6, DIVINE_ONLY),  // 46
    Leveled(7, DIVINE_ONLY),  // 47
    Leveled(7, DIVINE_ONLY),  // 48
    Leveled(7, DIVINE_ONLY),  // 49
    Leveled(8, DIVINE_ONLY),  // 50
    Partial(8, TOUCH, ONE_CREATURE, 58, DIVINE_ONLY),  // 51
    TrapSpell(9, TARGETS_POINT, DIVINE_ONLY),  // 52
    Leveled(9, DIVINE_ONLY),  // 53
    Leveled(10, DIVINE_ONLY),  // 54
}}, DIVINE_NAME_TEXT, DIVINE_DESCRIPTION_TEXT);

// Columns: descriptor low and high, duration dice (sides, count), duration,
// area, spread, save effect, save kind, area affects, category, amount dice
// (sides, count, bonus), dice flags, level cap, level divisor, game effect,
// target visual.
const sSpellEffect SPELL_EFFECTS[SPELL_EFFECT_COUNT] = {
    {0x8000, 0, 0, 0, 600, -1, -1, 0, 0, 2, 255, 0, 0, 0, 0x04, -1, -1, 5, -1},  // 0
    {0x8000, 0, 0, 0, 0, -1, -1, 2, 2, 2, 9, 8, 1, 1, 0x02, 5, -1, -1, -1},  // 1
    Placeholder(),  // 2
    {0x8000, 0, 0, 0, 0, -1, 0, 0, 0, 2, 7, 4, 1, 1, 0, -1, -1, -1, -1},  // 3
    {0x8400, 0, 0, 0, 0, 6, -1, 2, 1, 2, 7, 4, 1, 0, 0x01, 5, -1, -1, -1},  // 4
    {0x8000, 0, 0, 0, 10, -1, -1, 0, 0, 2, 12, 0, 0, 1, 0x06, 30, 6, 10, -1},  // 5
    Placeholder(),  // 6
    {0x8000, 0x80, 1, 1, 1, -1, -1, 0, 0, 2, 7, 4, 2, 0, 0x34, 18, 3, 24, -1},  // 7
    PlaceholderWithDice(4, 1, 1, SPELL_DURATION_PER_LEVEL),  // 8
    {0x8000, 0, 0, 0, 10, -1, -1, 0, 0, 2, 30, 0, 0, 5, 0x06, 18, -1, 25, -1},  // 9
    {0x80008000, 0, 0, 0, 11, -1, -1, 1, 0, 2, 34, 10, 1, 0, 0, -1, -1, 29, -1},  // 10
    {0x8000, 0, 0, 0, 10, 0, -1, 0, 0, 0, 255, 0, 0, 0, 0x04, -1, -1, 8, -1},  // 11
    {0x8000, 0, 0, 0, 10, 1, -1, 1, 2, 1, 255, 0, 0, 0, 0x04, -1, -1, 9, -1},  // 12
    Placeholder(),  // 13
    Placeholder(),  // 14
    Placeholder(),  // 15
    Placeholder(),  // 16
    Placeholder(),  // 17
    Placeholder(2, -1),  // 18
    Placeholder(),  // 19
    {0x8000, 0x10, 4, 1, 0, -1, -1, 1, 2, 2, 255, 0, 0, 0, 0x08, -1, -1, 16, -1},  // 20
    {0x8000, 0x400, 0, 0, 0, -1, -1, 3, 0, 2, 22, 6, 3, 0, 0, -1, -1, -1, -1},  // 21
    Placeholder(),  // 22
    Placeholder(),  // 23
    Placeholder(),  // 24
    {0x8000, 0, 0, 0, 0, -1, -1, 0, 0, 2, 8, 4, 1, 0, 0, -1, -1, -1, -1},  // 25
    {0x8000, 0, 0, 0, 0, -1, -1, 2, 2, 2, 7, 8, 1, 1, 0x02, 5, -1, -1, -1},  // 26
    {0x8000, 0, 0, 0, 0, -1, -1, 2, 2, 2, 7, 8, 2, 1, 0x02, 10, -1, -1, -1},  // 27
    {0x8000, 0, 0, 0, 0, -1, -1, 2, 2, 2, 7, 8, 3, 1, 0x02, 15, -1, -1, -1},  // 28
    {0x8000, 0, 0, 0, 0, -1, -1, 2, 2, 2, 7, 8, 4, 1, 0x02, 20, -1, -1, -1},  // 29
    Placeholder(),  // 30
    Placeholder(),  // 31
    Placeholder(),  // 32
    Placeholder(),  // 33
    Placeholder(),  // 34
    Placeholder(),  // 35
    Placeholder(),  // 36
    Placeholder(),  // 37
    Placeholder(),  // 38
    Placeholder(),  // 39
    Placeholder(),  // 40
    Placeholder(),  // 41
    {0x8000, 0, 0, 0, 600, -1, -1, 0, 0, 2, 255, 0, 0, 0, 0x04, -1, -1, 28, -1},  // 42
    Placeholder(),  // 43
    Placeholder(),  // 44
    {0x8000, 0, 0, 0, 600, -1, -1, 0, 0, 2, 7, 6, 1, 0, 0x01, 20, 2, 31, -1},  // 45
    {0x8000, 0, 0, 0, 0, -1, -1, 3, 0, 2, 22, 6, 5, 0, 0, -1, -1, -1, -1},  // 46
    Placeholder(),  // 47
    {0x8000, 0, 0, 0, 0, -1, -1, 0, 0, 2, 10, 0, 0, 0, 0, -1, -1, -1, -1},  // 48
    Placeholder(),  // 49
    Placeholder(3, -1),  // 50
    {0x8400, 0, 0, 0, 0, 4, -1, 2, 1, 2, 7, 6, 1, 0, 0x41, 20, -1, -1, -1},  // 51
    Placeholder(5, -1),  // 52
    {0x8000, 0x400, 0, 0, 0, 7, -1, 1, 0, 2, 22, 0, 0, 0, 0x80, 20, -1, -1, -1},  // 53
    {0x40008000, 0, 0, 0, 0, 8, -1, 2, 1, 2, 7, 6, 1, 0, 0x41, 15, -1, -1, -1},  // 54
    {0x8000, 0, 0, 0, 1, -1, 6, 1, 2, 2, 255, 0, 0, 0, 0x06, -1, -1, 26, 68},  // 55
    {0x8000, 0x1, 0, 0, 0, 10, -1, 2, 1, 2, 7, 6, 1, 0, 0x01, 10, -1, -1, 40},  // 56
    {0x8000, 0, 0, 0, 0, -1, -1, 0, 0, 2, 31, 0, 0, 0, 0, -1, -1, -1, -1},  // 57
    {0x8000, 0, 0, 0, 0, -1, -1, 0, 0, 2, 31, 0, 0, 0, 0, -1, -1, -1, -1},  // 58
    Placeholder(),  // 59
    Placeholder(),  // 60
    Placeholder(),  // 61
    Placeholder(),  // 62
    Placeholder(),  // 63
    Placeholder(),  // 64
    Placeholder(),  // 65
    Placeholder(-1, 1),  // 66
    Placeholder(-1, 2),  // 67
    Placeholder(),  // 68
    {0x8000, 0x20, 0, 0, 10, 11, -1, 1, 2, 2, 255, 0, 0, 0, 0x04, -1, -1, 40, 150},  // 69
    Placeholder(15, -1),  // 70
    Placeholder(),  // 71
    Placeholder(),  // 72
    Placeholder(-1, 3),  // 73
    Placeholder(-1, 3),  // 74
    Placeholder(),  // 75
    Placeholder(),  // 76
    Placeholder(),  // 77
    Placeholder(),  // 78
    {0x8000, 0, 0, 0, 0, -1, -1, 1, 2, 2, 35, 0, 0, 0, 0, -1, -1, -1, -1},  // 79
    Placeholder(),  // 80
    Placeholder(),  // 81
    Placeholder(),  // 82
    Placeholder(),  // 83
    Placeholder(),  // 84
    Placeholder(-1, 4),  // 85
    Placeholder(),  // 86
    Placeholder(-1, 5),  // 87
    Placeholder(),  // 88
    Placeholder(),  // 89
    Placeholder(),  // 90
    Placeholder(),  // 91
    Placeholder(-1, 4),  // 92
    Placeholder(),  // 93
    Placeholder(),  // 94
    Placeholder(),  // 95
    Placeholder(12, -1),  // 96
    {0x8000, 0, 0, 0, 0, 2, -1, 0, 0, 2, 41, 20, 1, 1, 0x02, 10, -1, -1, -1},  // 97
    Placeholder(),  // 98
    Placeholder(),  // 99
    Placeholder(),  // 100
    Placeholder(),  // 101
    Placeholder(),  // 102
    Placeholder(),  // 103
    Placeholder(),  // 104
    {0x8000, 0x400, 0, 0, 0, -1, -1, 3, 0, 2, 22, 0, 0, 0, 0, -1, -1, -1, -1},  // 105
    Placeholder(),  // 106
    {0x8000, 0, 0, 0, 0, -1, -1, 2, 1, 2, 7, 6, 1, 0, 0x01, 10, -1, -1, -1},  // 107
    Placeholder(),  // 108
    {0x8000, 0x1, 0, 0, 0, -1, 4, 2, 1, 2, 7, 6, 1, 0, 0x01, 20, -1, -1, 40},  // 109
    Placeholder(),  // 110
    {0x8400, 0, 0, 0, 0, 13, -1, 2, 1, 2, 7, 10, 16, 0, 0, -1, -1, -1, -1},  // 111
    Placeholder(),  // 112
    Placeholder(),  // 113
    Placeholder(),  // 114
    Placeholder(),  // 115
    Placeholder(),  // 116
    Placeholder(),  // 117
    Placeholder(),  // 118
    Placeholder(),  // 119
    Placeholder(),  // 120
    {0x8000, 0, 0, 0, 1, -1, -1, 1, 0, 2, 255, 0, 0, 0, 0, -1, -1, 22, -1},  // 121
    {0x8000, 0x400, 0, 0, 1, -1, -1, 1, 0, 2, 22, 0, 0, 0, 0, -1, -1, -1, -1},  // 122
    Placeholder(),  // 123
    Placeholder(),  // 124
    Placeholder(),  // 125
    Placeholder(),  // 126
    {0x80000000, 0, 0, 0, 7200, -1, -1, 1, 0, 2, 34, 0, 0, 1, 0, -1, -1, 81, -1},  // 127
};

// Columns: shape, sizes 1-3 in feet, includes caster, budget dice (sides,
// count), needs line of sight.
const sSpellArea SPELL_AREAS[SPELL_AREA_COUNT] = {
    {SPELL_AREA_SPHERE, 50.0f, -1.0f, -1.0f, 1, 0, 0, 1},       // 0
    {SPELL_AREA_SPHERE, 50.0f, -1.0f, -1.0f, 0, 0, 0, 1},       // 1
    {SPELL_AREA_SPHERE, 30.0f, -1.0f, -1.0f, 1, 0, 0, 1},       // 2
    {SPELL_AREA_SPHERE, 20.0f, -1.0f, -1.0f, 1, 0, 0, 1},       // 3
    {SPELL_AREA_CUBE, 10.0f, 10.0f, 10.0f, 1, 0, 0, 1},         // 4
    {SPELL_AREA_CAPSULE, 7.5f, 40.0f, -1.0f, 1, 0, 0, 1},       // 5
    {SPELL_AREA_HALF_SPHERE, 10.0f, -1.0f, -1.0f, 0, 0, 0, 1},  // 6
    {SPELL_AREA_SPHERE, 50.0f, -1.0f, -1.0f, 1, 4, 1, 1},       // 7
    {SPELL_AREA_PYRAMID, 1.0f, 1.0f, 5.0f, 0, 0, 0, 1},         // 8
    {SPELL_AREA_SPHERE, 60.0f, -1.0f, -1.0f, 0, 3, 1, 1},       // 9
    {SPELL_AREA_LINE, 5.0f, -1.0f, 100.0f, 0, 0, 0, 0},         // 10
    {SPELL_AREA_SPHERE, 15.0f, -1.0f, -1.0f, 1, 4, 2, 1},       // 11
    {SPELL_AREA_SPHERE, 15.0f, -1.0f, -1.0f, 0, 0, 0, 1},       // 12
    {SPELL_AREA_PYRAMID, 30.0f, 30.0f, 30.0f, 0, 0, 0, 1},      // 13
    {SPELL_AREA_PYRAMID, 30.0f, 10.0f, 20.0f, 0, 0, 0, 1},      // 14
    {SPELL_AREA_PYRAMID, 1.0f, 1.0f, 5.0f, 0, 0, 0, 1},         // 15
};

// Columns: count dice (sides, count), count bonus, max distance in feet,
// allow repeat, per level, level cap, level divisor.
const sSpellSpread SPELL_SPREADS[SPELL_SPREAD_COUNT] = {
    {0, 0, 1, 15.0f, 1, 1, 9, 2},   // 0
    {1, 1, 1, 30.0f, 0, 1, -1, 4},  // 1
    {0, 0, 2, 30.0f, 0, 0, -1, 0},  // 2
    {0, 0, 1, 15.0f, 0, 1, -1, 1},  // 3
    {0, 0, 1, 30.0f, 0, 1, -1, 1},  // 4
    {0, 0, 2, 30.0f, 0, 1, -1, 1},  // 5
    {0, 0, 3, 30.0f, 0, 0, -1, 1},  // 6
};
