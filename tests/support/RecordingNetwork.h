/*
 * Gives tests a network object whose session work does nothing: ticks, shutdown, packet handling
 * and forwarding are empty, while Send keeps a copy of what it is given. The server role is chosen
 * at construction and reported by IsServer.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/session/cNetworkObject.h"

namespace testsupport {

// A network object of a session that is never connected, recording every
// game packet handed to Send.
class RecordingNetwork final : public cNetworkObject {
public:
    struct Packet {
        int32_t kind;
        int32_t excludedPlayer;
        int32_t targetPlayer;
        // Raw bytes copied by size, which may include zeros; go by the string's size, not by a
        // terminator.
        std::string data;
    };

    explicit RecordingNetwork(bool server = true) : server_(server) {}

    int32_t Tick() override { return 0; }
    void Shutdown() override {}
    int32_t HandleLocalMessage(const sGameMessage&) override { return 0; }
    void ForwardMessage(const sGameMessage&) override {}
    bool ShouldForward(const sGameMessage&) const override { return false; }
    void HandlePackets() override {}
    bool IsServer() const override { return server_; }
    bool Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data, uint32_t size) override;

    std::vector<Packet> sent;

private:
    bool server_;
};

}  // namespace testsupport
