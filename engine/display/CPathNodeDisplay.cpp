/*
 * Anchors the interface's virtual destructor, and with it the vtable, here.
 */
#include "engine/display/CPathNodeDisplay.h"

CPathNodeDisplay::~CPathNodeDisplay() = default;
