#pragma once

#include <cstdint>

#include "net/session/cNetworkObject.h"

// The host side of a session. Without the network engine the in-process
// server cannot start, so a new server object reports the failed state.
class cServerObject : public cNetworkObject {
public:
    static constexpr int32_t GAME_PORT = 3000;

    cServerObject(int32_t port, bool flag);
    ~cServerObject() override;

    void Tick() override;
    // Returns the session to its lobby state after a level load, and ends
    // the session after a defeat. The session layer exchanges nothing yet,
    // so there is no lobby state to return to and nothing to end.
    void ReturnToLobby() {}
    void EndSession() {}
    void Shutdown() override;
    void ForwardMessage(const sGameMessage& message) override;
    bool IsServer() const override { return true; }

    int32_t GetPort() const { return port_; }

private:
    int32_t port_;
};
