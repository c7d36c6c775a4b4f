#pragma once

#include <cstdint>

class CBrelActor;
struct sInventory;
struct sItemRecord;
struct sNaturalAttack;

// What one attack strikes with: reach, damage dice, threat range and
// multiplier, damage type and the bonuses of the weapon property that
// works against this opponent. Built for each attack from the attacker's
// natural attacks, its wielded weapon or its unarmed strike.
struct sAttackProfile {
    // Reach in feet (at least 9 for melee); a ranged profile's increment.
    uint16_t reach = 0;
    uint8_t dieSides = 0;
    uint8_t dieCount = 0;
    int8_t dieBonus = 0;
    // Lowest natural roll that threatens a critical hit.
    int32_t threatLow = 20;
    // Damage rolls of a confirmed critical.
    int32_t critMultiplier = 1;
    // 1 piercing, 2 slashing, 4 bludgeoning, 0 none given.
    uint8_t damageType = 0;
    int32_t propAttack = 0;
    int32_t propDamage = 0;
    // The weapon strikes every creature, the bodiless as well.
    bool touchesAll = false;
    // The wielded weapon's record; null for a natural attack or the unarmed
    // strike.
    const sItemRecord* weapon = nullptr;
};

// Least reach in feet of a melee attack.
constexpr uint16_t LEAST_MELEE_REACH = 9;
// The class that fights unarmed, and the class whose precision damage needs
// a foe that cannot defend itself.
constexpr int32_t CLASS_UNARMED = 7;
// Item id of the weapon that touches every creature.
constexpr uint16_t TOUCHING_WEAPON_ID = 23;
// The feat that widens a weapon's threat range.
constexpr uint32_t FEAT_WIDENED_THREAT = 0x2000;

// Item-kind bits for FindEquippedWeapon: bit n for item kind n.
constexpr uint32_t WEAPON_KINDS_MELEE = 1u << 1;
constexpr uint32_t WEAPON_KINDS_RANGED = (1u << 2) | (1u << 3);
constexpr uint32_t WEAPON_KINDS_ANY = WEAPON_KINDS_MELEE | (1u << 2);

// The first equipped inventory entry whose item kind is among the bits;
// null when none.
const sInventory* FindEquippedWeapon(const CBrelActor& actor, uint32_t kindBits);
// The item record of an entry, null when the entry has no item or its
// record is not in the item table.
const sItemRecord* GetEntryRecord(const sInventory& entry);

// The bonuses of the first of a record's properties (tried from the last
// slot to the first) that works against the opponent's creature types and
// gives an attack or damage bonus; false and 0, 0 when none does.
bool FindApplyingProperty(const sItemRecord& record, uint64_t opponentMask, int32_t& attack, int32_t& damage);

// A wielded weapon's dice, threat range (widened by the feat), multiplier,
// damage type, reach (at least 9), whether it touches all and the applying
// property.
void FillWeaponProfile(const CBrelActor& attacker, const sItemRecord& weapon, uint64_t opponentMask,
                       sAttackProfile& profile);

// Natural-attack entry n of a monster or creature (at most ten count),
// null for anyone else or (with a warning: indexes come with requests) an
// index outside its entries.
const sNaturalAttack* GetNaturalAttackEntry(const CBrelActor& actor, int32_t index);
// Kind of a natural-attack entry that strikes with the wielded weapon.
constexpr uint8_t NATURAL_ATTACK_WEAPON = 2;
// A natural attack's reach (at least 9) and dice.
void FillNaturalProfile(const sNaturalAttack& attack, sAttackProfile& profile);

// The unarmed strike of a class-7 fighter of the level and size category.
void FillUnarmedProfile(int32_t classLevel, int32_t sizeCategory, sAttackProfile& profile);

// The melee profile of an attack: a monster or creature uses its natural
// attack entry (out of turn: the last natural melee entry, else its weapon
// when an entry says so); anyone else, or an entry that says so, its first
// equipped melee weapon, else the unarmed strike of class 7. False when the
// attacker has no usable attack: no weapon and no unarmed training, or an
// entry index outside the attacks it has (at most ten count).
bool BuildMeleeProfile(const CBrelActor& attacker, bool outOfTurn, int32_t naturalAttackIndex, uint64_t opponentMask,
                       sAttackProfile& profile);
