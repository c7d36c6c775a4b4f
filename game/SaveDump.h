#pragma once

#include <cstdint>
#include <iosfwd>

class CGame;

// The save_dump tool's work: a saved game read by the game object's own
// reader and printed. The save is loaded into the game's world as a load
// from the menus does; then each section of the file is printed with the
// byte where it begins and its length, followed by what the game holds
// after the load: the header, level, clock and options, the game flags,
// the dialogue variables and named characters that are set, every thing
// of the registry and the party. False (with the reason printed to err)
// when the game refuses the save.
bool DumpSave(CGame& game, uint32_t number, std::ostream& out, std::ostream& err);
