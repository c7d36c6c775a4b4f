#pragma once

#include <cstdint>

#include "net/session/cNetworkObject.h"

// The joining side of a session.
class cClientObject : public cNetworkObject {
public:
    cClientObject();
    ~cClientObject() override;

    // True when connected to the host at the port; false here: joining a
    // host is not built yet.
    virtual bool Connect(const char* host, int32_t port, bool flag);

    int32_t Tick() override;
    // A marker the server fired (GAMEMESSAGE_NET_MARKER) is applied to the
    // current world's markers; one that did not come from the server, or
    // that the markers refuse, is logged and dropped. Other codes are
    // ignored. Returns 0.
    int32_t HandleLocalMessage(const sGameMessage& message) override;
    void Shutdown() override;
    // Sends the message to the host when ShouldForward agrees.
    void ForwardMessage(const sGameMessage& message) override;
    bool ShouldForward(const sGameMessage& message) const override;
    void HandlePackets() override;
    bool IsServer() const override { return false; }
};
