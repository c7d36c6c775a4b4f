#include "fuzz/LevelWorld.h"

#include "engine/display/DisplayDeviceList.h"
#include "engine/figure/FigureTypeTable.h"
#include "fuzz/ActorFigure.h"
#include "platform/config/Config.h"
#include "tools/forge/demo/DemoWorld.h"

namespace fuzzsupport {

namespace {

constexpr int32_t PARTITION_NODES = 600;

bool Start(WorldSystem& system) {
    platform::GetConfig().SetValue("platform", "cachethings", "0");
    SetDisplayDrawSystem(&system.drawSystem);
    if (system.display.Initialize(&system.window, nullptr, &system.drawSystem.Devices(0)[0].id, nullptr, 6) != 0) {
        return false;
    }
    BackdropDevice device;
    device.drawSystem = system.display.GetDrawSystem();
    device.device = system.display.GetDevice();
    device.depthBuffer = system.display.GetDepthBuffer();
    system.tiles = std::make_unique<CBackdropTiles>(device, 128, 128, 800, 600, 0);
    system.services.display = &system.display;
    system.services.tiles = system.tiles.get();
    system.services.partitions = &system.partitions;
    SetSystemServices(&system.services);
    SetMessageManager(&system.queue);
    SetGameState(&system.state);
    if (!system.partitions.Create(PARTITION_NODES) || !forge::WriteDemoWorld(".") || !WriteCharacterFigure()) {
        return false;
    }
    for (int32_t type = 0; type < FIGURE_TYPE_COUNT; ++type) WriteItemFigure(type);
    return true;
}

}  // namespace

WorldSystem& SharedWorldSystem() {
    static WorldSystem* const system = [] {
        auto* made = new WorldSystem;
        made->ready = Start(*made);
        return made;
    }();
    return *system;
}

}  // namespace fuzzsupport
