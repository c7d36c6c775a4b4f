#pragma once

#include <string_view>

namespace forge {

// The demo's dialogue project: the greeting that a dialogue marker near the
// first start point plays while the variable "visited" is 0, and a farewell.
inline constexpr const char* DEMO_GREETING = "welcome";
inline constexpr const char* DEMO_FAREWELL = "farewell";
inline constexpr const char* DEMO_VISITED_VARIABLE = "visited";

// Writes the project into "<folder>/data/dialogue/"; false when a file
// cannot be written.
bool WriteDemoDialogues(std::string_view folder);

}  // namespace forge
