#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Vector3.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageTranscript.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"

namespace rulestest {

// A rules actor whose rules values a test sets: its level, class levels,
// base ability scores (the score is the base less drain and damage) and
// creature-type mask.
class TestActor : public CBrelActor {
public:
    explicit TestActor(int32_t type);

    int32_t GetCharacterLevel() const override { return level; }
    bool HasClass(int32_t classId) const override;
    int32_t GetClassLevel(int32_t classId) const override;
    int32_t GetAbilityScore(int32_t ability) const override;
    int32_t GetAbilityModifier(int32_t ability) const override;
    uint64_t GetTypeMask() const override { return typeMask; }
    int32_t GetMovementRate() const override { return movementRate; }

    int32_t level = 1;
    std::array<int32_t, 8> classLevels{};
    std::array<int32_t, 6> baseScores{10, 10, 10, 10, 10, 10};
    uint64_t typeMask = 0;
    int32_t movementRate = 0;
};

// The game around rules actors: a game state with its main world and game
// master, a message transcript, the debug log captured and the game in
// play outside combat.
class RulesWorld {
public:
    RulesWorld();
    ~RulesWorld();
    RulesWorld(const RulesWorld&) = delete;
    RulesWorld& operator=(const RulesWorld&) = delete;

    // A new actor of the thing type in the world's registry at the point,
    // with hit points of a maximum, locally driven and active.
    TestActor& Add(int32_t type, const Vector3& at = Vector3(), int32_t hitPoints = 10);
    cActorList& Things() { return world.GetActorList(); }

    testsupport::GameStateScope game;
    testsupport::MessageTranscript transcript;
    testsupport::LogCapture log;
    CWorld world;
    CGameMaster master;
};

}  // namespace rulestest
