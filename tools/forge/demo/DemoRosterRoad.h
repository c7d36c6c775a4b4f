#pragma once

#include <string>
#include <string_view>

namespace forge {

// The demo's road as an input script (the README's format): from the main
// menu to single player, New, a character made through every creation page
// (a human fighter, lawful good, named DEMO_ROAD_NAME, on the first figure),
// saved, added to the party with the ready-made character beside it on the
// ring, Start, and a few steps on the first level. It waits for the main
// menu to open (after the opening movie), and counts its frames from then.
std::string DemoRoadScript();
// Writes the road as "road.txt" into the demo folder; false when it cannot
// be written.
bool WriteDemoRoad(std::string_view folder);

inline constexpr const char* DEMO_ROAD_FILE = "road.txt";
inline constexpr const char* DEMO_ROAD_NAME = "Wren";
// The frames from the main menu's opening by which the road has ended and
// its steps are taken.
inline constexpr int DEMO_ROAD_FRAMES = 480;
// The frames of a headless run before the main menu opens: the opening
// movie's five seconds at the 60 frames a second that a headless run's
// movies keep to, and a few for the screens around it.
inline constexpr int DEMO_OPENING_FRAMES = 320;
// The run command's headless frame count when it plays the road
// (scripts/run).
inline constexpr int DEMO_RUN_FRAMES = DEMO_OPENING_FRAMES + DEMO_ROAD_FRAMES;

}  // namespace forge
