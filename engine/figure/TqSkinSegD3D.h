#pragma once

#include <vector>

#include "engine/figure/NmSkin.h"

class NmFigureSkin;
struct SegmentGeometry;

// The skin of a figure built from rigid segments, one per bone. This form
// binds the segment geometries of the figure cache (not owned) and drops one
// texture reference per texture command of every segment when it goes;
// drawing the segments comes with the renderer.
class TqSkinSegD3D : public NmSkin {
public:
    // A skin holds at most this many segments.
    static constexpr int MAX_SEGMENTS = 64;

    TqSkinSegD3D();
    ~TqSkinSegD3D() override;

    // Stores segment n; false for n outside 0..63.
    bool SetSegmentGeometry(int n, const SegmentGeometry* segment);
    void SetSegmentCount(int count);
    void Draw() override;

    void SetFigure(NmFigureSkin* figure) { figure_ = figure; }
    NmFigureSkin* GetFigure() const { return figure_; }
    int GetSegmentCount() const { return segmentCount_; }
    const SegmentGeometry* GetSegment(int n) const;

private:
    const SegmentGeometry* segments_[MAX_SEGMENTS] = {};
    int segmentCount_ = 0;
    NmFigureSkin* figure_ = nullptr;
};
