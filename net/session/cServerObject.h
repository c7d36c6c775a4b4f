#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/session/cKickList.h"
#include "net/session/cNetworkObject.h"

// The host side of a session.
class cServerObject : public cNetworkObject {
public:
    static constexpr int32_t GAME_PORT = 3000;
    static constexpr size_t MAX_EXPERIENCE_SIZE = 32;

    // Reads the ban list from the kick file. The in-process engine server is
    // not started here: the object reports NETSTATE_SERVER_FAILED.
    cServerObject(int32_t port, bool flag);
    ~cServerObject() override;

    int32_t Tick() override;
    // Returns the session to its lobby state after a level load, and ends
    // the session after a defeat.
    void ReturnToLobby() {}
    void EndSession() {}
    // Writes the ban list back to the kick file.
    void Shutdown() override;
    int32_t HandleLocalMessage(const sGameMessage& message) override;
    // Sends the message to every joiner but the one it came from when
    // ShouldForward agrees.
    void ForwardMessage(const sGameMessage& message) override;
    bool ShouldForward(const sGameMessage& message) const override;
    void HandlePackets() override;
    bool IsServer() const override { return true; }

    int32_t GetPort() const { return port_; }

    bool ReadKickFile() {
        kickList_.ReadFile();
        return true;
    }
    bool WriteKickFile() const { return kickList_.WriteFile(); }
    bool AddToBanList(std::string_view ip) { return kickList_.AddToBanList(ip); }
    bool AddToKickList(std::string_view ip) { return kickList_.AddToKickList(ip); }
    bool IsKicked(std::string_view ip) const { return kickList_.IsKicked(ip); }
    const cKickList& GetKickList() const { return kickList_; }
    // An experience report (kind 33): "%d %d", actor id and experience
    // points (0 or more), nothing else. The actor's experience becomes the
    // value only when the sender commands the actor, held at most one level
    // beyond the actor's level and at the last threshold (496000). False,
    // one log line, for a malformed or refused report, which changes
    // nothing.
    bool HandleExperience(int32_t senderPlayer, std::span<const uint8_t> data);
    // Shows the kick line and tells the player it was kicked (kind 10).
    bool KickPlayer(const sNetPlayer& player);

protected:
    int32_t SenderOfDataObject(uint32_t source) const override;

private:
    int32_t port_;
    cKickList kickList_;
};
