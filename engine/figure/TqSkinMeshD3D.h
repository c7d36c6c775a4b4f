#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/ColorValue.h"
#include "engine/figure/NmSkin.h"
#include "engine/figure/SkinMovedVertex.h"

class NmFigureSkin;
class NmPart;
struct SkinMeshGeometry;
struct SkinWorldVertex;
struct SkinColourVertex;
namespace platform::gfx {
class RenderDevice;
}

// The skin of a figure drawn from one continuous mesh whose every vertex
// follows one bone. Each frame it moves the vertices with the bone matrices,
// colours them (the owner's flat tint, or the lights of the owner's world),
// and draws them textured: projected on the processor in play, through the
// device's transforms in the front end. In the shadow pass it draws a round
// blob or the mesh flattened onto the ground; behind scenery it can draw a
// see-through silhouette. Its textures can be swapped for numbered variants.
//
// The skin takes its own reference on every texture it draws and drops
// exactly those when it goes, so skins sharing one geometry never free each
// other's textures.
class TqSkinMeshD3D : public NmSkin {
public:
    // The process-wide screen-space buffers hold this many entries: a mesh may
    // not have more vertices nor a command more corners.
    static constexpr int MAX_SCREEN_VERTICES = 2000;
    // Characters of a texture file name (its field holds one more, the
    // terminating zero).
    static constexpr size_t MAX_TEXTURE_NAME = 15;

    using DeformedVertex = SkinMovedVertex;

    TqSkinMeshD3D();
    ~TqSkinMeshD3D() override;

    // Binds the geometry (not owned) and the model id, allocates the buffers
    // and fills the texture table, one entry per texture command at the
    // command's texture slot, each with a reference of its own. False (one
    // log line, nothing bound) for geometry the draws could not use safely: a
    // corner naming a vertex or texture coordinate that does not exist, a
    // vertex on a part index outside the figure's limit, a texture slot
    // outside the table, more vertices or corners than the buffers hold.
    bool Setup(const SkinMeshGeometry* geometry, int modelId);
    // Also checks that every vertex's part exists in the figure (one log line
    // otherwise; such vertices are not moved).
    void AttachFigure(NmFigure* figure) override;
    // Draws the owner's figure for the current pass.
    void Draw() override;
    // Swaps every texture for its variant: the one or two digits before the
    // name's first '.' become the variant number.
    void LoadTexture(int variant);

    // Vertex position := bone world matrix x bone-local position; normal :=
    // the matrix's rotation x normal.
    void Deform();
    // Colours from the lights of the owner's world, recomputed on every other
    // call unless the owner asks for a refresh.
    void LightVertices();
    // Every vertex gets the packed colour's red, green and blue with the
    // owner's alpha.
    void SetFlatColour(uint32_t packed);
    // The shadow-pass drawing: a blob for characters and monsters at shadow
    // detail 1, the flattened mesh at detail 2.
    void DrawShadow();
    void DrawBlobShadow();
    void DrawProjectedShadow();
    // Where the figure lies behind what the depth buffer holds: the
    // see-through mesh (actor detail 2) or light ribbons along the bones
    // (actor detail 1).
    void DrawSilhouette(int flag);
    void DrawBoneRibbons(NmPart* part);
    void DrawScreenSpace();
    void DrawWorldSpace();

    // The texture file name of a variant: the one or two digits before the
    // first '.' replaced by the variant number and ".ink" after it. False
    // (the name stays) for a name without a digit before its first '.', a
    // variant outside 0..99, or a result longer than MAX_TEXTURE_NAME.
    static bool MakeVariantName(const std::string& name, int variant, int modelId, std::string& out);
    // The alpha byte of the see-through mesh: the owner alpha x 255,
    // truncated, but 127 from alpha 0.5 up.
    static uint32_t SilhouetteAlpha(float ownerAlpha);
    // Where a point at height z above the feet at footHeight falls on the
    // shadow plane lift units above the feet: shifted by 5/12 of its height
    // toward +x and +y.
    static void ShadowPoint(const float position[3], float footHeight, float lift, float out[3]);

    void SetFigure(NmFigureSkin* figure) { figure_ = figure; }
    NmFigureSkin* GetFigure() const { return figure_; }
    const SkinMeshGeometry* GetGeometry() const { return geometry_; }
    int GetModelId() const { return modelId_; }
    int GetTextureVariant() const { return variant_; }
    int GetTextureCount() const { return static_cast<int>(textureIds_.size()); }
    int GetTextureId(int slot) const;
    const std::string& GetTextureName(int slot) const;
    int GetVertexCount() const { return static_cast<int>(deformed_.size()); }
    const DeformedVertex& GetDeformedVertex(int index) const { return deformed_[index]; }

private:
    void ApplyLight(const ColorValue& colour, const float direction[3]);
    void ReleaseTextures();
    bool PrepareScreenMatrix(platform::gfx::RenderDevice& device, float& dx, float& dy);

    const SkinMeshGeometry* geometry_ = nullptr;
    int modelId_ = -1;
    NmFigureSkin* figure_ = nullptr;
    std::vector<DeformedVertex> deformed_;
    std::vector<SkinWorldVertex> worldVertices_;
    std::vector<SkinColourVertex> shadowVertices_;
    std::vector<uint16_t> indices_;
    std::vector<ColorValue> lightSums_;
    std::vector<int> textureIds_;
    std::vector<std::string> textureNames_;
    int variant_ = 0;
};
