#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/cMessageForwarder.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/cCombatantHolding.h"
#include "platform/time/TestClock.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TestRulesActor.h"
#include "world/CWorld.h"

namespace gmtest {

// The host's forwarding, which keeps the owner word a post gives.
class HostForwarder : public cMessageForwarder {
public:
    bool IsServer() const override { return true; }
    int32_t GetLocalPlayerId() const override { return 0; }
    void ForwardMessage(const sGameMessage&) override {}
};

// A game master of a started level in play mode over a world of test
// actors, with its own message queue, recording services, a settable clock,
// the combatant holding list and the log captured.
class GameMasterFixture : public testing::Test {
protected:
    GameMasterFixture();
    ~GameMasterFixture() override;

    // A player character at the point, in the party unless told otherwise.
    testsupport::TestRulesActor* AddCharacter(const Vector3& at, int32_t hitPoints = 10, bool inParty = true);
    testsupport::TestRulesActor* AddMonster(const Vector3& at, int32_t hitPoints = 10, int32_t faction = 1);
    static int32_t Id(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }
    // Every due message for the address, taken out of the queue.
    std::vector<sGameMessage> Take(int32_t type, int32_t id) { return queue_.Drain(type, id); }
    // Moves the clock on by the milliseconds.
    void Advance(uint32_t milliseconds);
    // Posts a message to the game master and handles it.
    void Send(int32_t senderType, int32_t senderId, int32_t code, std::initializer_list<int32_t> words);

    platform::ScopedTestClock clock_{100000};
    testsupport::GameStateScope game_;
    testsupport::MessageQueueScope queue_;
    testsupport::RecordingServices services_;
    testsupport::LogCapture log_;
    cCombatantHolding holding_;
    CWorld world_;
    CGameMaster master_;
};

}  // namespace gmtest
