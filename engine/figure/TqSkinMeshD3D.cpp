#include "engine/figure/TqSkinMeshD3D.h"

#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/FigureGeometry.h"

TqSkinMeshD3D::TqSkinMeshD3D() = default;

TqSkinMeshD3D::~TqSkinMeshD3D() {
    for (int id : textureIds_) {
        RemoveFigureTextureRef(id);
    }
}

void TqSkinMeshD3D::Setup(const SkinMeshGeometry* geometry, int modelId) {
    geometry_ = geometry;
    modelId_ = modelId;
    textureIds_.clear();
    textureNames_.clear();
    if (geometry == nullptr) {
        return;
    }
    size_t count = 0;
    for (const SkinCommand& command : geometry->commands) {
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            ++count;
        }
    }
    textureIds_.assign(count, -1);
    textureNames_.assign(count, std::string());
    for (const SkinCommand& command : geometry->commands) {
        if (command.kind == SKIN_COMMAND_TEXTURE && command.textureSlot < count) {
            textureIds_[command.textureSlot] = command.textureId;
            textureNames_[command.textureSlot] = command.textureName;
        }
    }
}

void TqSkinMeshD3D::Draw() {}

void TqSkinMeshD3D::LoadTexture(int variant) {
    variant_ = variant;
}

int TqSkinMeshD3D::GetTextureId(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(textureIds_.size())) {
        return -1;
    }
    return textureIds_[slot];
}
