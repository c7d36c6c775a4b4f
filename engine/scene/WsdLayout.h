#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Byte layout of the ".wsd" scene file (little-endian), shared by the scene
// reader and the content builder so the two cannot drift apart.
//
//   0            version (WSD_VERSION)
//   4            element type: WSDFileElementType_Node
//   8            node count N
//   12           N node records of WSD_NODE_RECORD_SIZE bytes
//   12 + 352 N   element type: WSDFileElementType_Mesh (nothing after it is read)

constexpr uint32_t WSD_VERSION = 17;
constexpr uint32_t WSDFileElementType_Node = 0;
constexpr uint32_t WSDFileElementType_Mesh = 1;

constexpr size_t WSD_HEADER_SIZE = 12;
constexpr size_t WSD_NODE_RECORD_SIZE = 352;

// Offsets inside one node record.
constexpr size_t WSD_NODE_KIND_OFFSET = 0;
constexpr size_t WSD_NODE_NAME_OFFSET = 4;
constexpr size_t WSD_NODE_NAME_SIZE = 128;
constexpr size_t WSD_NODE_ID_OFFSET = 132;
constexpr size_t WSD_NODE_PARENT_OFFSET = 136;
constexpr size_t WSD_NODE_MATRIX_OFFSET = 140;
constexpr size_t WSD_NODE_KIND_PART_OFFSET = 204;
constexpr size_t WSD_MESH_MODEL_NAME_SIZE = 128;
constexpr size_t WSD_MESH_BYTES_OFFSET = 332;
constexpr size_t WSD_MESH_FLOATS_OFFSET = 336;
constexpr size_t WSD_MESH_WORDS_OFFSET = 344;
constexpr size_t WSD_LIGHT_FLAG_OFFSET = 220;

// A node keeps at most this many characters of its name.
constexpr size_t SCENE_NODE_NAME_MAX = 63;

// Node kinds, as stored in the record and answered by CSceneNode::GetKind.
enum SceneNodeKind : uint32_t {
    SCENE_NODE_PLAIN = 0,
    SCENE_NODE_CAMERA = 1,
    SCENE_NODE_LIGHT = 2,
    SCENE_NODE_MESH = 3,
};

// One node record as stored. Only the fields of the record's kind are
// meaningful; the rest of the kind-specific part is not interpreted.
struct WSDFileNodeElementRecord {
    uint32_t kind = SCENE_NODE_PLAIN;
    std::string name;
    int32_t id = 0;
    int32_t parentId = 0;
    float localMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Camera.
    uint32_t cameraWord = 0;
    float fieldOfView = 0.0f;  // radians
    float distance = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;

    // Light.
    int32_t lightType = 0;
    float range = 0.0f;
    float lightParameter = 0.0f;
    uint32_t colour = 0;  // ARGB, alpha in the top byte
    uint8_t lightFlag = 0;

    // Mesh node.
    std::string modelName;  // ".wsm" file; empty = no model
    uint8_t meshBytes[3] = {0, 1, 1};
    float meshFloats[2] = {1.0f, 0.0f};
    int32_t meshWords[2] = {-1, 0};
};
