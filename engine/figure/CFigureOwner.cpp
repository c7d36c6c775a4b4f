/*
 * Supplies zero positions and view offsets for owners that do not override them.
 */
#include "engine/figure/CFigureOwner.h"

CFigureOwner::~CFigureOwner() = default;

void CFigureOwner::GetPosition(float out[3]) const {
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
}

void CFigureOwner::GetViewOffset(float& x, float& y) const {
    x = 0.0f;
    y = 0.0f;
}
