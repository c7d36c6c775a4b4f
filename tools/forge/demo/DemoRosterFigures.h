#pragma once

#include <cstdint>
#include <set>
#include <string_view>

namespace forge {

// The figures of every character model that character creation offers (the
// ready-made party's among them): a blocky person per model, as tall as its
// race, with a clip for every action a character figure loads (its walks
// carry it forward at DEMO_WALK_PER_SECOND, its runs at twice that, in its
// death it falls over and in its sleep it lies, the others stand), skinned "pc<model>v1.tga" whose clothes take a colour of
// their own for each texture variant 1 to 4; and the figures' blob shadow
// "shadow02.ink" and the walk's destination marker "xmarker.ink". False when
// a file cannot be written.
bool WriteDemoCharacterFigures(std::string_view folder);

// The character models that character creation offers.
std::set<int32_t> DemoCharacterModels();

inline constexpr float DEMO_WALK_PER_SECOND = 60.0f;
// The clothes' colour (565) of a character model's texture variant 1-4.
uint16_t DemoCharacterColour(int32_t model, int32_t variant);
// The height of a character model's figure in world units.
float DemoCharacterHeight(int32_t model);

}  // namespace forge
