#pragma once

#include <string_view>

namespace forge {

// Writes the pictures of the mouse cursor's slots ("Data/Interface/cursor*.bmp",
// 40 x 40, pure green as the see-through key), each a shape of its own
// colour so that a player sees the cursor change over creatures, doors,
// piles and the floor, and the selection rings that mark the thing under
// the pointer ("data/ink/circle.ink", "circle2.ink", "circle3.ink": a ring
// in green, yellow and red). False when a file cannot be written.
bool WriteDemoCursors(std::string_view folder);

}  // namespace forge
