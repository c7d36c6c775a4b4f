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

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/SystemTime.h"
#include "core/sGameState.h"
#include "fuzz/StartedSystem.h"
#include "game/CGame.h"
#include "platform/rand/Random.h"
#include "tools/forge/ForgeFile.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

constexpr int FRAMES = 3;
constexpr uint32_t FRAME_MS = 250;
constexpr uint32_t SEED = 12345;
constexpr uint32_t SAVE_NUMBER = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartedSystem* started = fuzzsupport::SharedStartedSystem();
    if (started == nullptr) return 0;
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
        started->queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME, SAVE_NUMBER, 0,
                                  0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        fuzzsupport::RunHubFrames(game, *started, FRAMES, FRAME_MS);
        game.Exit();
        started->queue.Clear();
        GetObjectStateManager().Clear();
    }
    SetDebugLogging(false);
    return 0;
}
