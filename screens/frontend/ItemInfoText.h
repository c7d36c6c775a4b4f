#pragma once

#include <string>

struct sInventory;

// The tooltip text of a carried item: its name (the generic name with a
// mark while it is unidentified), charges, damage dice, properties, armour
// bonus and spell failure of armour and shields, and weight. Built whole
// and cut once to the screens' 1023 characters; empty for an entry without
// an item or a record.
std::string ItemInfoText(const sInventory* entry);
