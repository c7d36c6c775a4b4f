#pragma once

#include <memory>
#include <vector>

#include "engine/figure/FigureGeometry.h"

// The renderable geometry of one figure model with the rest box of each of
// its parts (indexed by part index: the position of the part in the figure's
// part list). Exactly one of mesh geometry and segment geometries is set.
struct FigureSkinSet {
    static constexpr int BOX_COUNT = 128;

    FigureSkinSet();
    ~FigureSkinSet();

    std::unique_ptr<SkinMeshGeometry> meshGeometry;
    std::vector<std::unique_ptr<SegmentGeometry>> segmentGeometries;
    // 1 for a mesh figure, the number of segments otherwise.
    int geometryCount = 0;
    std::vector<BoneBoxRecord> boneBoxes;
};

