#pragma once

#include <string>
#include <vector>

namespace forge {

// The names and descriptions of the demo's arcane and divine spells, each
// at its spell row's text numbers: every spell reads as a spell of its own
// in the spell lists, the spell sheets and the choice pages.
void AddSpellTexts(std::vector<std::u16string>& strings);

}  // namespace forge
