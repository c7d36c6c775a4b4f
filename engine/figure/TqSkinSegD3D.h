#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/ColorValue.h"
#include "engine/figure/NmSkin.h"
#include "engine/figure/SkinMovedVertex.h"

class NmFigureSkin;
struct SegmentGeometry;
struct SkinWorldVertex;
struct SkinColourVertex;
namespace platform::gfx {
class RenderDevice;
}

// The skin of a figure built from rigid segments, each a small mesh fixed to
// one bone and moved as a whole. It draws like the single-mesh skin (owner
// state, shadow pass, silhouette, projection on the processor), segment by
// segment, with lighting of its own: the scene lights per vertex, or a
// fixed light baked once into each vertex and scaled by the world's ambient
// colour.
//
// The segment geometries belong to the figure cache and are shared by every
// skin of the model; the skin takes its own reference on every texture it
// draws and keeps its own per-segment screen matrices, so skins sharing the
// geometry never disturb each other.
class TqSkinSegD3D : public NmSkin {
public:
    // A skin holds at most this many segments.
    static constexpr int MAX_SEGMENTS = 64;
    // A segment may have at most this many vertices, a command this many
    // corners.
    static constexpr int MAX_SEGMENT_VERTICES = 1000;

    // One moved vertex of the segment being drawn.
    using SegmentVertexState = SkinMovedVertex;

    TqSkinSegD3D();
    ~TqSkinSegD3D() override;

    // The vertex, shadow, world-vertex and index buffers; false when memory
    // runs out (the skin cannot be used then).
    bool AllocateBuffers();
    // Stores segment n; false for n outside 0..63.
    bool SetSegmentGeometry(int n, const SegmentGeometry* segment);
    // Sets the count and takes the skin's texture references. False (one log
    // line, the count stays 0) for a count outside 0..64, a missing segment,
    // or a segment the draws could not use safely: more vertices or corners
    // than the buffers hold, a corner naming a vertex or texture coordinate
    // that does not exist, a part index outside the figure's limit.
    bool SetSegmentCount(int count);
    // Also checks that every segment's part exists in the figure (one log
    // line otherwise; such segments are not drawn).
    void AttachFigure(NmFigure* figure) override;
    // Draws every segment for the current pass.
    void Draw() override;

    // Positions of segment n into the vertex buffer.
    void DeformSegment(int n);
    void LightSegment(int n);
    void SetSegmentColour(int n, uint32_t packed);
    void BakeSegmentLight(int n, const float direction[3], const ColorValue& colour);
    void ApplyBakedLight(int n);
    void DrawSegmentScreenSpace(int n);
    void DrawSegmentWorldSpace(int n);
    void DrawSegmentSilhouette(int n, int flag);
    void DrawSegmentShadow(int n);
    void DrawProjectedSegmentShadow(int n);
    void StoreFootprint(int n);

    void SetFigure(NmFigureSkin* figure) { figure_ = figure; }
    NmFigureSkin* GetFigure() const { return figure_; }
    int GetSegmentCount() const { return segmentCount_; }
    const SegmentGeometry* GetSegment(int n) const;
    bool IsBaked() const { return baked_; }
    // The vertex buffer as the last segment operation left it.
    const SegmentVertexState& GetVertex(int k) const { return vertices_[k]; }
    // The skin's texture id for command c of segment n; -1 when none.
    int GetTextureId(int n, int c) const;

private:
    struct SegmentScreen {
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float viewX = 0.0f;
        float viewY = 0.0f;
        bool made = false;
    };

    bool CanDraw(int n) const;
    void LightVertices(int count);
    void ReleaseTextures();
    bool ProjectSegment(platform::gfx::RenderDevice& device, int n, float& dx, float& dy);

    const SegmentGeometry* segments_[MAX_SEGMENTS] = {};
    int segmentCount_ = 0;
    std::unique_ptr<SegmentVertexState[]> vertices_;
    std::unique_ptr<SkinColourVertex[]> shadowVertices_;
    std::unique_ptr<SkinWorldVertex[]> worldVertices_;
    std::unique_ptr<uint16_t[]> indices_;
    std::unique_ptr<ColorValue[]> bakedSums_[MAX_SEGMENTS];
    bool baked_ = false;
    SegmentScreen screens_[MAX_SEGMENTS];
    // Per segment, per command: the skin's own texture id (-1 none).
    std::vector<int> textureIds_[MAX_SEGMENTS];
    NmFigureSkin* figure_ = nullptr;
};
