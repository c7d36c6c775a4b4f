#include "fuzz/StartedSystem.h"

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/textures/CBackdropTiles.h"
#include "game/CGame.h"
#include "tools/forge/demo/DemoData.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoLevels.h"
#include "ui/cInterfaceManager.h"
#include "world/markers/CMarkerPartitionManager.h"

namespace fuzzsupport {

namespace {

// The nodes of the marker partition cache, as the game makes it.
constexpr int32_t MARKER_PARTITION_NODES = 600;

bool Start(StartedSystem& started) {
    // The demo's own levels with the figures of what stands on them, so that
    // the markers of their things, doors and encounters fire.
    if (!forge::WriteDemoData(".") || !forge::WriteDemoFigures(".") || !forge::WriteDemoLevels(".") ||
        !LoadStringTable()) {
        return false;
    }
    started.clock = std::make_unique<platform::ScopedTestClock>(100000);
    CSystem& system = started.system;
    system.soundSystem = std::make_unique<cSoundSystem>();
    SetDisplayDrawSystem(&started.drawSystem);
    system.display = std::make_unique<CD3DDisplay>();
    if (system.display->Initialize(&started.window, nullptr, &started.drawSystem.Devices(0)[0].id, nullptr, 6) != 0) {
        return false;
    }
    BackdropDevice backdrop;
    backdrop.drawSystem = system.display->GetDrawSystem();
    backdrop.device = system.display->GetDevice();
    backdrop.depthBuffer = system.display->GetDepthBuffer();
    system.backdropTiles = std::make_unique<CBackdropTiles>(backdrop);
    system.interfaceManager = std::make_unique<cInterfaceManager>();
    system.markerPartitionManager = std::make_unique<CMarkerPartitionManager>();
    if (!system.markerPartitionManager->Create(MARKER_PARTITION_NODES)) return false;
    SetSystem(&system);
    SetMessageManager(&started.queue);
    SetDebugLogging(false);
    return true;
}

}  // namespace

StartedSystem* SharedStartedSystem() {
    // Kept for the whole process, as the system installs itself globally.
    static StartedSystem* const started = new StartedSystem;
    static const bool ready = Start(*started);
    return ready ? started : nullptr;
}

void RunHubFrames(CGame& game, StartedSystem& started, int frames, uint32_t frameMs) {
    for (int frame = 0; frame < frames; ++frame) {
        game.HandleMessage();
        (*started.clock)->Advance(frameMs);
        StampSystemTime();
    }
}

}  // namespace fuzzsupport
