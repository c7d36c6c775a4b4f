#pragma once

#include <cstdint>

#include "core/math/ColorValue.h"
#include "core/math/Vector3.h"

class CMarkerManager;
class cRenderedThing;
class sMarkerRecord;
struct sGameFlag;

// The marker kinds that make things, items and sounds, and what they share.

// Angles of marker records are degrees, turned into radians by this factor;
// ranges are stored in units of 12 world units.
inline constexpr float MARKER_DEGREES_TO_RADIANS = 0.01745328f;
inline constexpr float MARKER_RANGE_UNIT = 12.0f;

bool TriggerThingMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key);
bool TriggerItemMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key);
bool TriggerSoundMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key);
bool TriggerTreasureMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key);

// Turns a thing by three angles in degrees about x, y and z (the x angle as
// stored, negated here): its facing is the z angle, its orientation the
// rows of Rx Ry Rz. rows receives the three rows of that matrix.
void OrientMarkerThing(cRenderedThing& thing, int16_t angleX, int16_t angleY, int16_t angleZ, Vector3 rows[3]);
// A packed colour of a marker (alpha in the top byte) as a float colour.
ColorValue MarkerColour(uint32_t argb);
// The first game flag of any kind named like the name (8 characters, case
// ignored), or of the given kind; null when none.
const sGameFlag* FindGameFlagNamed(const char* name);
const sGameFlag* FindGameFlagOfKind(uint8_t kind, const char* name);
