/*
 * Holds the out-of-line destructor of the abstract interface for drawn things.
 */
#include "engine/scene/CDrawnThing.h"

CDrawnThing::~CDrawnThing() = default;
