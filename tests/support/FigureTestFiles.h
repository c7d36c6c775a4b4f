#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/figure/CFigureTextureSource.h"
#include "tools/forge/figure/FigureDesc.h"
#include "tools/forge/figure/FigureShapes.h"

namespace figuretest {

// A three-bone figure (root -> body -> head) with one skinned mesh: a
// vertex on each bone, one triangle and the texture "skin.tga".
forge::NatFigureDesc MeshFigure();
// The same bones carrying two rigid segments (no texture).
forge::NatFigureDesc SegmentFigure();
// A one-bone figure: a square of side 200 about the z axis in the plane
// z = 500, textured "red.tga".
forge::NatFigureDesc SquareFigure();
// A one-bone figure whose mesh holds the eight corners of a block: x and y
// within +-half, z from 0 to height (untextured). Its one bone box is the
// block.
forge::NatFigureDesc BlockFigure(float half, float height);
// The content builder's board figure and clips (tools/forge/figure).
using forge::MovingClip;
using forge::StandingFigure;
using forge::StillClip;
using forge::WalkClip;
// Writes a figure file below "Data/Anims" of the working folder.
void WriteFigure(const std::string& path, const forge::NatFigureDesc& figure);
// Writes a clip bank below "Data/Anims" holding the walk clip (or the given
// clip) under each name.
void WriteBank(const std::string& path, const std::vector<std::string>& clipNames);
void WriteBank(const std::string& path, const std::vector<std::string>& clipNames,
               const forge::NatAnimationDesc& clip);

// The clip states every creature figure of the fixtures carries: idle, walk,
// attack, hit and death.
inline const std::vector<std::string> CREATURE_CLIP_STATES = {"idle", "walk", "at1", "hit", "die"};
// Writes the figure file of a figure type (its path in the figure-type
// table) and the clip bank beside it holding the clip as "<stem><state>.nab"
// for each state; a type outside the table writes nothing.
void WriteFigureOfType(uint32_t figureType, const forge::NatFigureDesc& figure, const std::vector<std::string>& states,
                       const forge::NatAnimationDesc& clip);
// The same, but the "idle" state holds the idle clip.
void WriteFigureOfType(uint32_t figureType, const forge::NatFigureDesc& figure, const std::vector<std::string>& states,
                       const forge::NatAnimationDesc& clip, const forge::NatAnimationDesc& idleClip);
// The same with a clip of its own for each state.
void WriteFigureOfType(uint32_t figureType, const forge::NatFigureDesc& figure,
                       const std::vector<std::pair<std::string, forge::NatAnimationDesc>>& stateClips);

// Records the texture calls of the figure code.
class RecordingTextures : public CFigureTextureSource {
public:
    RecordingTextures();
    ~RecordingTextures() override;
    void OpenBank(const std::string& figureFileName) override;
    void CloseBank() override;
    int AddTextureRef(const std::string& name) override;
    void RemoveTextureRef(int id) override;

    int openBanks = 0;
    int closedBanks = 0;
    int references = 0;  // held now
    std::vector<std::string> added;
};

}  // namespace figuretest
