#pragma once

#include <cstdint>

struct sRtObject;

// Dead reckoning: between updates from the network, active real and event
// objects move on by their rates of change, as their method bits choose
// (DR_VELOCITY, DR_ACCELERATION, DR_GP_DATA; DR_CUSTOM objects are moved by
// the application). Times are net times in ms; a step reaches from the
// object's reckoning time to now.

// Moves every object in use, newest first, to the current net time.
void obj_DeadReckon();
// 1; -1 when the object was not moved because its last reckoning is more
// than 60 s old (it stays frozen until an update) or its method is custom.
int32_t obj_DeadReckonReal(sRtObject& record, uint32_t now);
int32_t obj_DeadReckonEvent(sRtObject& record, uint32_t now);
// Advances each element of the general-purpose variable by its rate over
// the step (integers truncated toward zero, kept to their width): 1; 5 for
// a size code above 72.
int32_t obj_ExtrapolateGpData(uint8_t sizeCode, uint8_t* data, const uint8_t* rates, float seconds);
