// The end of a character's turn in a network game's fight on a joining
// machine, through the game object's own frames on a fixture level: the
// player's key that ends the turn of the character played here tells the
// host's game master, which moves the fight on; the key does nothing for a
// character played on another machine.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cKeyMap.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CCombatSession.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/SessionLevelFixture.h"

namespace {

// The turn-start word of an actor status.
constexpr int32_t TURN_STARTS = 1;

bool Sent(const std::vector<sGameMessage>& messages, int32_t code, int32_t senderId, int32_t recipientType) {
    for (const sGameMessage& message : messages) {
        if (message.code == code && message.senderType == ADDRESS_THING && message.senderId == senderId &&
            message.recipientType == recipientType) {
            return true;
        }
    }
    return false;
}

class JoinedTurnEndTest : public testsupport::JoinedLevelFixture {
protected:
    void SetUp() override {
        JoinedLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        StartSessionFromHost();
        if (HasFatalFailure()) return;
        // The first member is played here, the others on the host.
        for (size_t place = 0; place < members.size(); ++place) {
            Character(place).playerControlled = 1;
            Character(place).localControl = place == 0 ? 1 : 0;
        }
        // The host's fight begins.
        sGameMessage fight;
        fight.Set(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_FIGHT_COMMAND, FIGHT_COMBAT_STARTS, 0, 0, 0, 0,
                  0, 0, 0, 0, 0);
        FromHost(fight);
        ASSERT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    }
    void FromHost(const sGameMessage& message) {
        joiner->ReceiveUpdate(testsupport::HOST_DATA_OBJECT,
                              EncodeGameMessage(message, cNetworkSession::HOST_MESSAGE_OWNER));
        for (int frame = 0; frame < 3; ++frame) Step();
    }
    // The host's fight gives the member of the place its turn.
    void TurnOf(size_t place) {
        sGameMessage turn;
        turn.Set(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(Character(place).id),
                 GAMEMESSAGE_ACTOR_STATUS, TURN_STARTS, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        FromHost(turn);
    }
    // The player presses the key that ends the turn (Space), as the input
    // manager passes it on in play.
    void PressEndOfTurn() {
        queue.PostMessage(ADDRESS_INPUT_MANAGER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_KEY_COMMAND,
                          KEYCOMMAND_DIALOG_CONTINUE, 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < 3; ++frame) Step();
    }
};

TEST_F(JoinedTurnEndTest, TheKeyThatEndsTheTurnTellsTheHostOnlyForTheCharacterPlayedHere) {
    struct Case {
        size_t place;
        bool told;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.place);
        TurnOf(c.place);
        ASSERT_EQ(Things().GetSelectedId(), static_cast<int32_t>(Character(c.place).id)) << "the turn's member is chosen";
        joiner->handed.clear();
        PressEndOfTurn();
        EXPECT_EQ(Sent(joiner->GameMessages(), GAMEMESSAGE_ACTOR_STATUS, static_cast<int32_t>(Character(c.place).id),
                       ADDRESS_GAME_MASTER),
                  c.told);
        EXPECT_EQ(Character(c.place).turnActive, c.told ? 0 : 1);
    }
}

}  // namespace
