#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/forge/figure/FigureDesc.h"

// Simple figures and clips of the content builder, for demo folders and test
// fixtures: a board figure that shows from any heading, clips that turn its
// body and carry its root, and the files of a figure type.
namespace forge {

// A one-bone figure standing on its root: two crossed boards, in the x-z
// and the y-z plane, each with both faces, x and y within +-half and z from
// 0 to height, textured with the named texture. It shows from any heading.
NatFigureDesc StandingFigure(float half, float height, const std::string& texture);
// A box of a figure's mesh, on the named bone, its faces sampling the
// texture at one texture coordinate.
struct FigureBox {
    float x0, y0, z0, x1, y1, z1;
    int32_t texCoord;
    const char* bone;
};
// A figure whose mesh is made of boxes, each box on a bone of its own below
// the root "root". A bone stands at the middle of the lowest face of its
// boxes (a bone's box always holds the bone's origin, so the figure's
// bounds stay close about it), except the pivot bone, which stands at the
// root's origin so that its clips turn it about that point. Every face is
// written both ways round, so it shows from any side.
NatFigureDesc BoxFigure(const std::vector<FigureBox>& boxes, const std::string& texture,
                        const std::vector<std::array<float, 2>>& texCoords, const std::string& pivotBone = "");
// A clip of 1000 ms whose root moves forward (toward -y, the heading 0) by
// the distance and nothing else moves.
NatAnimationDesc CarryClip(float forward);
// A clip turning "body" over 1000 ms and walking the root from (5, 0, 0) to
// (105, 0, 0).
NatAnimationDesc WalkClip();
// A clip of the given length whose root moves by (dx, dy) over it.
NatAnimationDesc MovingClip(float milliseconds, float dx, float dy);
// A clip of 1000 ms that keeps the root on the figure's position.
NatAnimationDesc StillClip();
// A clip of the given length in which the figure falls over: every bone
// below the root turns a quarter about the figure's long axis (y) around the
// figure's feet, so that the figure comes to lie on its side, lifted as it
// turns so that no part sinks into the ground; its last keys hold the
// lying pose.
NatAnimationDesc FallClip(const NatFigureDesc& figure, float milliseconds);
// A clip of 1000 ms that holds the pose a fall ends in.
NatAnimationDesc LyingClip(const NatFigureDesc& figure);

// A clip under every action name a character figure loads, in the figure
// loader's order: the names its weapon stances walk with get the walk clip,
// those they run with the run clip, every other the still clip.
std::vector<std::pair<std::string, NatAnimationDesc>> CharacterClips(const NatAnimationDesc& still,
                                                                      const NatAnimationDesc& walk,
                                                                      const NatAnimationDesc& run);

// Writes, below "<folder>/Data/Anims", the figure file of a figure type (its
// path in the figure-type table) and the clip bank beside it holding each
// clip as "<stem><state>.nab". False for a type outside the table or a file
// that cannot be written.
bool WriteFigureTypeFiles(std::string_view folder, uint32_t figureType, const NatFigureDesc& figure,
                          const std::vector<std::pair<std::string, NatAnimationDesc>>& stateClips);

}  // namespace forge
