#pragma once

#include <cstddef>
#include <cstdint>

// Byte layout of the ".wsm" model file (little-endian), shared by the mesh
// reader and the content builder.
//
//   0                 header (WSM_HEADER_SIZE bytes)
//   568               V vertices of WSM_VERTEX_SIZE bytes, then T texture
//                     coordinates (u, v floats)
//   command offset    C command headers of WSM_COMMAND_HEADER_SIZE bytes,
//                     then one triangle block per command of type 1 or 2, in
//                     command order: WSM_TRIANGLE_HEADER_SIZE bytes, N vertex
//                     indices, M texture-coordinate indices (16-bit each)

constexpr uint32_t WSM_VERSION = 5;

constexpr size_t WSM_HEADER_SIZE = 568;
constexpr size_t WSM_NAME_OFFSET = 4;
constexpr size_t WSM_NAME_SIZE = 128;
constexpr size_t WSM_MODEL_ID_OFFSET = 132;
constexpr size_t WSM_BOX_OFFSET = 136;
constexpr size_t WSM_BOX_SIZE = 408;
constexpr size_t WSM_BOX_FLOATS = 102;  // 8 corners of 3, then 6 planes of 13
constexpr size_t WSM_VERTEX_COUNT_OFFSET = 544;
constexpr size_t WSM_TEXCOORD_COUNT_OFFSET = 548;
constexpr size_t WSM_COMMAND_COUNT_OFFSET = 552;
constexpr size_t WSM_COMMAND_OFFSET_OFFSET = 564;

constexpr size_t WSM_VERTEX_SIZE = 36;
constexpr size_t WSM_TEXCOORD_SIZE = 8;

constexpr size_t WSM_COMMAND_HEADER_SIZE = 144;
constexpr size_t WSM_COMMAND_TEXTURE_OFFSET = 12;
constexpr size_t WSM_COMMAND_TEXTURE_SIZE = 132;

constexpr size_t WSM_TRIANGLE_HEADER_SIZE = 16;

// A mesh keeps at most this many characters of its name, a command of its
// texture name.
constexpr size_t MESH_NAME_MAX = 63;
constexpr size_t MESH_TEXTURE_NAME_MAX = 127;

// The most corners one triangle command may have: the projected draw writes
// every corner of a command into the shared buffer of screen vertices.
constexpr uint32_t MESH_MAX_COMMAND_INDICES = 2000;

// Command types.
enum MeshCommandType : uint32_t {
    MESH_COMMAND_TRIANGLE_LIST = 1,
    MESH_COMMAND_TRIANGLE_STRIP = 2,
    MESH_COMMAND_IGNORED = 3,
    MESH_COMMAND_SET_TEXTURE = 4,
};

// One vertex, 36 bytes in the file; the mesh keeps the same fields.
struct MeshVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    uint32_t diffuse = 0;  // ARGB
    float u = 0.0f, v = 0.0f;
};
