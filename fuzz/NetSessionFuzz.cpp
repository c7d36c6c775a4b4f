// Game packets from other machines as a host and a joiner take them: the
// input is a run of data updates, each a length byte (cut to 220), a byte
// naming the sending data object and the update's bytes. Single packets,
// pieces of transfers and forwarded game messages go through the arrival
// path, the reassembly, the posting of messages and both sides' handlers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/cMessageManager.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"

namespace {

template <class Side>
class Receiver final : public Side {
public:
    template <class... Arguments>
    explicit Receiver(Arguments... arguments) : Side(cNetworkObject::WITHOUT_ENGINE, arguments...) {}
    using Side::DeliverArrivedMessages;
    using Side::DropStaleAssemblies;
};

template <class Side>
void Feed(Side& side, const uint8_t* data, size_t size) {
    side.SetLocalPlayerId(side.IsServer() ? cNetworkObject::HOST_PLAYER_ID : 2);
    side.SetSessionState(NETSTATE_RUNNING);
    side.AddConnection(40, side.IsServer() ? 2 : cNetworkObject::HOST_PLAYER_ID);
    side.AddConnection(41, 3);
    if (side.IsServer()) {
        // Player 2 was admitted; player 3 only connected.
        sNetPlayer admitted;
        admitted.playerId = 2;
        admitted.ip[0] = '9';
        side.AddPlayer(admitted);
    }
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at] > NET_MAX_UPDATE ? NET_MAX_UPDATE : data[at];
        const uint32_t source = data[at + 1];
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        side.ReceiveUpdate(source, std::span<const uint8_t>(data + at, take));
        at += take;
    }
    side.DeliverArrivedMessages();
    side.HandlePackets();
    side.DropStaleAssemblies();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cMessageManager queue;
    SetMessageManager(&queue);
    {
        Receiver<cServerObject> host(cServerObject::GAME_PORT, true);
        queue.SetForwarder(&host);
        Feed(host, data, size);
        queue.SetForwarder(nullptr);
    }
    {
        Receiver<cClientObject> joiner;
        queue.SetForwarder(&joiner);
        Feed(joiner, data, size);
        queue.SetForwarder(nullptr);
    }
    ClearReceivedPackets();
    SetMessageManager(nullptr);
    return 0;
}
