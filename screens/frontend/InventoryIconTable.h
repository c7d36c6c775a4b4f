#pragma once

#include <cstdint>

// The pictures of carried items on the inventory and trade grids, by the
// item record's icon index (0-86), under "./Data/Interface/". The game
// knows the names of the arrow (1), the sling (11) and the quiver (66);
// content supplies the others with its item pictures. An index outside the
// table, or one without a name, shows the fallback picture.
constexpr int32_t INVENTORY_ICON_COUNT = 87;
constexpr int32_t INVENTORY_ICON_NAME_LENGTH = 24;
constexpr const char* FALLBACK_ITEM_ICON = "noicon.bmp";

// The icon's file name: never null, the fallback for an unusable index.
const char* GetInventoryIconName(int32_t iconIndex);
// Names an icon (content or tests); a name of more than 24 characters, or
// an index outside the table, is refused.
bool SetInventoryIconName(int32_t iconIndex, const char* name);
