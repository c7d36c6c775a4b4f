// A whole saved game as a network client receives it from its server or a
// player copies it in: the input is written as save number 1 of the
// single-player folder (with a companion object-state file) and loaded by a
// started game object over the demo data folder, through its hub, as the
// load screen asks for it; a few frames follow. Each input gets a freshly
// started game and a fixed random seed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/textures/CBackdropTiles.h"
#include "fuzz/FuzzSupport.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/rand/Random.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoData.h"
#include "ui/cInterfaceManager.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

constexpr int FRAMES = 3;
constexpr uint32_t FRAME_MS = 250;
constexpr uint32_t SEED = 12345;
constexpr uint32_t SAVE_NUMBER = 1;

struct Fixture {
    platform::gfx::DrawSystem drawSystem{nullptr};
    platform::HeadlessWindow window;
    CSystem system;
    cMessageManager queue;
    std::unique_ptr<platform::ScopedTestClock> clock;
    bool ready = false;
};

bool Start(Fixture& fixture) {
    if (!forge::WriteDemoData(".") || !LoadStringTable()) return false;
    fixture.clock = std::make_unique<platform::ScopedTestClock>(100000);
    CSystem& system = fixture.system;
    system.soundSystem = std::make_unique<cSoundSystem>();
    SetDisplayDrawSystem(&fixture.drawSystem);
    system.display = std::make_unique<CD3DDisplay>();
    if (system.display->Initialize(&fixture.window, nullptr, &fixture.drawSystem.Devices(0)[0].id, nullptr, 6) != 0) {
        return false;
    }
    BackdropDevice backdrop;
    backdrop.drawSystem = system.display->GetDrawSystem();
    backdrop.device = system.display->GetDevice();
    backdrop.depthBuffer = system.display->GetDepthBuffer();
    system.backdropTiles = std::make_unique<CBackdropTiles>(backdrop);
    system.interfaceManager = std::make_unique<cInterfaceManager>();
    SetSystem(&system);
    SetMessageManager(&fixture.queue);
    SetDebugLogging(false);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& fixture = SharedFixture();
    if (!fixture.ready) return 0;
    const std::string path = SavePath(SaveFolder(false), SaveFileName(SAVE_NUMBER));
    if (!forge::WriteFile(path, std::vector<uint8_t>(data, data + size)) ||
        !forge::WriteFile(StatePathOf(path), std::vector<uint8_t>(clOBJECTSTATEMGR::FILE_SIZE, 0))) {
        return 0;
    }
    platform::SeedRandom(SEED);
    StampSystemTime();
    {
        CGame game;
        if (!game.Init()) return 0;
        game.MarkDialoguesLoaded();
        platform::SeedRandom(SEED);
        fixture.queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME, SAVE_NUMBER, 0,
                                  0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < FRAMES; ++frame) {
            game.HandleMessage();
            (*fixture.clock)->Advance(FRAME_MS);
            StampSystemTime();
        }
        game.Exit();
        fixture.queue.Clear();
        GetObjectStateManager().Clear();
    }
    SetDebugLogging(false);
    return 0;
}
