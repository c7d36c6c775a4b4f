// Game messages as another machine of a network game sends them: the game
// master's, the group's, the player characters', the rules actors' and the
// items' handlers fed hostile codes, addresses and words p1 to p9, on a
// small fixture in the content builder's level (two party members, a
// monster, a creature and an item of every kind), as the host or as a
// joiner. Each input gets a fresh fixture and a fixed random seed, so an
// input that breaks a handler breaks it again on replay. The input's layout
// is in tools/forge/corpus/PeerMessages.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/GameMessageAddress.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "engine/figure/FigureTypeTable.h"
#include "fuzz/ActorFigure.h"
#include "fuzz/LevelWorld.h"
#include "gamemaster/CGameMaster.h"
#include "core/cNetworkSession.h"
#include "platform/rand/Random.h"
#include "platform/time/TestClock.h"
#include "rules/CBrelActor.h"
#include "rules/CConsumerItem.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CMonster.h"
#include "rules/CObstructionItem.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTransporterItem.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/corpus/PeerMessages.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

namespace peer = forge::peer_messages;

// Frames the fixture runs after the messages are posted, and their length.
constexpr int FRAMES = 4;
constexpr uint32_t FRAME_MS = 250;
constexpr uint32_t SEED = 12345;

// The fixture's level: the content builder's small level under an indoor
// level's name.
constexpr int32_t LEVEL_ID = 5;
constexpr const char* LEVEL_NAME = "nr_shrine";

// Network player ids: the host, this joiner and another joiner.
// The host is player 1 to its joiners.
constexpr int32_t HOST = 1;
constexpr int32_t JOINER = 2;
constexpr int32_t OTHER_JOINER = 3;

// Texts "T0" to "T1199" cover every text number the handlers show.
constexpr int TEXT_COUNT = 1200;

// The multiplayer session, exchanging nothing: which machine commands each
// actor, and which owner words name this machine.
class Session final : public cNetworkSession {
public:
    bool Send(int32_t, int32_t, int32_t, const void*, uint32_t) override { return true; }
    int32_t GetSessionState() const override { return SESSION_STATE_RUNNING; }
    uint32_t GetWorldSeed() const override { return SEED; }
    int32_t GetActorController(int32_t actorId) const override {
        const auto found = controllers.find(actorId);
        return found != controllers.end() ? found->second : -1;
    }
    bool IsLocalOwner(int32_t owner) const override {
        return owner == -1 || owner == HOST_MESSAGE_OWNER || owner == localPlayer;
    }
    std::map<int32_t, int32_t> controllers;
    int32_t localPlayer = 1;
};

// The queue's forwarder: what the handlers post for the other machines goes
// nowhere. While a message from another machine is posted it stands in for
// the session that received it, keeping the sender's owner word.
class Forwarder final : public cMessageForwarder {
public:
    bool IsServer() const override { return receiving || server; }
    int32_t GetLocalPlayerId() const override { return localPlayer; }
    void ForwardMessage(const sGameMessage&) override {}
    bool receiving = false;
    bool server = true;
    int32_t localPlayer = HOST;
};

struct Fixture {
    std::unique_ptr<CWorld> world;
    Session session;
    Forwarder forwarder;
    std::unique_ptr<platform::ScopedTestClock> clock;
    // Figure types of interactive items.
    std::vector<int32_t> itemFigures;
    // A set of the fixture's things kept outside the registry: the world's
    // figure cache keeps a figure while something uses it, so the things of
    // each input do not read their figures again.
    std::vector<std::unique_ptr<cRenderedThing>> figureHolders;
    bool ready = false;
};

bool LoadTexts() {
    std::vector<std::u16string> texts(TEXT_COUNT);
    for (int n = 0; n < TEXT_COUNT; ++n) {
        const std::string text = "T" + std::to_string(n);
        texts[static_cast<size_t>(n)] = std::u16string(text.begin(), text.end());
    }
    return LoadStringTableFromBytes(forge::BuildStringTable(texts));
}

// The thing spawned at the point with the serial of its type as its id.
template <class Thing>
std::unique_ptr<cRenderedThing> Spawned(CWorld& world, std::unique_ptr<Thing> thing, const char* kind, int32_t type,
                                        int32_t figure, const Vector3& at, uint32_t serial) {
    thing->Spawn(kind, type, figure, &world, at);
    thing->id = MakeThingId(type, serial);
    return thing;
}

