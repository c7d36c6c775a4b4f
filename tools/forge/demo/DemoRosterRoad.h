#pragma once

#include <string>
#include <string_view>

namespace forge {

// The demo's road as an input script (the README's format): from the main
// menu to single player, New, a character made through every creation page
// (a human fighter, lawful good, named DEMO_ROAD_NAME, on the first figure),
// saved, added to the party with the ready-made character beside it on the
// ring, Start, and a few steps on the first level. It counts frames from
// the first frame of the run.
std::string DemoRoadScript();
// Writes the road as "road.txt" into the demo folder; false when it cannot
// be written.
bool WriteDemoRoad(std::string_view folder);

inline constexpr const char* DEMO_ROAD_FILE = "road.txt";
inline constexpr const char* DEMO_ROAD_NAME = "Wren";
// The frame by which the road has ended and its steps are taken; the run
// command's headless frame count when it plays the road (scripts/run).
inline constexpr int DEMO_ROAD_FRAMES = 480;

}  // namespace forge
