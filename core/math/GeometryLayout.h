#pragma once

#include <cstddef>

// Stored forms of planes and boxes inside level files: 32-bit little-endian
// floats in field order, without padding. Shared by the readers and the
// writers of those files.

// A plane: p0, p1, p2, the normal n (three floats each), then d.
constexpr size_t PLANE_P0_OFFSET = 0;
constexpr size_t PLANE_P1_OFFSET = 12;
constexpr size_t PLANE_P2_OFFSET = 24;
constexpr size_t PLANE_NORMAL_OFFSET = 36;
constexpr size_t PLANE_D_OFFSET = 48;
constexpr size_t PLANE_RECORD_SIZE = 52;

// A box: its eight corners (three floats each), then its six face planes.
constexpr size_t BOX_CORNER_SIZE = 12;
constexpr size_t BOX_FACES_OFFSET = 96;
constexpr size_t BOX_RECORD_SIZE = 408;
