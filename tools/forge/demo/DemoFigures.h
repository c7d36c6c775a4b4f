#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/forge/figure/FigureDesc.h"

namespace forge {

// The creature figures the demo's monsters use (figure-type ids).
inline constexpr uint32_t DEMO_WOLF_FIGURE = 0;
inline constexpr uint32_t DEMO_ORC_FIGURE = 7;
inline constexpr uint32_t DEMO_GHOUL_FIGURE = 13;
inline constexpr uint32_t DEMO_HERMIT_FIGURE = 15;
inline constexpr uint32_t DEMO_MERCHANT_FIGURE = 28;
// The objects' figures: a door 110 long hung at its left end (a door
// marker's model number 1), a chest (model number 32) and the stairs down
// (model number 66).
inline constexpr uint32_t DEMO_DOOR_FIGURE = 67;
inline constexpr uint32_t DEMO_CHEST_FIGURE = 112;
inline constexpr uint32_t DEMO_STAIRS_FIGURE = 146;
inline constexpr float DEMO_DOOR_LENGTH = 110.0f;
// The wolf: a beast on four legs facing -y (the heading 0), its body this
// long and its back this high, its legs this share of that height, its
// head reaching this far in front of its body.
inline constexpr float DEMO_WOLF_LENGTH = 44.0f;
inline constexpr float DEMO_WOLF_HEAD_LENGTH = 12.0f;
inline constexpr float DEMO_WOLF_HEIGHT = 26.0f;
inline constexpr float DEMO_WOLF_LEG_SHARE = 0.45f;

// The demo's people: blocky figures facing -y (the heading 0) from the
// feet at z 0 to the height, their legs, torso with arms and head on bones
// of their own, broader by the girth factor, and the hands' bones that
// held items hang on (below). Their texture is 8 x 8 texels in four
// blocks: clothes (the torso and the sleeves), legs, skin (the face) and
// hair (DemoPersonTexels).
NatFigureDesc DemoPerson(float height, float girth, const std::string& texture);
// The clips of such a figure under every action name a character figure
// loads: still, but for the walks and runs, the death, in which it falls
// over, and the sleep, in which it lies where it fell.
std::vector<std::pair<std::string, NatAnimationDesc>> DemoPersonClips(const NatFigureDesc& figure);
// How long a fall takes.
inline constexpr float DEMO_FALL_MS = 800.0f;
// The texels of such a texture, 0x00RRGGBB, row by row.
std::vector<uint32_t> DemoPersonTexels(uint32_t clothes, uint32_t legs, uint32_t skin, uint32_t hair);
inline constexpr uint32_t DEMO_PERSON_TEXTURE_SIZE = 8;
// A person's skin and hair colours (0x00RRGGBB), chosen by any number.
uint32_t DemoSkinTone(size_t choice);
uint32_t DemoHairColour(size_t choice);
// The hands' bones of the demo's people, named as the game looks for them:
// the weapon hand's, a shield's and a bow's.
inline constexpr const char* DEMO_WEAPON_BONE = "weapon";
inline constexpr const char* DEMO_SHIELD_BONE = "shield";
inline constexpr const char* DEMO_BOW_BONE = "bow";

// Writes, below "<folder>/Data/Anims", the figures of the story's people
// (the character models that character creation does not offer), of the
// demo's creatures (a wolf, an orc, a ghoul) and of its
// objects (a door that swings open, a chest whose lid opens, the stairs
// down), each with its clip bank and its texture in "<folder>/data/ink":
// every clip the creature's name table lists (still, but for the walk and
// the run, which carry it forward). False when a file cannot be written.
bool WriteDemoFigures(std::string_view folder);

}  // namespace forge
