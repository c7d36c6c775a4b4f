// An actor's position report (game packet kind 29) as the host and as a
// joiner take it, with a message queue to post to.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/cMessageManager.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/cNetworkObject.h"

namespace {

// A session object that is never connected.
class Session final : public cNetworkObject {
public:
    explicit Session(bool server) : server_(server) {}
    int32_t Tick() override { return 0; }
    void Shutdown() override {}
    int32_t HandleLocalMessage(const sGameMessage&) override { return 0; }
    void ForwardMessage(const sGameMessage&) override {}
    bool ShouldForward(const sGameMessage&) const override { return false; }
    void HandlePackets() override {}
    bool IsServer() const override { return server_; }

private:
    bool server_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cMessageManager queue;
    SetMessageManager(&queue);
    for (bool server : {true, false}) {
        Session session(server);
        session.SetActorController(200000002, 7);
        session.SetLocalPlayerId(3);
        session.HandleActorState(server ? 7 : cNetworkObject::HOST_PLAYER_ID, std::span<const uint8_t>(data, size));
    }
    SetMessageManager(nullptr);
    return 0;
}
