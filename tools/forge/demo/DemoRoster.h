#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// The texts of the roster and of character creation: buttons, titles,
// opening descriptions and the ready-made party's names (the rules' own
// texts are AddCharacterTexts').
void AddRosterStrings(std::vector<std::u16string>& strings);
// The pictures of the roster and of the creation pages (panels and buttons
// in the interface's colours; the captions come from the texts).
bool WriteDemoRosterArt(std::string_view folder);

}  // namespace forge
