// A whole saved game of a network session as a joining machine receives it
// from the host: the input is written as save number 1 of the network
// folder (without a companion, as the host sends none) and loaded by a
// started game object over the demo data folder, through its hub, with an
// engineless joining side as the session; a few frames follow. Each input
// gets a freshly started game and session and a fixed random seed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/SystemTime.h"
#include "core/sGameState.h"
#include "fuzz/StartedSystem.h"
#include "game/CGame.h"
#include "net/session/cClientObject.h"
#include "platform/fs/FileSystem.h"
#include "platform/rand/Random.h"
#include "tools/forge/ForgeFile.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

constexpr int FRAMES = 3;
constexpr uint32_t FRAME_MS = 250;
constexpr uint32_t SEED = 12345;
constexpr uint32_t SAVE_NUMBER = 1;

// A joining side without an engine: it sends nothing anywhere.
class EnginelessJoiner final : public cClientObject {
public:
    EnginelessJoiner() : cClientObject(WITHOUT_ENGINE) {}

protected:
    bool TickEngine() override { return true; }
    bool HandToEngine(std::span<const uint32_t> recipients, std::span<const uint8_t> piece) override {
        static_cast<void>(recipients);
        static_cast<void>(piece);
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartedSystem* started = fuzzsupport::SharedStartedSystem();
    if (started == nullptr) return 0;
    const std::string path = SavePath(SaveFolder(true), SaveFileName(SAVE_NUMBER));
    if (!forge::WriteFile(path, std::vector<uint8_t>(data, data + size))) return 0;
    platform::SeedRandom(SEED);
    StampSystemTime();
    {
        CGame game;
        if (!game.Init()) return 0;
        game.MarkDialoguesLoaded();
        started->system.networkObject = std::make_unique<EnginelessJoiner>();
        started->system.clientFlag = 1;
        GetGameState()->networkGame = 1;
        platform::SeedRandom(SEED);
        started->queue.PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME, SAVE_NUMBER, 0, 0, 0,
                                  0, 0, 0, true, 0, 0, 0, 0, -1);
        fuzzsupport::RunHubFrames(game, *started, FRAMES, FRAME_MS);
        started->system.StopNetwork();
        started->system.clientFlag = 0;
        if (sGameState* state = GetGameState()) state->networkGame = 0;
        game.Exit();
        started->queue.Clear();
        GetObjectStateManager().Clear();
    }
    platform::RemoveFile(path);
    SetDebugLogging(false);
    return 0;
}
