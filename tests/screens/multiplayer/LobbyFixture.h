#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/multiplayer/CArbitrateInterface.h"
#include "tests/screens/MultiplayerTest.h"
#include "tests/screens/RosterFixture.h"
#include "tests/support/RecordingNetwork.h"
#include "world/CWorld.h"

class CPlayerCharacter;

namespace screentest {

// The lobby on either side of a session whose packets are recorded: a main
// world in the game state whose ready-made characters the host of the
// front end makes, the figure files of the character models, the front
// end's and the lobby's texts and pictures. This machine's address is
// 10.0.0.1 on the host and 10.0.0.<player id> on a joiner; the players the
// host admits have the addresses 10.0.0.<player id>.
class LobbyFixture : public MultiplayerTest {
protected:
    static constexpr const char* HOST_ADDRESS = "10.0.0.1";

    void SetUp() override;
    void TearDown() override;

    // A hosted session named "Deep Halls" whose player is "Ann", with the
    // lobby open.
    testsupport::RecordingNetwork& OpenAsHost();
    // A joined session of the player id whose player is "Bob", with the
    // lobby open.
    testsupport::RecordingNetwork& OpenAsJoiner(int32_t playerId = 2);
    // A player the host admitted.
    void AddPlayer(int32_t playerId, const std::string& name);
    void RemovePlayer(int32_t playerId);
    // A roster file of a fighter of the level, as the game writes it.
    void WriteRosterFile(const std::string& path, const std::string& name, int32_t level);
    // One of this machine's characters in the world (not ready-made).
    CPlayerCharacter* AddOwnCharacter(const std::string& name, int32_t level);
    // Lobby frames.
    void Frames(int count = 1);
    // The data of the session's packets of the kind sent so far, as texts.
    std::vector<std::string> Sent(int32_t kind);
    // The texts of the chat panel, joined.
    std::string ChatText();
    // How often the chat panel shows the line (the panel wraps lines at
    // their blanks, so blanks do not count).
    int32_t ChatCount(const std::string& line);
    CPlayerCharacter* Character(uint32_t id);
    testsupport::RecordingNetwork& Session();

    CWorld world_;
    ReadyMadeHost readyMade_;
    std::unique_ptr<CArbitrateInterface> lobby;
};

}  // namespace screentest
