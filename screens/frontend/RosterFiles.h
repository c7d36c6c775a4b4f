#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPlayerCharacter;
class CWorld;

// The roster folder "./roster/": one file per saved character, "tq_*.pc",
// each the character's kind word (2) followed by its save record. Players
// share these files, so every one is read as outside input. Game thread only.

inline constexpr const char* ROSTER_FOLDER = "./roster/";
inline constexpr const char* ROSTER_PATTERN = "tq_*.pc";

// Names (not paths) of the roster files, sorted by byte value.
std::vector<std::string> ListRosterFiles();
// The file name of a roster number: "tq_%010u.pc".
std::string RosterFileName(uint32_t number);

// Reads the roster file of that name into the world's registry: the
// character, and its items that have a model, which it wears again as
// saved. Null (logged) when the file cannot be opened or read; nothing is
// then added.
CPlayerCharacter* LoadRosterCharacter(const std::string& fileName, CWorld& world);

// Deletes the roster file of that name (made writable first). A name that
// is not a roster file name, or a file that is gone, is logged and false.
bool DeleteRosterFile(const std::string& fileName);

// Saves the character as a new roster file: written under a temporary name,
// read back and checked, then given the name of the number, or, when that
// name is taken, of the next lower free number (the name is never
// overwritten). The folder is made when missing. The name written, or ""
// (logged, nothing left behind) when it could not be written.
std::string SaveNewRosterCharacter(CPlayerCharacter& character, uint32_t number);
