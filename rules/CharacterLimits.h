#pragma once

#include <cstddef>
#include <string>

class CPlayerCharacter;

// The limits a character that another machine sends must keep: what
// character creation and the levels its experience gives can make of it.
//
// - Levels: one to eight classes of known ids, each of at least one level,
//   all together no more than the experience reaches in the level table,
//   and experience no more than its last threshold.
// - Abilities: from the least to the most that creation gives (3 to 18, with
//   the race's adjustment), the most raised by one every fourth level.
// - Hit points: the maximum at least 1 and at most every level's whole hit
//   die with the Constitution modifier and the hardy feat's points; the
//   current no more than the maximum.
// - Skills: no rank above the highest a class skill has at the character's
//   level, and no more unspent points than all its levels give.
// - Feats: only the feats the rules know, and no more than creation, every
//   third level and the fighter's bonus feats give.
// - Items: no more than MAX_CARRIED_ITEMS.
inline constexpr size_t MAX_CARRIED_ITEMS = 800;

// Whether the character keeps to every limit; when not, breach tells the
// first one it breaks, in words ("ability 0 is 255, the most is 20").
bool KeepsCharacterLimits(const CPlayerCharacter& character, std::string& breach);
