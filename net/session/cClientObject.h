#pragma once

#include <cstdint>

#include "net/session/cNetworkObject.h"

// The client side of a session. Without the network engine no connection
// can be made: Connect always fails.
class cClientObject : public cNetworkObject {
public:
    cClientObject();
    ~cClientObject() override;

    // True when connected to the host at the port; false here.
    virtual bool Connect(const char* host, int32_t port, bool flag);

    // Hands every message of the network object's address (22, 0) to
    // HandleLocalMessage.
    void Tick() override;
    // A marker the server fired (GAMEMESSAGE_NET_MARKER) is applied to the
    // current world's markers; one that did not come from the server, or
    // that the markers refuse, is logged and dropped. Other codes are
    // ignored. Returns 0.
    int32_t HandleLocalMessage(const sGameMessage& message);
    void Shutdown() override;
    void ForwardMessage(const sGameMessage& message) override;
    bool IsServer() const override { return false; }
};
