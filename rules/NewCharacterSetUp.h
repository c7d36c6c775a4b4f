#pragma once

#include <array>
#include <cstdint>

class CPlayerCharacter;

// What every new first-level character is given once its race, class, ability
// scores and first hit points are set and it stands in the registry of the
// game's current world: its feats, its class-feature bits, its first skill
// ranks and its starting equipment.

// The five starting item ids (-1 none) of a class 0-7 and race 0-5; all -1
// outside the tables.
std::array<int32_t, 5> GetStartingEquipment(int32_t classId, int32_t race);
// The class-feature bits a class 0-7 starts with; 0 outside the table.
uint32_t GetStartingClassFeatureBits(int32_t classId);

// Grants the feats (one, one more for race 0, one more for class 0) from
// the class's feat preferences, the class-feature bits, the skill points of
// the first level, and creates, carries and equips the starting items in the
// character's world, each entered in the world's registry. An item id that
// the item table lacks is skipped with a log line. Nothing for null.
void SetUpNewCharacter(CPlayerCharacter* character);