// The fixture's things in recipient order (forge::peer_messages::FixtureThing).
std::vector<std::unique_ptr<cRenderedThing>> SpawnThings(Fixture& fixture) {
    CWorld& world = *fixture.world;
    const std::vector<int32_t>& figures = fixture.itemFigures;
    const int32_t character = fuzzsupport::CHARACTER_FIGURE;
    auto door = std::make_unique<CObstructionItem>();
    door->pathNodes[0] = 1;
    door->pathNodes[1] = 2;
    auto container = std::make_unique<CContainerItem>();
    container->treasureLabel = 7;
    auto generator = std::make_unique<CEffectGeneratorItem>();
    generator->spellIndex = 1;
    generator->charges = 3;
    auto transporter = std::make_unique<CTransporterItem>();
    transporter->destinationLevel = 4;
    const int32_t item = THING_TYPE_INTERACTIVE_ITEM;
    std::vector<std::unique_ptr<cRenderedThing>> things;
    things.push_back(Spawned(world, std::make_unique<CPlayerCharacter>(), "first", THING_TYPE_PLAYER_CHARACTER,
                             character, Vector3(100, 100, 0), 1));
    things.push_back(Spawned(world, std::make_unique<CPlayerCharacter>(), "second", THING_TYPE_PLAYER_CHARACTER,
                             character, Vector3(150, 100, 0), 2));
    things.push_back(Spawned(world, std::make_unique<CMonster>(), "monster", THING_TYPE_MONSTER, character,
                             Vector3(400, 400, 0), 1));
    things.push_back(Spawned(world, std::make_unique<CBrelActor>(), "creature", THING_TYPE_CREATURE, character,
                             Vector3(420, 380, 0), 1));
    things.push_back(Spawned(world, std::make_unique<cItem>(), "item", item, figures[0], Vector3(120, 300, 0), 1));
    things.push_back(Spawned(world, std::move(door), "door", item, figures[1], Vector3(300, 240, 0), 2));
    things.push_back(
        Spawned(world, std::make_unique<CConsumerItem>(), "consumer", item, figures[2], Vector3(200, 400, 0), 3));
    things.push_back(Spawned(world, std::move(container), "container", item, figures[3], Vector3(100, 400, 0), 4));
    things.push_back(Spawned(world, std::move(generator), "generator", item, figures[4], Vector3(250, 150, 0), 5));
    things.push_back(Spawned(world, std::move(transporter), "transporter", item, figures[5], Vector3(350, 100, 0), 6));
    return things;
}

// The fixture's things in the registry, the two characters in the party and
// the group; their ids in recipient order.
std::vector<int32_t> PlaceThings(Fixture& fixture, CGameMaster& master) {
    CWorld& world = *fixture.world;
    std::vector<int32_t> ids;
    for (std::unique_ptr<cRenderedThing>& thing : SpawnThings(fixture)) {
        const int32_t id = static_cast<int32_t>(thing->id);
        ids.push_back(world.GetActorList().Add(std::move(thing)) ? id : 0);
    }
    master.GetParty().AddPartyMember(ids[0]);
    master.GetParty().AddPartyMember(ids[1]);
    master.partyCount = 2;
    cGroup& group = world.GetGroup();
    group.SetLeader(ids[0]);
    group.AddFollower(ids[1], Vector3(40, -40, 0));
    return ids;
}

bool Start(Fixture& fixture) {
    fuzzsupport::WorldSystem& system = fuzzsupport::SharedWorldSystem();
    if (!system.ready || !LoadTexts()) return false;
    if (!forge::WriteLevelFiles(".", forge::MakeSmallLevel(LEVEL_NAME))) return false;
    fixture.clock = std::make_unique<platform::ScopedTestClock>(100000);
    StampSystemTime();
    system.services.network = &fixture.session;
    system.queue.SetForwarder(&fixture.forwarder);
    fixture.world = std::make_unique<CWorld>();
    system.state.world = fixture.world.get();
    if (!fixture.world->Init() || !fixture.world->LoadLevel(LEVEL_ID, 1)) return false;
    for (int32_t type = 0; type < FIGURE_TYPE_COUNT && fixture.itemFigures.size() < 6; ++type) {
        const FigureTypeRecord* record = FindFigureType(type);
        if (record != nullptr && std::string(record->figurePath).rfind("objects/", 0) == 0) {
            fixture.itemFigures.push_back(type);
        }
    }
    if (fixture.itemFigures.size() != 6) return false;
    fixture.figureHolders = SpawnThings(fixture);
    return true;
}

Fixture& SharedFixture() {
    static Fixture* const fixture = [] {
        auto* made = new Fixture;
        made->ready = Start(*made);
        return made;
    }();
    return *fixture;
}

