/*
 * Answers rules questions about an actor from fields that a test sets, and places such actors in a
 * world. Class, skill and ability numbers out of range read as 0. Fight damage can be taken
 * straight from a message, while other messages go on to CBrelActor.
 */
#include "tests/support/TestRulesActor.h"

#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "gamemaster/CCombatSession.h"
#include "rules/RulesFormulas.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace testsupport {

TestRulesActor::TestRulesActor() = default;

bool TestRulesActor::HasClass(int32_t classId) const { return GetClassLevel(classId) > 0; }

int32_t TestRulesActor::GetClassLevel(int32_t classId) const {
    return classId >= 0 && classId < 8 ? classLevels[static_cast<size_t>(classId)] : 0;
}

int32_t TestRulesActor::GetArmorClass(bool, bool, bool, bool, bool, bool touch, bool, bool) const {
    constexpr int32_t UNARMOURED = 10;
    // A touch lowers the value to 10 but does not raise it: 17 becomes 10 and 8 stays 8. The other
    // flags change nothing.
    return touch && armorClass > UNARMOURED ? UNARMOURED : armorClass;
}

int32_t TestRulesActor::GetSkillValue(int32_t skill) const {
    return skill >= 0 && skill < 13 ? skillValues[static_cast<size_t>(skill)] : 0;
}

int32_t TestRulesActor::GetAbilityScore(int32_t ability) const {
    return ability >= 0 && ability < 6 ? abilityScores[static_cast<size_t>(ability)] : 0;
}

int32_t TestRulesActor::GetAbilityModifier(int32_t ability) const { return AbilityModifier(GetAbilityScore(ability)); }

void TestRulesActor::HandleMessage(const sGameMessage& message) {
    // Only damage with p7 at 0 is taken here, and only when the test has switched takesFightDamage
    // on; p5 decides whether the visual effect in p6 is attached first.
    if (takesFightDamage && message.code == GAMEMESSAGE_FIGHT_COMMAND && message.p1 == FIGHT_TAKE_DAMAGE &&
        message.p7 == 0) {
        if (message.p5 != 0) AttachVisualEffect(message.p6);
        TakeDamage(message.p2, message.p3, message.p4, static_cast<uint8_t>(message.p8));
        return;
    }
    CBrelActor::HandleMessage(message);
}

TestRulesActor* AddTestActor(CWorld& world, int32_t type, const Vector3& at, int32_t hitPoints) {
    auto actor = std::make_unique<TestRulesActor>();
    actor->thingType = type;
    actor->world = &world;
    actor->SetPosition(at);
    // The maximum is kept at 1 or more while hitPoints is stored as given, so -3 makes an actor
    // with -3 of 1.
    actor->maxHitPoints = hitPoints > 0 ? hitPoints : 1;
    actor->hitPoints = hitPoints;
    // Taken before ownership moves to the list; the pointer is good only as long as the actor
    // lives there.
    TestRulesActor* added = actor.get();
    if (!world.GetActorList().Add(std::move(actor))) return nullptr;
    return added;
}

}  // namespace testsupport
