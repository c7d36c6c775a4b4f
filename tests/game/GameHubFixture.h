#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "core/GameMessageAddress.h"
#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "net/session/cServerObject.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/GameTestFixture.h"
#include "tests/support/MessageTranscript.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

namespace testsupport {

// An initialised game object whose queue is a transcript: a test posts a
// message to the game's address, runs the hub once and compares what was
// posted with a table of lines.
// A host session without an engine.
class EnginelessServer final : public cServerObject {
public:
    EnginelessServer() : cServerObject(WITHOUT_ENGINE, GAME_PORT, true) {}
};

class CGameHubTest : public CGamePartyTest {
protected:
    void SetUp() override {
        CGamePartyTest::SetUp();
        transcript = std::make_unique<MessageTranscript>();
    }
    void TearDown() override {
        transcript.reset();
        CGamePartyTest::TearDown();
    }
    // Posts a message to the game's address and runs the hub once.
    void Send(int32_t code, const std::array<int32_t, 9>& params = {}, int32_t senderType = ADDRESS_GAME_MASTER,
              int32_t senderId = 0, bool network = false) {
        transcript->Post(senderType, senderId, ADDRESS_GAME, 0, code, params, 0, network);
        game.HandleMessage();
    }
    // The same as another machine's message: the owner word names the
    // player that sent it.
    void SendFromPlayer(int32_t player, int32_t code, const std::array<int32_t, 9>& params, int32_t senderType,
                        int32_t senderId) {
        transcript->Queue().PostMessage(senderType, senderId, ADDRESS_GAME, 0, code, params[0], params[1], params[2],
                                        params[3], params[4], params[5], 0, true, params[6], params[7], params[8], 0,
                                        player);
        game.HandleMessage();
    }
    // Makes this machine the server of a network game whose session is not
    // connected; StopNetwork undoes it.
    void BecomeServer() {
        system.serverFlag = 1;
        system.networkObject = std::make_unique<EnginelessServer>();
        GetGameState()->networkGame = 1;
    }
    CBrelActor* AddCharacter(int32_t hitPoints, float x = 0.0f) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        character->hitPoints = hitPoints;
        character->SetPosition(Vector3(x, 0.0f, 0.0f));
        CPlayerCharacter* added = character.get();
        EXPECT_TRUE(game.GetWorld()->GetActorList().Add(std::move(character)));
        return added;
    }
    // Two party members; the first leads.
    std::array<CBrelActor*, 2> MakeParty(int32_t secondHitPoints) {
        CBrelActor* first = AddCharacter(10);
        CBrelActor* second = AddCharacter(secondHitPoints, 30.0f);
        game.GetWorld()->GetGroup().SetLeader(static_cast<int32_t>(first->id));
        Party().AddPartyMember(static_cast<int32_t>(first->id));
        game.AddToParty(static_cast<int32_t>(second->id), false);
        return {first, second};
    }

    std::unique_ptr<MessageTranscript> transcript;
};

// A transcript line without delay.
inline TranscriptLine Line(int32_t code, int32_t senderType, int32_t senderId, int32_t recipientType,
                           int32_t recipientId, std::array<int32_t, 9> params, bool network) {
    TranscriptLine line;
    line.code = code;
    line.senderType = senderType;
    line.senderId = senderId;
    line.recipientType = recipientType;
    line.recipientId = recipientId;
    line.params = params;
    line.network = network;
    return line;
}

}  // namespace testsupport
