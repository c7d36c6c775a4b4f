#pragma once

#include <string>

struct sInventory;

// The tooltip text of a carried item (the item text the trade window shows,
// without a price); empty for an entry without an item or a record.
std::string ItemInfoText(const sInventory* entry);