int32_t Word(ByteReader& reader, uint16_t mask, int bit, const std::vector<int32_t>& ids) {
    const int32_t raw = reader.I32();
    if ((mask & (1u << bit)) == 0) return raw;
    return ids[static_cast<uint32_t>(raw) % ids.size()];
}

// Posts one message from another machine as the session hands it to the
// queue.
void PostFromPeer(Fixture& fixture, ByteReader& reader, bool joiner, const std::vector<int32_t>& ids) {
    const uint8_t recipient = reader.U8();
    const int32_t code = reader.U8() % peer::CODE_RANGE;
    const uint8_t senderKind = reader.U8();
    const uint8_t ownerKind = reader.U8();
    const uint16_t mask = reader.U16();
    int32_t words[10];
    for (int n = 0; n < 10; ++n) words[n] = Word(reader, mask, n, ids);

    int32_t recipientType = ADDRESS_THING;
    int32_t recipientId = 0;
    if (recipient == peer::TO_GAME_MASTER) {
        recipientType = ADDRESS_GAME_MASTER;
    } else if (recipient == peer::TO_GROUP) {
        recipientType = ADDRESS_GROUP_MANAGER;
    } else {
        recipientId = ids[static_cast<size_t>(recipient - peer::FIRST_THING) % ids.size()];
    }
    const int32_t senderTypes[peer::SENDER_KIND_COUNT] = {ADDRESS_THING, ADDRESS_GAME_MASTER, ADDRESS_GAME,
                                                          ADDRESS_NETWORK, ADDRESS_GROUP_MANAGER};
    const int32_t senderType = senderTypes[senderKind % std::size(senderTypes)];
    // The session stamps the owner word: a joiner's id at the host; at a
    // joiner, the host's own word or the joiner the host relays.
    const int32_t owner = joiner ? ((ownerKind & 1) != 0 ? cNetworkSession::HOST_MESSAGE_OWNER : OTHER_JOINER)
                                 : ((ownerKind & 1) != 0 ? JOINER : OTHER_JOINER);
    cMessageManager& queue = fuzzsupport::SharedWorldSystem().queue;
    fixture.forwarder.receiving = true;
    queue.PostMessage(senderType, words[0], recipientType, recipientId, code, words[1], words[2], words[3], words[4],
                      words[5], words[6], 0, true, words[7], words[8], words[9], 0, owner);
    fixture.forwarder.receiving = false;
}

void SetRole(Fixture& fixture, bool joiner, const std::vector<int32_t>& ids) {
    fuzzsupport::WorldSystem& system = fuzzsupport::SharedWorldSystem();
    system.services.server = !joiner;
    system.services.client = joiner;
    fixture.session.localPlayer = joiner ? JOINER : HOST;
    fixture.session.controllers = {{ids[0], JOINER}, {ids[1], HOST}};
    fixture.forwarder.server = !joiner;
    fixture.forwarder.localPlayer = joiner ? JOINER : HOST;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& fixture = SharedFixture();
    if (!fixture.ready || size < 1) return 0;
    fuzzsupport::WorldSystem& system = fuzzsupport::SharedWorldSystem();
    CWorld& world = *fixture.world;
    platform::SeedRandom(SEED);
    StampSystemTime();
    GetObjectStateManager().Reset();
    system.state = sGameState();
    system.state.gameMode = GAME_MODE_PLAY;
    system.state.networkGame = 1;
    system.state.world = &world;
    {
        auto master = std::make_unique<CGameMaster>();
        master->world = &world;
        master->ready = 1;
        system.state.gameMaster = master.get();
        const std::vector<int32_t> ids = PlaceThings(fixture, *master);
        ByteReader reader(data, size);
        const bool joiner = (reader.U8() & peer::ROLE_JOINER) != 0;
        SetRole(fixture, joiner, ids);
        for (size_t n = 0; n < peer::MAX_RECORDS && reader.Remaining() >= peer::RECORD_SIZE; ++n) {
            PostFromPeer(fixture, reader, joiner, ids);
        }
        for (int frame = 0; frame < FRAMES; ++frame) {
            master->HandleMessage();
            world.GetGroup().ProcessMessages();
            world.GetActorList().Update(static_cast<float>(FRAME_MS));
            world.GetGroup().Update();
            (*fixture.clock)->Advance(FRAME_MS);
            StampSystemTime();
        }
        system.queue.Clear();
        world.GetActorList().Clear();
        cGroup& group = world.GetGroup();
        while (group.GetFollowerCount() > 0) group.RemoveMember(group.GetFollowers().front().id);
        group.SetLeader(-1);
        system.state.gameMaster = nullptr;
    }
    return 0;
}
