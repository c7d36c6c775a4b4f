#pragma once

#include "engine/figure/NmVector3.h"

// Helpers shared by the clip players and the root-motion transitions.

// Folds a looping clip's time t back into [0, duration) by whole loops and
// moves the start time forward by the same loops (duration / rate each).
// Computed as a remainder, so it ends for any clock value; a duration or rate
// that is not positive leaves both unchanged (such a clip cannot loop).
void WrapLoopTime(float& t, float& startTime, float duration, float rate);

// The last of count keys whose time is at or before t (key times rising): 0
// before the first key, count - 1 after the last.
int FindKeyAt(const float* times, int count, float t);

// Fraction of t between two key times; 0 when the keys do not span time.
float KeyFraction(float t, float time0, float time1);

// Blends two vectors by an interpolation mode: 0 steps (b only at exactly
// 1.0), 3 eases with SmoothStep, every other mode is linear.
void BlendVectorByMode(int mode, const NmVector3& a, const NmVector3& b, float f, NmVector3& out);

class NmMatrix;

// m x (p, 1): the point p through the matrix.
NmVector3 TransformByMatrix(const NmMatrix& m, const NmVector3& p);
