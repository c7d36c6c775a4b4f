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

    void Tick() override;
    void Shutdown() override;
    void ForwardMessage(const sGameMessage& message) override;
    bool IsServer() const override { return false; }
};
