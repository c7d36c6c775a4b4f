// Game packets from other machines as the hosting and the joining side act
// on them in the states of a session: the input's first byte picks the
// host's state, the second the joiner's, the rest is a run of data updates,
// each a length byte (cut to 220), a byte naming the sending data object and
// the update's bytes. Player 2 is admitted on the host, player 3 only
// connected; the host's session password is "pw". Both sides then run a
// frame without an engine.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/cMessageManager.h"
#include "fuzz/FuzzSupport.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"

namespace {

constexpr int32_t HOST_STATES[] = {NETSTATE_ACCEPTING, NETSTATE_LOBBY, NETSTATE_RUNNING,
                                   NETSTATE_LATE_JOIN, NETSTATE_TRANSFER, NETSTATE_SERVER_STARTING};
constexpr int32_t JOINER_STATES[] = {NETSTATE_WAIT_PASSWORD_ANSWER, NETSTATE_WAIT_JOIN_ANSWER, NETSTATE_JOINED,
                                     NETSTATE_READY, NETSTATE_WAIT_LATE_JOIN_ANSWER, NETSTATE_RUNNING,
                                     NETSTATE_WAIT_HOST, NETSTATE_IN_LOBBY};

template <class Side>
class Receiver final : public Side {
public:
    template <class... Arguments>
    explicit Receiver(Arguments... arguments) : Side(cNetworkObject::WITHOUT_ENGINE, arguments...) {}

protected:
    bool TickEngine() override { return true; }
    bool HandToEngine(std::span<const uint32_t>, std::span<const uint8_t>) override { return true; }
};

template <class Side>
void Feed(Side& side, int32_t state, const uint8_t* data, size_t size) {
    side.SetConnected(true);
    side.SetLocalPlayerId(side.IsServer() ? cNetworkObject::HOST_PLAYER_ID : 2);
    side.AddConnection(40, side.IsServer() ? 2 : cNetworkObject::HOST_PLAYER_ID);
    side.AddConnection(41, 3);
    if (side.IsServer()) {
        sNetPlayer admitted;
        admitted.playerId = 2;
        admitted.ip[0] = '9';
        side.AddPlayer(admitted);
        side.SetSessionPassword("pw");
    }
    side.SetSessionState(state);
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at] > NET_MAX_UPDATE ? NET_MAX_UPDATE : data[at];
        const uint32_t source = data[at + 1];
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        side.ReceiveUpdate(source, std::span<const uint8_t>(data + at, take));
        at += take;
    }
    side.Tick();
    side.Tick();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t hostState = HOST_STATES[data[0] % (sizeof HOST_STATES / sizeof HOST_STATES[0])];
    const int32_t joinerState = JOINER_STATES[data[1] % (sizeof JOINER_STATES / sizeof JOINER_STATES[0])];
    cMessageManager queue;
    SetMessageManager(&queue);
    {
        Receiver<cServerObject> host(cServerObject::GAME_PORT, true);
        queue.SetForwarder(&host);
        Feed(host, hostState, data + 2, size - 2);
        queue.SetForwarder(nullptr);
    }
    {
        Receiver<cClientObject> joiner;
        queue.SetForwarder(&joiner);
        Feed(joiner, joinerState, data + 2, size - 2);
        queue.SetForwarder(nullptr);
    }
    ClearReceivedPackets();
    SetMessageManager(nullptr);
    return 0;
}
