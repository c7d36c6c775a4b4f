#pragma once

#include <memory>
#include <vector>

class CEquipment;
class CWorld;
class cFileHandle;
struct sInventory;

// The stored form of the items a holder carries in a saved game: per item
// its inventory entry (16 bytes, the item and next-entry words written as
// zero and rebuilt by the loader) and the item's equipment record. Shared
// by the rules actors and the treasure piles.

// Writes the entry's 16 bytes; false when the write fails.
bool WriteInventoryEntry(cFileHandle* file, const sInventory& entry);
// Reads 16 bytes into the entry's equipped byte, flag, slot mask, grid cell
// and page id; the item and next-entry links stay as they are. False, the
// entry untouched, on a short read.
bool ReadInventoryEntry(cFileHandle* file, sInventory& entry);

// Writes the entry and its item's record. False when either write fails or
// the entry holds no item; the entry's failure is logged with the text given
// (the equipment object logs its own).
bool SaveCarriedItem(cFileHandle* file, const sInventory& entry, const char* entryFailure);
// Reads one entry and its item's record, keeps the new item object in owned
// and appends the entry at the end of the list. The entry, or null when a
// read fails (a short entry logged with the text given).
sInventory* LoadCarriedItem(cFileHandle* file, CWorld* owner, int32_t saveVersion, std::unique_ptr<sInventory>& list,
                            std::vector<std::unique_ptr<CEquipment>>& owned, const char* entryFailure);
