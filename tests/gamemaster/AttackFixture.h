#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/cMessageObserver.h"
#include "core/sGameMessage.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/TestRulesActor.h"

namespace gmtest {

// A fighter whose attack bonus (lowered by 5 for each later attack), armour
// class, size, creature types, attacks per round, movement rate and saving
// throws a test sets besides the test actor's values.
class Fighter : public testsupport::TestRulesActor {
public:
    int32_t GetAttackBonus(int32_t index, bool melee, bool withBonus) const override;
    int32_t GetArmorClass(bool armour, bool shield, bool dexterity, bool a4, bool a5, bool touch, bool withoutBonuses,
                          bool base) const override;
    int32_t GetSizeCategory() const override { return size; }
    uint64_t GetTypeMask() const override { return typeMask; }
    int32_t GetNaturalAttackCount() const override { return attacksPerRound; }
    int32_t GetMovementRate() const override { return movementRate; }
    int32_t GetSavingThrow(int32_t, uint32_t, uint32_t) const override { return savingThrow; }

    int32_t attackBonus = 0;
    // Armour class with Dexterity, and what losing it takes off.
    int32_t armourClass = 10;
    int32_t dexterityArmour = 0;
    int32_t size = 4;
    uint64_t typeMask = 0;
    int32_t attacksPerRound = 1;
    int32_t movementRate = 30;
    // Every saving throw.
    int32_t savingThrow = 0;
    // The armour class asked last: whether Dexterity counted, touch.
    mutable bool lastDexterity = true;
    mutable bool lastTouch = false;
};

// A fight between test fighters on the game master's session: the fixture
// records every message posted while it lives.
class AttackFixture : public GameMasterFixture, public cMessageObserver {
protected:
    AttackFixture();
    ~AttackFixture() override;

    void OnMessagePosted(const sGameMessage& message, bool network) override;

    // A fighter of the thing type at the point, in the world's registry.
    Fighter* AddFighter(int32_t type, const Vector3& at, int32_t hitPoints = 20);
    // Starts a fight: the fighters in this initiative order, the first side
    // enemies of the second; the first of the order has its turn, round 1
    // (nobody flat-footed), a budget of two actions.
    void StartFight(std::initializer_list<Fighter*> order, std::initializer_list<Fighter*> sideA,
                    std::initializer_list<Fighter*> sideB);
    // A game effect of the type in the actor's first free slot.
    static void GiveEffect(CBrelActor& actor, int32_t type);
    // The first effect type of the category in the table.
    static int32_t EffectTypeOfCategory(int32_t category);

    CCombatSession& Combat() { return master_.combat; }
    // The numbered texts posted to the game object, in order.
    std::vector<int32_t> Texts() const;
    // The messages of the code (and sub-code p1 unless -1) to the thing.
    std::vector<sGameMessage> To(int32_t thingId, int32_t code, int32_t subCode = -1) const;
    // The first text message of the number, null when none.
    const sGameMessage* Text(int32_t number) const;

    std::vector<sGameMessage> posted_;
};

}  // namespace gmtest
