// An encounter the host's game master announces (code 45 to the game
// object) is built by a joining machine's own game master, through the game
// object's frames on a fixture level; the host and a single-player game
// drop the announcement.
#include <gtest/gtest.h>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cNetworkSession.h"
#include "tests/game/PlayLevelFixture.h"

namespace {

// The fixture level's encounter of two creatures, spawned without a roll.
constexpr int32_t ENCOUNTER = 0;
constexpr int32_t SPAWN = 1;
constexpr int32_t INSTANCE = 1;

class ClientEncounterTest : public testsupport::PlayLevelFixture {
protected:
    // The host's announcement as it arrives at this machine's game object.
    void Announce() {
        queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, ENCOUNTER, SPAWN, 0, 0,
                          INSTANCE, -1, 0, true, 0, 0, 0, 0, cNetworkSession::HOST_MESSAGE_OWNER);
        Frame();
        Frame();
    }
};

TEST_F(ClientEncounterTest, OnlyAJoiningMachineBuildsTheAnnouncedEncounter) {
    struct Case {
        const char* what;
        uint8_t network;
        uint8_t server;
        uint8_t client;
        size_t monsters;
    };
    // The client comes last: its encounter stays.
    const Case cases[] = {
        {"a single-player game", 0, 0, 0, 0},
        {"the host", 1, 1, 0, 0},
        {"a joining machine", 1, 0, 1, 2},
    };
    for (const Case& c : cases) {
        GetGameState()->networkGame = c.network;
        system.serverFlag = c.server;
        system.clientFlag = c.client;
        Announce();
        EXPECT_EQ(OfType(THING_TYPE_MONSTER).size(), c.monsters) << c.what;
    }
    system.clientFlag = 0;
    GetGameState()->networkGame = 0;
}

}  // namespace
