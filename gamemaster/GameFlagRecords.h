#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ByteReader;
class ByteWriter;
class cFileHandle;
struct sGameFlag;

// The game flags' section of a saved game: a 32-bit count, then one 20-byte
// record per flag of the game state's list in list order. The link word of
// a record is written as 0: a reader builds its own links.

// Appends the section for the list (null: an empty list).
void WriteGameFlagRecords(ByteWriter& out, const sGameFlag* first);
// Reads a section into a new list; false (out untouched) when the bytes run
// out before the counted records end.
bool ReadGameFlagRecords(ByteReader& in, std::unique_ptr<sGameFlag>& out);

// The game state's flags to a saved game and back. Loading replaces the
// list only when the whole section was read; false with a log line on a
// failed write, a short read or without a game state.
bool SaveGameFlags(cFileHandle* file);
bool LoadGameFlags(cFileHandle* file);
