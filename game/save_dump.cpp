// Prints a saved game as the game reads it. Run in a game folder (the data
// of the save's level and the "savegames" folder under the working
// directory):
//   save_dump <save number | tqs_NNNNNNNNNN.sav>
// The save is loaded by the game object's own reader, headless, and its
// sections and the loaded game are printed.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/SaveDump.h"
#include "platform/window/HeadlessWindow.h"

namespace {

bool ParseNumber(std::string_view text, uint32_t& number) {
    if (ParseSaveFileName(text, number)) return true;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), number);
    return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t number = 0;
    if (argc != 2 || !ParseNumber(argv[1], number)) {
        std::cerr << "usage: save_dump <save number | tqs_NNNNNNNNNN.sav>\n";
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
