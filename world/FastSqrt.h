#pragma once

// The table-driven square root of the collision queries: one table read and
// a few integer operations, accurate to about one part in 65536 (the lowest
// 8 mantissa bits of the argument are ignored).

// Fills the square-root table; the system object does it first of all at
// start-up, before anything can ask for a root.
void BuildFastSqrtTables();
// The square root of x, which must be 0 or positive (a sum of squares).
float FastSqrt(float x);
