#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// The painted backdrop of every fixture level: one colour at the farthest
// depth, so that whatever stands on the level is drawn over it.
inline constexpr uint8_t FIXTURE_BACKDROP_RED = 30;
inline constexpr uint8_t FIXTURE_BACKDROP_GREEN = 60;
inline constexpr uint8_t FIXTURE_BACKDROP_BLUE = 220;
// Every figure of the fixtures: crossed boards of this half width and
// height, skinned with the one-colour texture "red.tga".
inline constexpr float FIXTURE_FIGURE_HALF = 14.0f;
inline constexpr float FIXTURE_FIGURE_HEIGHT = 70.0f;

// Writes a data folder the game can start in and play into the working
// folder: the demo data (string table, fonts, settings, rules tables,
// creature list, the map files of level 1) and, for each level id, the
// content builder's small level under that level's own file names (start
// points 1 and 2, an encounter of the creatures 100 and 200, a container, a
// door, a light) with the fixture backdrop; the figures of the six
// ready-made characters (a clip under every action name of a character
// figure) and of the creatures (idle, walk, attack, hit and death), every
// clip standing still, and their texture. False when a file cannot be
// written.
bool WriteFixtureLevels(const std::vector<int32_t>& levelIds);
// Adds the small level of each level id, with the fixture backdrop, to a
// folder WriteFixtureLevels wrote. False when a file cannot be written.
bool WriteFixtureLevelFiles(const std::vector<int32_t>& levelIds);
// Gives the figures of the fixture levels a walk that carries them forward
// (the characters' walks and runs of every weapon stance; the other clips
// stay still), so that characters and creatures sent somewhere get there.
inline constexpr float FIXTURE_WALK_PER_SECOND = 60.0f;
void WriteWalkingFixtureFigures();

}  // namespace testsupport
