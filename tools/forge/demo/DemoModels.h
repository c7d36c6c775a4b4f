#pragma once

#include <string_view>

namespace forge {

// The scenery models of the demo's levels, named as their markers name
// them (without ".wsm"): stretches of wall as long as a wall unit, a pillar,
// a tree and a rock.
inline constexpr const char* DEMO_WALL_MODEL = "ruinwall";
inline constexpr const char* DEMO_PILLAR_MODEL = "pillar";
inline constexpr const char* DEMO_TREE_MODEL = "tree";
inline constexpr const char* DEMO_ROCK_MODEL = "rock";
// A wall model's length along x, thickness and height.
inline constexpr float DEMO_WALL_LENGTH = 120.0f;
inline constexpr float DEMO_WALL_THICKNESS = 16.0f;
inline constexpr float DEMO_WALL_HEIGHT = 56.0f;

// Writes under "<folder>/data/wsm" the scenery models, the models the game
// keeps cached for weapons and tools, the treasure piles' models and the
// closed door's blocker, with their textures under "<folder>/data/ink": plain
// boxes shaded by the level's lights. False when a file cannot be written.
bool WriteDemoModels(std::string_view folder);

}  // namespace forge
