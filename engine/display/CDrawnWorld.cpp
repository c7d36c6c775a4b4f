/*
 * Anchors the interface's virtual destructor, and with it the vtable, here.
 */
#include "engine/display/CDrawnWorld.h"

CDrawnWorld::~CDrawnWorld() = default;
