#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

class CGame;
class cNetworkObject;

// The save_dump tool's work: a saved game read by the game object's own
// reader and printed. The save is loaded into the game's world as a load
// from the menus does; then each section of the file is printed with the
// byte where it begins and its length, followed by what the game holds
// after the load: the header, level, clock and options, the game flags,
// the dialogue variables and named characters that are set, every thing
// of the registry and the party; a network game's save prints the session's
// part in place of the story. The folder is that of the running mode
// ("./mpsaves" in a network game). False (with the reason printed to err)
// when the game refuses the save.
bool DumpSave(CGame& game, uint32_t number, std::ostream& out, std::ostream& err);

// The tool's arguments: an optional "--network" (the save is a network
// game's, in "./mpsaves"), then the save number or file name
// "tqs_NNNNNNNNNN.sav". False for anything else.
bool ParseSaveDumpArguments(int argc, const char* const* argv, uint32_t& number, bool& network);

// The session a network game's save is read into by the tool: the hosting
// side without an engine, which connects to nothing.
std::unique_ptr<cNetworkObject> MakeDumpSession();
