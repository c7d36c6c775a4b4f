#include "tests/support/FixtureLevels.h"

#include <string>
#include <utility>
#include <vector>

#include "core/LevelInfo.h"
#include "engine/textures/ImagePixelFormat.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/FigureTestFiles.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/textures/InkWriter.h"

namespace testsupport {

namespace {

// Figure types of the six ready-made characters, and of the creatures: the
// fixture's own (which tests spawn) and the demo's beasts (the monsters of
// the demo's tables).
constexpr uint32_t CHARACTER_FIGURE_TYPES[] = {40, 42, 41, 55, 62, 54};
constexpr uint32_t CREATURE_FIGURE_TYPES[] = {14, forge::DEMO_WOLF_FIGURE};

// The fixture's board figure under every figure type, with the walk given
// (the creature's walk, the characters' walks and runs of every weapon
// stance) and every other clip standing.
void WriteFixtureFigures(const forge::NatAnimationDesc& walk) {
    const forge::NatFigureDesc figure =
        figuretest::StandingFigure(FIXTURE_FIGURE_HALF, FIXTURE_FIGURE_HEIGHT, "red.tga");
    const forge::NatAnimationDesc still = figuretest::StillClip();
    for (const uint32_t type : CHARACTER_FIGURE_TYPES) {
        figuretest::WriteFigureOfType(type, figure, forge::CharacterClips(still, walk, walk));
    }
    std::vector<std::pair<std::string, forge::NatAnimationDesc>> clips;
    for (const std::string& state : figuretest::CREATURE_CLIP_STATES) {
        clips.emplace_back(state, state == "walk" ? walk : still);
    }
    for (const uint32_t type : CREATURE_FIGURE_TYPES) figuretest::WriteFigureOfType(type, figure, clips);
}

// Opaque red in 565.
constexpr uint16_t SKIN_RED = 0xF800;

}  // namespace

bool WriteFixtureLevelFiles(const std::vector<int32_t>& levelIds) {
    for (const int32_t id : levelIds) {
        const LevelInfo* info = GetLevelInfo(id);
        if (info == nullptr) return false;
        forge::LevelFilesDesc level = forge::MakeSmallLevel(info->name);
        level.backdropRed = FIXTURE_BACKDROP_RED;
        level.backdropGreen = FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        if (!forge::WriteLevelFiles(".", level)) return false;
    }
    return true;
}

bool WriteFixtureLevels(const std::vector<int32_t>& levelIds) {
    if (!testsupport::CopyDemoData(".") || !WriteFixtureLevelFiles(levelIds)) return false;
    WriteFixtureFigures(figuretest::StillClip());
    return forge::WriteInk("data/ink/red.ink",
                           forge::MakeRawInk(g565PixelFormat, 2, 2, {SKIN_RED, SKIN_RED, SKIN_RED, SKIN_RED}));
}

void WriteWalkingFixtureFigures() {
    WriteFixtureFigures(figuretest::MovingClip(1000.0f, 0.0f, -FIXTURE_WALK_PER_SECOND));
}

}  // namespace testsupport
