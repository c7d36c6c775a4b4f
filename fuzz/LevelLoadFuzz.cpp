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

#include "core/LevelInfo.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/textures/CBackdropTiles.h"
#include "engine/figure/FigureTypeTable.h"
#include "fuzz/ActorFigure.h"
#include "fuzz/FuzzSupport.h"
#include "gamemaster/CGameMaster.h"
#include "platform/config/Config.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CBrelActor.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/corpus/LevelPack.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/level/LevelFiles.h"
#include "world/CWorld.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"

namespace pack = forge::level_pack;

namespace {

constexpr const char* STATE_FILE = "fuzz";
// A level change's object-state slot: the first of the file.
constexpr int32_t STATE_SLOT = 0;
constexpr int32_t START_POINT = 1;

// What a started world asks of the system: the display, the backdrop
// streamer and the marker partition cache; no model cache.
class LevelServices final : public cSystemServices {
public:
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    CD3DDisplay* GetDisplay() override { return display; }
    CBackdropTiles* GetBackdropTiles() override { return tiles; }
    CMarkerPartitionManager* GetMarkerPartitionManager() override { return partitions; }

    CD3DDisplay* display = nullptr;
    CBackdropTiles* tiles = nullptr;
    CMarkerPartitionManager* partitions = nullptr;
};

// Made once for the process: the demo world's tables, the display, the
// streamer, the partition cache and the fixture level's files.
struct Fixture {
    platform::gfx::DrawSystem drawSystem{nullptr};
    platform::HeadlessWindow window;
    CD3DDisplay display;
    std::unique_ptr<CBackdropTiles> tiles;
    CMarkerPartitionManager partitions;
    LevelServices services;
    cMessageManager queue;
    sGameState state;
    std::array<forge::LevelFile, pack::FILE_KIND_COUNT> files;
    bool ready = false;
};

// The fixture's file of each kind; the states make the door's stored state
// "open" and leave the container's alone.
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
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetDisplayDrawSystem(&made->drawSystem);
        if (made->display.Initialize(&made->window, nullptr, &made->drawSystem.Devices(0)[0].id, nullptr, 6) != 0) {
            return made;
        }
        BackdropDevice device;
        device.drawSystem = made->display.GetDrawSystem();
        device.device = made->display.GetDevice();
        device.depthBuffer = made->display.GetDepthBuffer();
        made->tiles = std::make_unique<CBackdropTiles>(device, 128, 128, 800, 600, 0);
        made->services.display = &made->display;
        made->services.tiles = made->tiles.get();
        made->services.partitions = &made->partitions;
        SetSystemServices(&made->services);
        SetMessageManager(&made->queue);
        SetGameState(&made->state);
        made->ready = made->partitions.Create(600) && forge::WriteDemoWorld(".") && MakeFiles(*made);
        // Every figure the markers may name, so that items and creatures
        // spawn whole.
        for (int32_t type = 0; type < FIGURE_TYPE_COUNT; ++type) fuzzsupport::WriteItemFigure(type);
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
        fixture.state.world = &world;
        fixture.state.gameMaster = &master;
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
        fixture.state.world = nullptr;
        fixture.state.gameMaster = nullptr;
    }
    fixture.queue.Clear();
    return 0;
}
