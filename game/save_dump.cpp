// Prints a saved game as the game reads it. Run in a game folder (the data
// of the save's level and the "savegames" folder, or "mpsaves" for a
// network game's save, under the working directory):
//   save_dump [--network] <save number | tqs_NNNNNNNNNN.sav>
// The save is loaded by the game object's own reader, headless (a network
// game's into a session that connects to nothing), and its sections and the
// loaded game are printed.
#include <iostream>

#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/SaveDump.h"
#include "net/session/cNetworkObject.h"
#include "platform/window/HeadlessWindow.h"

int main(int argc, char** argv) {
    uint32_t number = 0;
    bool network = false;
    if (!ParseSaveDumpArguments(argc, argv, number, network)) {
        std::cerr << "usage: save_dump [--network] <save number | tqs_NNNNNNNNNN.sav>\n";
        return 2;
    }
    if (!LoadStringTable()) std::cerr << "save_dump: no string table; texts stay empty\n";
    cMessageManager queue;
    SetMessageManager(&queue);
    platform::HeadlessWindow window;
    CSystem system;
    SetSystem(&system);
    int status = 1;
    if (system.Init(&window, false)) {
        CGame game;
        if (game.Init()) {
            if (network) {
                system.networkObject = MakeDumpSession();
                if (sGameState* state = GetGameState()) state->networkGame = 1;
            }
            status = DumpSave(game, number, std::cout, std::cerr) ? 0 : 1;
        } else {
            std::cerr << "save_dump: the game object cannot start here\n";
        }
        game.Exit();
    } else {
        std::cerr << "save_dump: the system object cannot start here\n";
    }
    SetSystem(nullptr);
    system.Shutdown();
    SetMessageManager(nullptr);
    FreeStringTable();
    return status;
}
