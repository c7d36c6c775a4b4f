#pragma once

class cFileHandle;
struct sInventory;

// The stored form of one inventory entry in a saved game: its bytes except
// the item and next-entry words, which are written as zero and rebuilt by
// the loader. Shared by the rules actors and the treasure piles.

// Writes the 16 bytes; false when the write fails (no log line: the caller
// names itself in its own).
bool WriteInventoryEntry(cFileHandle* file, const sInventory& entry);
// Reads 16 bytes into the entry's equipped byte, flag, slot mask, grid
// cell and page id; the item and next-entry links stay as they are. False,
// the entry untouched, on a short read.
bool ReadInventoryEntry(cFileHandle* file, sInventory& entry);
