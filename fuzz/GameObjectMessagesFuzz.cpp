// Game messages from another machine to the game object: a started game
// (the demo data folder, a headless display, a silent sound system) hosting
// a network game with a party of two, fed hostile codes, sender addresses
// and words p1 to p9 at its own address, with the owner word of a joiner.
// Each input gets a freshly started game and a fixed random seed. The
// input's layout is that of the game-messages harness
// (tools/forge/corpus/PeerMessages.h); the recipient byte and the role bit
// are not used, the things are the two party members.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "fuzz/StartedSystem.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "net/session/cServerObject.h"
#include "platform/rand/Random.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/corpus/PeerMessages.h"
#include "world/CWorld.h"

namespace {

namespace peer = forge::peer_messages;

constexpr int FRAMES = 3;
constexpr uint32_t FRAME_MS = 250;
constexpr uint32_t SEED = 12345;
constexpr int32_t JOINER = 2;
constexpr int32_t OTHER_JOINER = 3;

// The party: two player characters, the first leading; their ids.
std::vector<int32_t> MakeParty(CGame& game) {
    std::vector<int32_t> ids;
    for (float x : {100.0f, 150.0f}) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        character->SetHitPoints(10);
        character->SetPosition(Vector3(x, 100.0f, 0.0f));
        const CPlayerCharacter* added = character.get();
        if (!game.GetWorld()->GetActorList().Add(std::move(character))) return {};
        ids.push_back(static_cast<int32_t>(added->id));
    }
    game.GetWorld()->GetGroup().SetLeader(ids[0]);
    game.GetGameMaster()->GetParty().AddPartyMember(ids[0]);
    game.AddToParty(ids[1], false);
    return ids;
}

void PostFromJoiner(cMessageManager& queue, ByteReader& reader, const std::vector<int32_t>& ids) {
    reader.U8();
    const int32_t code = reader.U8() % peer::CODE_RANGE;
    const uint8_t senderKind = reader.U8();
    const uint8_t ownerKind = reader.U8();
    const uint16_t mask = reader.U16();
    int32_t words[10];
    for (int n = 0; n < 10; ++n) {
        const int32_t raw = reader.I32();
        words[n] = (mask & (1u << n)) != 0 ? ids[static_cast<uint32_t>(raw) % ids.size()] : raw;
    }
    const int32_t senderTypes[peer::SENDER_KIND_COUNT] = {ADDRESS_THING, ADDRESS_GAME_MASTER, ADDRESS_GAME,
                                                          ADDRESS_NETWORK, ADDRESS_GROUP_MANAGER};
    // No forwarder is installed: the queue keeps the owner word the session
    // stamped.
    queue.PostMessage(senderTypes[senderKind % peer::SENDER_KIND_COUNT], words[0], ADDRESS_GAME, 0, code, words[1],
                      words[2], words[3], words[4], words[5], words[6], 0, true, words[7], words[8], words[9], 0,
                      (ownerKind & 1) != 0 ? JOINER : OTHER_JOINER);
}

}  // namespace

namespace {

// A host session without an engine.
class EnginelessServer final : public cServerObject {
public:
    EnginelessServer() : cServerObject(WITHOUT_ENGINE, GAME_PORT, true) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartedSystem* started = fuzzsupport::SharedStartedSystem();
    if (started == nullptr) return 0;
    platform::SeedRandom(SEED);
    StampSystemTime();
    {
        CGame game;
        if (!game.Init()) return 0;
        platform::SeedRandom(SEED);
        started->system.serverFlag = 1;
        started->system.networkObject = std::make_unique<EnginelessServer>();
        GetGameState()->networkGame = 1;
        GetGameState()->gameMode = GAME_MODE_PLAY;
        const std::vector<int32_t> ids = MakeParty(game);
        if (!ids.empty()) {
            ByteReader reader(data, size);
            reader.U8();
            for (size_t n = 0; n < peer::MAX_RECORDS && reader.Remaining() >= peer::RECORD_SIZE; ++n) {
                PostFromJoiner(started->queue, reader, ids);
            }
            fuzzsupport::RunHubFrames(game, *started, FRAMES, FRAME_MS);
        }
        game.Exit();
        started->queue.Clear();
        started->system.networkObject.reset();
        started->system.serverFlag = 0;
    }
    SetDebugLogging(false);
    return 0;
}
