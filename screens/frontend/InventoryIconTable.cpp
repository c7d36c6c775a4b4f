/*
 * Keeps icon names in one table shared by the whole program, created with three names on first
 * use. Lookup and renaming both go through Names(), and a slot without a name yields the fallback
 * picture.
 */
#include "screens/frontend/InventoryIconTable.h"

#include <array>
#include <cstring>
#include <string>

namespace {

std::array<std::string, INVENTORY_ICON_COUNT>& Names() {
    static std::array<std::string, INVENTORY_ICON_COUNT> names = [] {
        std::array<std::string, INVENTORY_ICON_COUNT> table;
        table[1] = "arrow.bmp";
        table[11] = "slngshot.bmp";
        table[66] = "quiver.bmp";
        return table;
    }();
    return names;
}

}  // namespace

const char* GetInventoryIconName(int32_t iconIndex) {
    if (iconIndex < 0 || iconIndex >= INVENTORY_ICON_COUNT) return FALLBACK_ITEM_ICON;
    // A reference, not a copy: the returned pointer looks into the table, so renaming the same
    // icon can invalidate it.
    const std::string& name = Names()[static_cast<size_t>(iconIndex)];
    return name.empty() ? FALLBACK_ITEM_ICON : name.c_str();
}

bool SetInventoryIconName(int32_t iconIndex, const char* name) {
    if (iconIndex < 0 || iconIndex >= INVENTORY_ICON_COUNT || name == nullptr) return false;
    if (std::strlen(name) > static_cast<size_t>(INVENTORY_ICON_NAME_LENGTH)) return false;
    Names()[static_cast<size_t>(iconIndex)] = name;
    return true;
}
