#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/math/ColorValue.h"
#include "core/math/Vector3.h"
#include "engine/scene/WsmLayout.h"

class CBoundingBox;
class CDrawnThing;
class CTextureManager;
class Matrix4;
namespace platform::gfx {
class RenderDevice;
}

// The triangle data of one command: vertex indices and, when present,
// texture-coordinate indices parallel to them (corner i uses texture
// coordinate texCoordIndices[i]).
struct MeshTriangleList {
    std::vector<uint16_t> indices;
    std::vector<uint16_t> texCoordIndices;
};

struct MeshCommand {
    uint32_t type = 0;  // MeshCommandType
    std::unique_ptr<MeshTriangleList> triangles;  // types 1 and 2 only
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    // May be replaced by the mesh's users (texture animations, particles);
    // -1 none.
    int32_t textureId = -1;
    std::string textureName;
    // The reference the mesh took at load; Free gives back this one, whatever
    // the users put into textureId meanwhile.
    int32_t loadedTextureId = -1;
};

struct MeshTexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// The device's untransformed, coloured, textured vertex (24 bytes).
struct MeshDrawVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t diffuse = 0;
    float u = 0.0f, v = 0.0f;
};

struct ShadowVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t colour = 0;
};

// A rigid textured model read from a ".wsm" file, with the working arrays
// the renderer and the rendered things fill each frame.
class CMesh {
public:
    CMesh();
    ~CMesh();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Opens the file through the data-file layer (the name comes from
    // content, so it must stay inside the data folders) and reads it. The
    // flag has no effect.
    bool LoadFromFile(const char* fileName, int flag, CTextureManager* textures);
    // Reads a model file's bytes. Every command that names a texture takes a
    // reference on it from the manager (none without a manager: every
    // texture id stays -1). False with a debug-log line when the file is
    // malformed; the mesh is then empty.
    bool LoadWSM(std::span<const uint8_t> bytes, CTextureManager* textures);
    // Releases everything a load made, the texture references included.
    void Free();

    // Draws with the device's current transforms. False at the first
    // primitive the device refuses (logged to the texture log).
    bool Draw(platform::gfx::RenderDevice& device, CTextureManager* textures);
    // Draws every corner projected to the screen by the matrix (row vectors,
    // into the viewport's clip space) and offset by (screenX, screenY);
    // updates the owner's translucent and lid flags.
    bool DrawProjected(platform::gfx::RenderDevice& device, CTextureManager* textures, const Matrix4& matrix,
                       int screenX, int screenY);
    // Draws under the device's transforms with flag-driven colouring:
    // 0x40000 scrolls the shared texture offset by 0.006, 0x1000000 shades
    // each triangle flat from a fixed light turned by the inverse rotation,
    // 0x800000 halves texture u about 0.5.
    bool DrawWithMatrix(platform::gfx::RenderDevice& device, CTextureManager* textures, uint32_t flags,
                        const Matrix4& rotation, uint32_t colour);

    // transformed positions := rest positions x matrix (row vectors).
    void TransformVertices(const Matrix4& matrix);
    // transformed normals := model-space normals x matrix, normalised.
    void TransformNormals(const Matrix4& matrix);
    void CopyNormalsToVertices();
    void SetVertexColour(uint32_t argb);

    // At load.
    void ComputeVertexNormals();
    void ComputeSize();
    void PrelightDirectional(const Vector3& direction, const ColorValue& colour);

    int GetVertexCount() const { return static_cast<int>(vertices.size()); }
    const std::string& GetName() const { return name; }
    int32_t GetModelId() const { return modelId; }
    void SetModelId(int32_t id) { modelId = id; }
    const CBoundingBox& GetBoundingBox() const { return *box; }
    float GetSize() const { return size; }

    std::vector<MeshVertex> vertices;
    std::vector<MeshTexCoord> texCoords;
    std::vector<MeshCommand> commands;
    std::unique_ptr<CBoundingBox> box;
    float size = 0.0f;
    int32_t modelId = 0;
    std::string name;
    std::vector<Vector3> modelNormals;
    std::vector<Vector3> transformedNormals;
    std::vector<Vector3> restPositions;
    std::vector<Vector3> transformedPositions;
    std::vector<ColorValue> colourAccumulators;
    std::vector<ColorValue> prelightColours;
    std::vector<ShadowVertex> shadowVertices;
    std::vector<MeshDrawVertex> scratchVertices;
    std::vector<uint16_t> scratchIndices;
    // The thing being drawn, set by the renderer before each draw.
    CDrawnThing* owner = nullptr;

private:
    bool ReadWSM(std::span<const uint8_t> bytes, CTextureManager* textures);
    bool SetCommandTexture(platform::gfx::RenderDevice& device, CTextureManager* textures,
                           const MeshCommand& command, bool projected);
    // The texture coordinates of corner i of a command, zero when the mesh or
    // the command has none.
    MeshTexCoord CornerTexCoord(const MeshTriangleList& triangles, size_t corner) const;
    CTextureManager* textures_ = nullptr;
};

// The texture scroll offset that DrawWithMatrix adds to v (never reset).
float GetMeshTextureScroll();

// The direction and colour of the light baked into every mesh at load.
const Vector3& GetDefaultPrelightDirection();
const ColorValue& GetDefaultPrelightColour();
