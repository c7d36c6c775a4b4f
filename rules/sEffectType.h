#pragma once

#include <cstdint>

// One row of the effect-type table: what a game effect of that type is
// called, how it is grouped, how long and how often it acts, which typed
// bonuses it grants and against whom, what it shows, what it spreads over
// an area, which other effects it excludes and which spell effects end it.
struct sEffectType {
    static constexpr int ENTRIES = 3;

    // String-table number of the effect's name; -1 unnamed (not listed).
    int32_t name;
    // Behaviour group (EffectCategory).
    uint8_t category;
    // Rounds added to the duration the creator gives.
    int16_t baseRounds;
    // Seconds between periodic actions; -1 none.
    int32_t period;
    // 0 or all ones: the bonuses apply against anyone. Otherwise the low 32
    // bits are a creature-type bit number that the holder's current opponent
    // must have.
    uint64_t opponentRestriction;
    // Spell effects whose arrival can end the effect; -1 none.
    int32_t endingSpellEffects[ENTRIES];
    // Effect types this one excludes; -1 none.
    int32_t excludedTypes[ENTRIES];
    // The three bonus entries: kind (-1 none; entry 0 with kind -1 takes
    // kind and value from the effect's parameter), value and bonus type.
    int8_t bonusKind[ENTRIES];
    int8_t bonusValue[ENTRIES];
    uint8_t bonusType[ENTRIES];
    // Visual effect started with the effect; -1 none. It also picks the
    // effect's two sounds.
    int32_t visual;
    // Spell effect an area effect applies to the actors it reaches; -1: the
    // area gives them effect type + 1 instead.
    int32_t areaSpellEffect;
    // 1: an effect begun during combat ends at the first tick after combat.
    uint8_t combatEnd;
};

// Categories the rules test by number.
enum EffectCategory : uint8_t {
    EFFECT_CATEGORY_DYING = 0,
    EFFECT_CATEGORY_PERIODIC = 1,
    // Categories 2 to 4 leave the holder helpless.
    EFFECT_CATEGORY_DISABLED_FIRST = 2,
    EFFECT_CATEGORY_DISABLED_LAST = 4,
    EFFECT_CATEGORY_INVISIBLE = 11,
    EFFECT_CATEGORY_BLINDED = 12,
    EFFECT_CATEGORY_PERIODIC_DAMAGE = 15,
    EFFECT_CATEGORY_CONCEALED = 22,
    EFFECT_CATEGORY_AREA = 25,
    // The holder changed sides.
    EFFECT_CATEGORY_CHANGED_SIDES = 26,
    EFFECT_CATEGORY_NONE = 255,
};

constexpr int32_t EFFECT_TYPE_COUNT = 84;
// The effect type that an arriving 47 treats as listed wherever 45 is.
constexpr int32_t EFFECT_TYPE_LESSER_WARD = 45;
constexpr int32_t EFFECT_TYPE_GREATER_WARD = 47;

// The row of an effect type, null outside 0-83.
const sEffectType* GetEffectType(int32_t type);

// Whether a new effect of newType is refused while the holder has an active
// effect of activeType: the new type's row lists the active type.
bool EffectTypeRefuses(int32_t newType, int32_t activeType);
// Whether an active effect of activeType ends when a new effect of newType
// arrives: the active row lists the new type, or lists 45 while the new type
// is 47.
bool EffectTypeEndedBy(int32_t activeType, int32_t newType);
// Whether an arriving spell effect can end an active effect of the type.
bool EffectTypeEndedBySpellEffect(int32_t activeType, int32_t spellEffect);
