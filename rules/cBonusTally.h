#pragma once

#include <array>
#include <cstdint>

// What a typed bonus is asked for.
enum BonusKind : int32_t {
    // 0-5: the six ability scores.
    BONUS_STRENGTH = 0,
    BONUS_ARMOR_CLASS = 12,
    BONUS_LEVEL = 13,
    BONUS_FORTITUDE = 14,
    BONUS_REFLEX = 15,
    BONUS_WILL = 16,
    // Counts for each of the three saving throws.
    BONUS_ALL_SAVES = 17,
    BONUS_ATTACK = 18,
    BONUS_DAMAGE = 19,
    BONUS_SKILLS = 20,
    // Counts for both attack and damage.
    BONUS_ATTACK_AND_DAMAGE = 21,
    // 23-28: ability scores set to a value.
    BONUS_SET_STRENGTH = 23,
    BONUS_SPELL_RESISTANCE = 30,
    BONUS_INITIATIVE = 40,
    BONUS_CRITICAL_MULTIPLIER = 43,
};

// Bonus types 0-13. Type 0 is untyped and stacks; of every other type only
// the best bonus and the worst penalty count.
constexpr int32_t BONUS_TYPE_COUNT = 14;
constexpr int32_t BONUS_TYPE_UNTYPED = 0;
// The type of armour; an item of the armour kind adds its armour-class
// bonus of this type on top of the best other one.
constexpr int32_t BONUS_TYPE_ARMOR = 2;

// Sums the contributions to one bonus kind by the stacking rules: untyped
// bonuses and penalties add up; of a typed bonus the best counts, of a typed
// penalty from an effect the worst; item penalties always add up; and the
// last armour-kind item set aside adds its armour bonus on top. The total
// is a signed byte, as the rules store it.
class cBonusTally {
public:
    cBonusTally();

    // A game effect's contribution of a type.
    void AddEffect(int32_t type, int32_t value);
    // An item's contribution of a type. armourOnTop marks the armour-class
    // bonus of an armour-kind item, which is set aside (replacing any
    // earlier one) instead of competing with the other bonuses of its type.
    void AddItem(int32_t type, int32_t value, bool armourOnTop);
    int8_t Total() const;

private:
    std::array<int32_t, BONUS_TYPE_COUNT> positive_;
    std::array<int32_t, BONUS_TYPE_COUNT> negative_;
    bool hasSetAside_ = false;
    int32_t setAside_ = 0;
};
