#pragma once

#include <cstdint>
#include <span>

// The spell tables: every spell and special power is a row of the powers,
// arcane or divine table that names a row of the spell-effect table, which
// says what the spell does. Two small tables describe area shapes and
// multi-target spreads. Sizes are in feet; world units are feet x 12.
// A spell is the pair (caster kind, spell number).

// Caster kinds that select a spell table; any other value selects powers.
constexpr int32_t CASTER_KIND_ARCANE = 3;
constexpr int32_t CASTER_KIND_DIVINE = 4;
constexpr int32_t CASTER_KIND_POWER = 8;

constexpr int32_t SPELL_AREA_COUNT = 16;
constexpr int32_t SPELL_SPREAD_COUNT = 7;
constexpr int32_t SPELL_EFFECT_COUNT = 128;
constexpr int32_t POWER_SPELL_COUNT = 17;
constexpr int32_t ARCANE_SPELL_COUNT = 66;
constexpr int32_t DIVINE_SPELL_COUNT = 55;

// A visual-effect field of a spell record that shows nothing.
constexpr uint16_t NO_SPELL_VISUAL = 0xFFFF;
// World units per foot.
constexpr float UNITS_PER_FOOT = 12.0f;

struct sSpellRecord {
    uint32_t nameTextId;
    uint32_t descriptionTextId;
    // Spell level; also the level term of the saving-throw difficulty.
    uint8_t level;
    // Above 0 a cast in combat uses up an action of the caster's turn.
    uint8_t castingTime;
    // Range class (SpellRangeFeet).
    uint8_t rangeBits;
    // Kind of target: 4 and 20 a single creature, bit 8 an area.
    uint8_t targetFlags;
    // The caster's casting animation.
    uint32_t castAnimation;
    // Row of the missile table launched at the target; -1 none.
    int32_t missileRow;
    // Row of the spell-effect table.
    uint16_t effectIndex;
    // Visual effects while casting, in flight and at the target;
    // NO_SPELL_VISUAL none.
    uint16_t castVisual;
    uint16_t travelVisual;
    uint16_t impactVisual;
    // 1: an offensive spell (spell resistance and saves apply).
    uint8_t hostile;
    // Weights the automatic turn planners read by mode (attack, help, heal).
    uint8_t planWeights[4];
    // Divine table only: bit n set lets class n cast the spell.
    uint8_t classMask;
};

// Bits of sSpellEffect::diceFlags.
enum SpellDiceFlag : uint8_t {
    // The amount rolls one die per scaled level instead of diceCount.
    SPELL_DICE_PER_LEVEL = 0x01,
    // The amount adds bonus x scaled level.
    SPELL_BONUS_PER_LEVEL = 0x02,
    // The started effect lasts duration x caster level.
    SPELL_DURATION_PER_LEVEL = 0x04,
    // The close range grows by 5 feet per two levels instead of per level.
    SPELL_HALF_LEVEL_RANGE = 0x08,
    SPELL_DURATION_LEVEL_DIVIDED = 0x10,
    SPELL_DURATION_LEVEL_CAPPED = 0x20,
    // Area sizes grow with min(caster level, levelCap).
    SPELL_AREA_PER_LEVEL = 0x40,
    // The hit-dice budget's dice count grows with min(caster level, levelCap).
    SPELL_BUDGET_PER_LEVEL = 0x80,
};

// Category of a spell effect's amount that means there is none.
constexpr uint8_t SPELL_CATEGORY_NO_AMOUNT = 255;

struct sSpellEffect {
    // The 64-bit descriptor mask (low word first) that immunities test.
    uint32_t descriptorLow;
    uint32_t descriptorHigh;
    // Extra duration rolled at cast time: count dice of this many sides.
    uint16_t durationDieSides;
    uint16_t durationDiceCount;
    // Base duration of the started game effect in rounds.
    uint32_t duration;
    // Row of the area-shape table, -1 no area.
    int32_t areaIndex;
    // Row of the spread table, -1 one target.
    int32_t spreadIndex;
    // 0 no save; 1 a save negates; 2 a save halves; 3 rolled, read by the
    // target.
    uint8_t saveEffect;
    uint8_t saveKind;
    // Area spells: 0 the caster's friends, 1 its enemies, 2 everyone.
    uint8_t areaAffects;
    // What the amount means; SPELL_CATEGORY_NO_AMOUNT none.
    uint8_t category;
    // The amount dice and bonus.
    uint8_t dieSides;
    uint8_t diceCount;
    uint8_t bonus;
    uint8_t diceFlags;
    // Scaling level: the caster level at most levelCap (-1 no cap), divided
    // by levelDivisor (-1 no division).
    int32_t levelCap;
    int32_t levelDivisor;
    // Game effect started on the target, -1 none.
    int16_t gameEffectType;
    // Visual effect played on the affected creature, -1 none.
    int32_t targetVisual;
};

