/*
 * Supplies the actor and the world that rules tests run in.
 */
#include "tests/rules/RulesTestWorld.h"

#include "rules/RulesFormulas.h"
#include "things/cActorList.h"

namespace rulestest {

TestActor::TestActor(int32_t type) { thingType = type; }

bool TestActor::HasClass(int32_t classId) const { return GetClassLevel(classId) > 0; }

int32_t TestActor::GetClassLevel(int32_t classId) const {
    // A class outside the array counts as level 0, so HasClass is false for it.
    return classId >= 0 && classId < static_cast<int32_t>(classLevels.size()) ? classLevels[classId] : 0;
}

int32_t TestActor::GetAbilityScore(int32_t ability) const {
    if (ability < 0 || ability >= ABILITIES) return 0;
    // The result has no lower limit. Base 10 with drain 2 and damage 3 gives 5, modifier -3.
    return baseScores[ability] - abilityDrain[ability] - abilityDamage[ability];
}

int32_t TestActor::GetAbilityModifier(int32_t ability) const { return AbilityModifier(GetAbilityScore(ability)); }

RulesWorld::RulesWorld() {
    game.state.world = &world;
    game.state.gameMaster = &master;
    game.state.gameMode = GAME_MODE_PLAY;
    game.state.combatState = COMBAT_STATE_NONE;
}

RulesWorld::~RulesWorld() {
    // The actors go first, while the game state still points at the world and master. Both
    // pointers are then cleared, because game is declared first and so outlives the two objects.
    world.GetActorList().Clear();
    game.state.world = nullptr;
    game.state.gameMaster = nullptr;
}

TestActor& RulesWorld::Add(int32_t type, const Vector3& at, int32_t hitPoints) {
    auto actor = std::make_unique<TestActor>(type);
    // Taken before the move into the registry, which owns the actor from then on.
    TestActor& added = *actor;
    actor->world = &world;
    actor->SetPosition(at);
    actor->SetMaxHitPoints(hitPoints);
    actor->SetHitPoints(hitPoints);
    actor->activeFlag = 1;
    world.GetActorList().Add(std::move(actor));
    return added;
}

}  // namespace rulestest
