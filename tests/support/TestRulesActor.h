#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Vector3.h"
#include "rules/CBrelActor.h"

class CWorld;

namespace testsupport {

// A rules actor whose rules values are plain fields a test sets: race,
// class levels, character level, initiative bonus, faction, skill values,
// ability scores (the modifiers follow them), feats, load and movement
// rate and size category.
class TestRulesActor : public CBrelActor {
public:
    TestRulesActor();

    int32_t GetRace() const override { return race; }
    bool HasClass(int32_t classId) const override;
    int32_t GetClassLevel(int32_t classId) const override;
    int32_t GetCharacterLevel() const override { return characterLevel; }
    int32_t GetInitiative() const override { return initiativeBonus; }
    int32_t GetFaction() const override { return faction; }
    int32_t GetSkillValue(int32_t skill) const override;
    int32_t GetAbilityScore(int32_t ability) const override;
    int32_t GetAbilityModifier(int32_t ability) const override;
    bool HasFeat(uint32_t bits) const override { return (feats & bits) != 0; }
    int32_t GetEncumbrance() const override { return load; }
    int32_t GetMovementRate() const override { return movementRate; }
    int32_t GetSizeCategory() const override { return sizeCategory; }
    int32_t GetAttackBonus(int32_t, bool, bool) const override { return attackBonus; }
    // The armour class; a touch attack meets at most the unarmoured 10.
    int32_t GetArmorClass(bool armour, bool shield, bool dexterity, bool a4, bool a5, bool touch, bool withoutBonuses,
                          bool base) const override;
    int32_t GetSavingThrow(int32_t, uint32_t, uint32_t) const override { return savingThrow; }
    // With takesFightDamage set, a fight's damage (fight command 17) is
    // taken as a player character takes it; everything else as the rules
    // actor handles it.
    void HandleMessage(const sGameMessage& message) override;

    int32_t race = 0;
    std::array<int32_t, 8> classLevels{};
    int32_t characterLevel = 1;
    int32_t initiativeBonus = 0;
    int32_t faction = -1;
    std::array<int32_t, 13> skillValues{};
    std::array<int32_t, 6> abilityScores{10, 10, 10, 10, 10, 10};
    uint32_t feats = 0;
    int32_t load = 0;
    // Feet a single move takes the actor.
    int32_t movementRate = 0;
    // 0 (the smallest) unless a test sets it.
    int32_t sizeCategory = 0;
    // 0 unless a test sets them, as the rules actor answers.
    int32_t armorClass = 0;
    int32_t attackBonus = 0;
    int32_t savingThrow = 0;
    bool takesFightDamage = false;
};

// Makes a test actor of the thing type at the point with the hit points,
// enters it in the world's registry and returns it (owned by the registry).
TestRulesActor* AddTestActor(CWorld& world, int32_t type, const Vector3& at, int32_t hitPoints = 10);

}  // namespace testsupport
