#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// The demo's key map and the hot-key list that tells it: Escape, F1, Tab,
// Space and C, the number keys 1 to 6 for the party's members, P, I, K, A,
// D and F for the selected member's action menus, F2 to F11 for its quick
// slots, and R, M, V and O for the play options.
std::string DemoKeyMapText();
// Writes "keymap.txt" into the folder; false when it cannot be written.
bool WriteDemoKeyMap(std::string_view folder);
// Puts the hot-key list's texts (its heading and a row for each group of
// keys) into the string table being built.
void AddDemoHotKeyTexts(std::vector<std::u16string>& strings);

}  // namespace forge
