#pragma once

#include <string_view>

namespace forge {

// The string numbers the game's start-up reads.
inline constexpr int DEMO_STRING_COUNT = 1850;

// Writes a small data folder the game can start in: the string table
// "sfDat.dat" with the texts start-up reads (the debug-flag keywords, the
// pause notices, the message-box texts, the interface's words), the five
// interface fonts "data/fonts/font0" to "font4", the key map "keymap.txt",
// the settings file "zarn2.ini" with the install key, "data/options.prf",
// the world's data of WriteDemoWorld (rules tables, creature list, the map
// files of level 1 and of the first level of a new game), the dialogue
// project of WriteDemoDialogues, the front end's pictures, texts and sounds
// of WriteDemoFrontEnd, the figures of every character model, the road the
// run command plays headless ("road.txt") and the "Data/Bink" and
// "savegames" folders. False when a file cannot be written.
bool WriteDemoData(std::string_view folder);

// Writes the whole demo folder a newcomer plays: WriteDemoData, then the
// movies, the figures of the characters and creatures, the playable levels
// with their sounds, the random dungeon's tiles and the debug-flag file that
// opens the level select from the main menu. Writing over an older demo
// folder keeps what the player made in it: saved games and characters
// (the network roster's ready-made characters included), the options and
// the settings file's own sections and keys. False when a file cannot be
// written.
bool WriteDemoFolder(std::string_view folder);

// The file of a demo folder that names the content builder that wrote it,
// so that the run command writes the folder again after the builder changed.
inline constexpr const char* DEMO_STAMP_FILE = "forge_demo.stamp";
// Writes the builder's identity (1 to 128 letters and digits, such as a
// checksum of the builder) as the folder's stamp, with a line end. False,
// writing nothing, for another identity, or when the file cannot be written.
bool WriteDemoStamp(std::string_view folder, std::string_view identity);

// The keyword of debug-flag line n (0-7) in the demo string table.
const char* DemoCheatKeyword(int line);

}  // namespace forge
