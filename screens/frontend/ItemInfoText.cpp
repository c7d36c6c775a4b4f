/*
 * Builds an item's text, giving an empty string when the entry or its item is null.
 */
#include "screens/frontend/ItemInfoText.h"

#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "screens/ingame/ItemIcons.h"

std::string ItemInfoText(const sInventory* entry) {
    return entry != nullptr && entry->item != nullptr ? BuildItemText(*entry->item) : std::string();
}
