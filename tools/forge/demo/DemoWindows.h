#pragma once

#include <string_view>

namespace forge {

// Writes the pictures and textures of the play screen's windows into the
// folder: the game bar with its clock, the party panel with its hit-point
// tubes in the six party colours, the initiative strip, the talk window,
// the message box, and the loading pictures with the
// loading bar. False when a file cannot be written.
bool WriteDemoWindows(std::string_view folder);

}  // namespace forge