// Shapes of an area.
enum SpellAreaShape : uint32_t {
    SPELL_AREA_SPHERE = 0,
    SPELL_AREA_HALF_SPHERE = 1,
    SPELL_AREA_CAPSULE = 2,
    SPELL_AREA_CUBE = 3,
    SPELL_AREA_PYRAMID = 4,
    SPELL_AREA_LINE = 5,
};

struct sSpellArea {
    uint32_t shape;
    // Sizes in feet; -1 where the shape does not use them.
    float size1;
    float size2;
    float size3;
    // 0: the caster is never inside its own area.
    uint8_t includesCaster;
    // Hit-dice budget dice.
    uint8_t budgetDieSides;
    uint8_t budgetDiceCount;
    uint8_t needsLineOfSight;
};

struct sSpellSpread {
    // Target count: a roll of countDiceCount dice of countDieSides sides,
    // plus countBonus once, or per caster level when perLevel is set.
    uint8_t countDieSides;
    uint8_t countDiceCount;
    uint8_t countBonus;
    // Feet every chosen target must be within of every other.
    float maxDistance;
    // 1: the same creature may be chosen more than once.
    uint8_t allowRepeat;
    uint8_t perLevel;
    int32_t levelCap;
    int32_t levelDivisor;
};

// Rows by index; null outside the table.
const sSpellRecord* GetSpellRecord(int32_t casterKind, int32_t spellNumber);
const sSpellEffect* GetSpellEffect(int32_t effectIndex);
const sSpellArea* GetSpellArea(int32_t areaIndex);
const sSpellSpread* GetSpellSpread(int32_t spreadIndex);
// Rows of the table a caster kind selects.
int32_t GetSpellCount(int32_t casterKind);
// Stand-in rows served in place of the built-in rows of the spell table of a
// caster kind, or of the spell-effect table, until an empty span is
// installed; the rows must outlive their installation. For fixtures that
// need rows the built-in tables do not hold yet.
void InstallSpellRows(int32_t casterKind, std::span<const sSpellRecord> rows);
void InstallSpellEffectRows(std::span<const sSpellEffect> rows);
// The spell table of a cast action: 4 arcane, 5 divine, any other the
// powers.
int8_t CasterKindOfAction(int32_t action);

// The level a scaling rule uses: the caster level lowered to the cap unless
// that is -1, then divided by the divisor (toward zero) unless that is -1.
// A divisor of 0 divides nothing.
int32_t ScaleSpellLevel(int32_t casterLevel, int32_t levelCap, int32_t levelDivisor);

// The reach in feet of a range class at a caster level; the first set bit
// in the order 0x40, 0x01, 0x80, 0x04, 0x08, 0x10, 0x20, 0x02 decides, none
// gives 0. halfLevelRange halves the level of the 0x08 class.
float SpellRangeFeet(uint8_t rangeBits, bool halfLevelRange, int32_t casterLevel);
// The reach in feet of a spell at a caster level; 0 for an unknown spell.
float GetSpellRangeFeet(int32_t casterKind, int32_t spellNumber, int32_t casterLevel);

// The amount a spell effect rolls at a caster level (damage, healing or
// another number): diceCount dice, or with SPELL_DICE_PER_LEVEL a second
// roll of one die per scaled level that replaces the first; plus bonus x
// scaled level with SPELL_BONUS_PER_LEVEL, or plus bonus once when no flag
// is set. Every die comes from RollDice, in that order.
int32_t RollSpellAmount(const sSpellEffect& effect, int32_t casterLevel);
// The extra duration rolled at cast time for an effect row; effect 64 adds 4.
int32_t RollSpellDuration(int32_t effectIndex);
