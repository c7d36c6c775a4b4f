#pragma once

#include <string>
#include <vector>

#include "engine/figure/NmSkin.h"

class NmFigureSkin;
struct SkinMeshGeometry;

// The skin of a figure drawn from one continuous mesh. This form binds the
// mesh geometry of the figure cache, holds one texture reference per texture
// command (dropped when the skin goes) and records the texture variant asked
// for; deforming, lighting and drawing the mesh come with the renderer.
class TqSkinMeshD3D : public NmSkin {
public:
    TqSkinMeshD3D();
    ~TqSkinMeshD3D() override;

    // Binds the geometry (not owned) and the model id; the texture table gets
    // one entry per texture command, at the command's texture slot.
    void Setup(const SkinMeshGeometry* geometry, int modelId);
    void Draw() override;
    // Selects a texture variant of the skin.
    void LoadTexture(int variant);

    void SetFigure(NmFigureSkin* figure) { figure_ = figure; }
    NmFigureSkin* GetFigure() const { return figure_; }
    const SkinMeshGeometry* GetGeometry() const { return geometry_; }
    int GetModelId() const { return modelId_; }
    int GetTextureVariant() const { return variant_; }
    int GetTextureCount() const { return static_cast<int>(textureIds_.size()); }
    int GetTextureId(int slot) const;

private:
    const SkinMeshGeometry* geometry_ = nullptr;
    int modelId_ = -1;
    NmFigureSkin* figure_ = nullptr;
    std::vector<int> textureIds_;
    std::vector<std::string> textureNames_;
    int variant_ = 0;
};
