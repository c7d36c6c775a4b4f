// The game master's sections of a saved game: its record (gmSaveData) read
// as each layout version holds it, over a level with held encounters and
// player characters, and the game flags' section.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "fuzz/FuzzSupport.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameFlagRecords.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr const char* SECTION = "section.txt";
constexpr int32_t VERSIONS[] = {16, 17, 18, 24};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    sGameState state;
    SetGameState(&state);
    {
        // The inner block destroys the world and the game master while the state is still alive
        // and installed.
        CWorld world;
        CGameMaster master;
        state.world = &world;
        state.gameMaster = &master;
        for (int i = 0; i < 2; ++i) {
            auto character = std::make_unique<CBrelActor>();
            character->thingType = THING_TYPE_PLAYER_CHARACTER;
            world.GetActorList().Add(std::move(character));
        }
        master.world = &world;
        for (int32_t number : {3, 5}) {
            // The count is the index of the next free slot and goes up only after the number is
            // set, so encounters 3 and 5 take neighbouring slots.
            master.encounters[master.encounterCount] = std::make_unique<CEncounter>();
            master.encounters[master.encounterCount++]->encounterNumber = number;
        }
        cFileHandle file;
        for (int32_t version : VERSIONS) {
            // Each version reads the same bytes from the start, into the same game master, so a
            // later load runs over whatever the earlier ones left.
            if (!fuzzsupport::ReopenScratchFile(file, SECTION)) break;
            master.LoadFile(&file, version);
        }
        if (fuzzsupport::ReopenScratchFile(file, SECTION)) LoadGameFlags(&file);
        state.gameFlags.reset();
        // The state outlives this block, so its pointers are cleared before the objects they name
        // are destroyed.
        state.world = nullptr;
        state.gameMaster = nullptr;
    }
    // The state is a local variable and must not stay installed after the return.
    SetGameState(nullptr);
    return 0;
}
