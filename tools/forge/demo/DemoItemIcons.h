#pragma once

#include <cstdint>
#include <string_view>

namespace forge {

// The icon numbers of the demo's items, each item's picture in the item
// table's icon list.
namespace demo_icon {
inline constexpr int ARROWS = 1;
inline constexpr int SHORT_SWORD = 2;
inline constexpr int LONG_SWORD = 3;
inline constexpr int QUARTERSTAFF = 4;
inline constexpr int HAND_AXE = 5;
inline constexpr int MACE = 6;
inline constexpr int POTION = 7;
inline constexpr int SHIELD = 8;
inline constexpr int DAGGER = 9;
inline constexpr int BOW = 10;
inline constexpr int SLING = 11;
inline constexpr int RING = 12;
inline constexpr int AMULET = 13;
inline constexpr int STAFF = 14;
inline constexpr int GREAT_AXE = 15;
inline constexpr int ARMOUR = 20;
inline constexpr int STUDDED_ARMOUR = 21;
inline constexpr int SCALE_ARMOUR = 22;
inline constexpr int SMALL_ARMOUR = 23;
inline constexpr int CLOAK = 30;
inline constexpr int RATIONS = 31;
inline constexpr int QUIVER = 66;
}  // namespace demo_icon

// The red of the potions' picture.
inline constexpr uint32_t DEMO_POTION_RED = 0xC82828;

// Writes the inventory's item pictures into the folder: for each icon
// number the demo's items use, a picture of what the item is on a tile as
// large as its item's cells on the grid; every other icon number, and the picture
// of an item without an icon, a closed bag. False when a file cannot be
// written.
bool WriteDemoItemIcons(std::string_view folder);

}  // namespace forge
