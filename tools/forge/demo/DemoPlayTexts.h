#pragma once

#include <string>
#include <vector>

namespace forge {

// The texts the play screen shows as the party explores, loots, rests and
// fights: what a click or a rest cannot do and why, the words over a thing
// (a miss, a saved roll, a creature that flees), the lines of a fight (its
// rolls, criticals, feats, spells lost or kept), the entries of the
// interactive items' menus and the names a treasure's notices use. Each
// goes at the number the game shows it by; a line that follows a
// character's name starts in lower case.
void AddPlayTexts(std::vector<std::u16string>& strings);

}  // namespace forge
