#pragma once

#include <cstdint>
#include <vector>

// The content of the reference frame: an 800 × 600 backdrop with its depth,
// 100 textured, lit meshes of 200 triangles each and 500 alpha-blended
// particles. Both renderers of the benchmark draw exactly this.
namespace bench {

inline constexpr uint32_t FRAME_WIDTH = 800;
inline constexpr uint32_t FRAME_HEIGHT = 600;
inline constexpr uint32_t MESH_COUNT = 100;
inline constexpr uint32_t PARTICLE_COUNT = 500;
inline constexpr uint32_t TEXTURE_SIZE = 256;
inline constexpr uint32_t PARTICLE_TEXTURE_SIZE = 32;

// Untransformed vertex: position, colour 0xAARRGGBB, texture coordinates.
struct MeshVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Pre-transformed vertex: screen position, depth, reciprocal w, colour, u, v.
struct ParticleVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

struct Mesh {
    std::vector<MeshVertex> vertices;  // in world space
    std::vector<uint16_t> indices;     // triangle list, 200 triangles
};

struct ReferenceScene {
    std::vector<uint16_t> backdrop;       // 5-6-5 pixels, rows from the top
    std::vector<uint16_t> backdropDepth;  // depth words
    std::vector<uint16_t> meshTexture;    // 1-5-5-5 texels
    std::vector<uint16_t> particleTexture;  // 4-4-4-4 texels
    std::vector<Mesh> meshes;
    std::vector<ParticleVertex> particles;  // four corners per particle (strip order)
    float projection[4][4];                 // row-vector perspective projection
};

ReferenceScene BuildReferenceScene();

}  // namespace bench
