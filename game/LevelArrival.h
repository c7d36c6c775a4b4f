#pragma once

#include <cstdint>

class CMappingModeInterface;
class CWorld;

// What the application adds to the world's level change.

// The world's level change (CWorld::LoadLevel), then the automap's pictures
// of the overland map and of the new level, which becomes the current one.
// Without an automap, or when a picture cannot be made, it is logged and
// the load goes on. False when the world cannot load the level.
bool LoadLevelWithMaps(CWorld& world, CMappingModeInterface* automap, int32_t id, int32_t startMarker);

// Makes the ready-made party (four characters, six with sixMembers) from the
// built-in templates, adds it to the world's registry with the first member
// selected, completes each member as every new character (SetUpNewCharacter)
// and stands it in formation at the actor starting point of the
// number (-1 any, below -1 none: the point and heading 0). A number the
// level lacks falls back to any starting point (heading 0), then to the
// point; both logged. The flag byte is ignored. False only when a character
// cannot be made; the characters made so far stay in the registry.
bool PlacePartyAtStart(CWorld& world, int32_t startMarker, float x, float y, float z, uint8_t value, bool sixMembers);
