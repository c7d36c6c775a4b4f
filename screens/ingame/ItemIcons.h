#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CEquipment;

// An item's inventory icon and its information text, as the trade window
// and the inventory lay out items on their 14 x 7 grids of 25-pixel cells.

// Side of one grid cell in pixels.
constexpr int32_t ITEM_CELL_SIZE = 25;
// The longest information text kept, in characters.
constexpr size_t ITEM_TEXT_LIMIT = 1024;
// The star drawn behind a magic item's icon while item highlighting is on.
constexpr const char* ITEM_MARK_PICTURE = "./Data/Interface/starburst.bmp";
// The interface sound an icon plays when a drag starts on it.
constexpr int32_t ITEM_ICON_SOUND = 6;

// The picture file of an icon number of the item table ("arrow.bmp"); ""
// outside the table.
const char* InventoryIconName(int32_t iconIndex);
// The picture's path in the interface folder; outside the table, the path
// of the picture of an item without one ("noicon.bmp"), so that every item
// can be seen, dragged and traded.
std::string InventoryIconPath(int32_t iconIndex);

// The price line a merchant trade adds to the text: none, the merchant's
// asking price (the merchant's own goods) or what the merchant pays.
enum class ItemPriceLine : uint8_t { NONE, BUY, SELL };
struct sItemPrice {
    ItemPriceLine line = ItemPriceLine::NONE;
    // The merchant's buy or sell factor applied to the item's price.
    float factor = 0.0f;
};

// The information text of an item: its name (the unidentified name and a
// star while it is not identified), its quantity, damage dice, properties,
// armour lines and weight, and the price line; at most ITEM_TEXT_LIMIT
// characters. Numbers come from the item's record; names from the item
// names and the string table. Empty without a record.
std::string BuildItemText(const CEquipment& item, const sItemPrice& price = {});

// The widgets of one item on a grid.
struct sItemIconWidgets {
    int32_t icon = -1;
    int32_t mark = -1;
};

// Makes the item's icon at (x, y), sized by its record's cells: a drag icon
// of its picture that reports drags and drops to the owner's address, plays
// the grab sound and carries the text as its tooltip; under it, while the
// world highlights magic items, the star mark of an item with a property.
// Both are placed and shown. No widgets without an interface or a record.
sItemIconWidgets AddItemIcon(const CEquipment& item, int32_t x, int32_t y, int32_t ownerId, int32_t ownerType,
                             const std::string& text);
