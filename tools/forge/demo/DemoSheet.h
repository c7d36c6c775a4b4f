#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// Writes the pictures of the character sheet (pop-up and full sheets, gems,
// tabs, the inventory grid, slots, drop area and item pictures) and of the
// level-up pop-ups into the folder, with the sounds of the sheet's gems,
// arrows and icons and the level-up's fanfares. False when a file cannot be
// written.
bool WriteDemoSheet(std::string_view folder);
// The texts those screens show: summary labels, tab names, the rules
// tables' names, notices and the level-up titles.
void AddSheetStrings(std::vector<std::u16string>& strings);

}  // namespace forge
