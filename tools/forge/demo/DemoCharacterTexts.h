#pragma once

#include <string>
#include <vector>

namespace forge {

// The texts of the characters' rules that character creation, the
// character sheet and the level-up screen all show: the names and
// descriptions of the races, classes and alignments, and the names, short
// names and descriptions of the abilities, each at the number its rules
// table gives; and the words of the spell lists' headings and the spell
// choices' titles (the names of the spell levels, "Choose", "spells").
void AddCharacterTexts(std::vector<std::u16string>& strings);

}  // namespace forge
