// A whole level load: the level's strings, world-map data, scene, collision
// map with its unit's collision file, marker map, backdrop unit and the
// object states, packed in one input (tools/forge/corpus/LevelPack.h) over
// the content builder's small level, loaded by a started world as a level
// change does; then the markers near the start point and the level's middle
// fire, making the level's items, lights and encounters from the records
// and the stored states.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LevelWorld.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/corpus/LevelPack.h"
#include "tools/forge/level/LevelFiles.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"

namespace pack = forge::level_pack;

namespace {

constexpr const char* STATE_FILE = "fuzz";
// A level change's object-state slot: the first of the file.
constexpr int32_t STATE_SLOT = 0;
constexpr int32_t START_POINT = 1;

struct Fixture {
    std::array<forge::LevelFile, pack::FILE_KIND_COUNT> files;
    bool ready = false;
};

// The fixture's file of each kind; the object states give the door (slot 1)
// a stored state and leave the container (slot 2) as placed.
bool MakeFiles(Fixture& fixture) {
    const std::vector<forge::LevelFile> level = forge::BuildLevelFiles(forge::MakeSmallLevel(pack::LEVEL_NAME));
    if (level.size() != 7) return false;
    const pack::FileKind order[] = {pack::LEVEL_STRINGS, pack::SCENE,      pack::UNIT_COLLISION, pack::BACKDROP_UNIT,
                                    pack::WORLD_MAP,     pack::COLLISION_MAP, pack::MARKER_MAP};
    for (size_t n = 0; n < level.size(); ++n) fixture.files[order[n]] = level[n];
    fixture.files[pack::OBJECT_STATES] = {std::string(STATE_FILE) + ".sta", std::vector<uint8_t>(16, 0)};
    fixture.files[pack::OBJECT_STATES].bytes[1] = 2;
    return true;
}

Fixture& SharedFixture() {
    static Fixture* const fixture = [] {
        auto* made = new Fixture;
        made->ready = fuzzsupport::SharedWorldSystem().ready && MakeFiles(*made);
        return made;
    }();
    return *fixture;
}

// Fires the markers within reach of a party member standing at the point.
void FireMarkersNear(CWorld& world, const Vector3& point) {
    auto member = std::make_unique<CBrelActor>();
    member->thingType = THING_TYPE_PLAYER_CHARACTER;
    member->SetPosition(point);
    CBrelActor* added = member.get();
    if (!world.GetActorList().Add(std::move(member))) return;
    if (CMarkerManager* markers = world.GetMarkerManager()) markers->ActivateMarkersNear(added, true, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& fixture = SharedFixture();
    if (!fixture.ready) return 0;
    sGameState& state = fuzzsupport::SharedWorldSystem().state;
    std::array<std::span<const uint8_t>, pack::FILE_KIND_COUNT> contents;
    for (size_t kind = 0; kind < contents.size(); ++kind) contents[kind] = fixture.files[kind].bytes;
    for (const auto& [kind, bytes] : pack::Unpack(std::span<const uint8_t>(data, size))) {
        if (kind < pack::FILE_KIND_COUNT) contents[kind] = bytes;
    }
    for (size_t kind = 0; kind < contents.size(); ++kind) {
        if (!fuzzsupport::WriteScratchFile(fixture.files[kind].path, contents[kind].data(), contents[kind].size())) {
            return 0;
        }
    }
    StampSystemTime();
    clOBJECTSTATEMGR& states = GetObjectStateManager();
    states.Reset();
    states.SetBufferSize(false);
    states.MakeStatePath(STATE_FILE);
    states.LoadLevelStates(STATE_SLOT);
    {
        CWorld world;
        CGameMaster master;
        master.world = &world;
        state.world = &world;
        state.gameMaster = &master;
        if (world.Init()) {
            if (world.LoadLevel(pack::LEVEL_ID, START_POINT)) {
                Vector3 start(0.0f, 0.0f, 0.0f);
                if (CMarkerManager* markers = world.GetMarkerManager()) {
                    markers->FindMarkerOfType(MARKER_TYPE_ACTOR_START, start, false, START_POINT);
                }
                FireMarkersNear(world, start);
                FireMarkersNear(world, Vector3(240.0f, 240.0f, 0.0f));
            }
            world.Release();
        }
        state.world = nullptr;
        state.gameMaster = nullptr;
    }
    fuzzsupport::SharedWorldSystem().queue.Clear();
    return 0;
}
