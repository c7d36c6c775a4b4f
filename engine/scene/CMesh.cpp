#include "engine/scene/CMesh.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/math/Matrix4.h"
#include "world/CBoundingBox.h"

namespace {

constexpr uint32_t SHADOW_VERTEX_COLOUR = 0xF0F0F;

Vector3 Normalised(Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 1e-10f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return v;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float AddClamped(float value, float amount) {
    float result = value + amount;
    ClampUnit(result);
    return result;
}

Vector3 ReadVector(ByteReader& in) {
    const float x = in.F32();
    const float y = in.F32();
    const float z = in.F32();
    return Vector3(x, y, z);
}

}  // namespace

const Vector3& GetDefaultPrelightDirection() {
    static const Vector3 direction(0.7f, 1.0f, -0.5f);
    return direction;
}

const ColorValue& GetDefaultPrelightColour() {
    static const ColorValue colour{0.0f, 1.0f, 1.0f, 1.0f};
    return colour;
}

CMesh::CMesh() : box(std::make_unique<CBoundingBox>()) {}

CMesh::~CMesh() {
    Free();
}

bool CMesh::LoadFromFile(const char* fileName, int) {
    cFileHandle file;
    if (fileName == nullptr || file.OpenUntrusted(fileName, "rb") != 0) {
        DebugLog("Couldn't load mesh file.\n");
        return false;
    }
    std::string contents;
    const bool read = file.ReadRest(contents);
    file.Close();
    if (!read) {
        DebugLog("Couldn't load mesh file.\n");
        return false;
    }
    return LoadWSM(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()));
}

bool CMesh::LoadWSM(std::span<const uint8_t> bytes) {
    Free();
    if (ReadWSM(bytes)) return true;
    Free();
    return false;
}

bool CMesh::ReadWSM(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    if (!in.Has(WSM_HEADER_SIZE)) {
        DebugLog("CMesh::LoadWSM : read wsmFileHeader failed.\n");
        return false;
    }
    if (in.U32() != WSM_VERSION) {
        DebugLog("CMesh::LoadWSM : invalid .wsm version number.\n");
        return false;
    }
    const std::string fileName = in.FixedString(WSM_NAME_SIZE);
    name = fileName.substr(0, MESH_NAME_MAX);
    modelId = in.I32();
    for (Vector3& corner : box->corners) corner = ReadVector(in);
    for (CFacePlane& face : box->faces) {
        face.p0 = ReadVector(in);
        face.p1 = ReadVector(in);
        face.p2 = ReadVector(in);
        face.n = ReadVector(in);
        face.d = in.F32();
    }
    const uint32_t vertexCount = in.U32();
    const uint32_t texCoordCount = in.U32();
    const uint32_t commandCount = in.U32();
    in.Skip(8);
    const uint32_t commandOffset = in.U32();

    if (!in.Has(static_cast<size_t>(vertexCount) * WSM_VERTEX_SIZE)) {
        DebugLog("CMesh::LoadWSM : read vertex list failed.\n");
        return false;
    }
    vertices.resize(vertexCount);
    for (MeshVertex& vertex : vertices) {
        vertex.x = in.F32();
        vertex.y = in.F32();
        vertex.z = in.F32();
        vertex.nx = in.F32();
        vertex.ny = in.F32();
        vertex.nz = in.F32();
        vertex.diffuse = in.U32();
        vertex.u = in.F32();
        vertex.v = in.F32();
    }
    if (texCoordCount != 0) {
        if (!in.Has(static_cast<size_t>(texCoordCount) * WSM_TEXCOORD_SIZE)) {
            DebugLog("CMesh::LoadWSM : read texture coordinate list failed.\n");
            return false;
        }
        texCoords.resize(texCoordCount);
        for (MeshTexCoord& texCoord : texCoords) {
            texCoord.u = in.F32();
            texCoord.v = in.F32();
        }
    }

    // Every command header must lie inside the file before any is made.
    const size_t commandBytes = static_cast<size_t>(commandCount) * WSM_COMMAND_HEADER_SIZE;
    if (commandOffset > bytes.size() || bytes.size() - commandOffset < commandBytes) {
        DebugLog("CMesh::LoadWSM : read wsmFileMeshCommandHeader failed.\n");
        return false;
    }
    commands.resize(commandCount);
    size_t trianglePosition = commandOffset + commandBytes;
    uint32_t largestIndexCount = 0;
    for (uint32_t i = 0; i < commandCount; ++i) {
        MeshCommand& command = commands[i];
        in.Seek(commandOffset + WSM_COMMAND_HEADER_SIZE * static_cast<size_t>(i));
        command.type = in.U32();
        command.word1 = in.U32();
        command.word2 = in.U32();
        std::string textureName = in.FixedString(WSM_COMMAND_TEXTURE_SIZE).substr(0, MESH_TEXTURE_NAME_MAX);
        if (!in.Ok()) {
            DebugLog("CMesh::LoadWSM : read wsmFileMeshCommandHeader failed.\n");
            return false;
        }
        if (textureName.size() >= 4) textureName.replace(textureName.size() - 3, 3, "ink");
        command.textureName = textureName;
        command.textureId = -1;

        if (command.type != MESH_COMMAND_TRIANGLE_LIST && command.type != MESH_COMMAND_TRIANGLE_STRIP) continue;
        in.Seek(trianglePosition);
        const uint32_t indexCount = in.U32();
        in.Skip(4);
        const uint32_t texIndexCount = in.U32();
        in.Skip(4);
        if (!in.Ok()) {
            DebugLog("CMesh::LoadWSM : read wsmFileTriangleListHeader failed.\n");
            return false;
        }
        if (!in.Has(static_cast<size_t>(indexCount) * 2)) {
            DebugLog("CMesh::LoadWSM : read vertex list indices failed.\n");
            return false;
        }
        if (indexCount > MESH_MAX_COMMAND_INDICES) {
            DebugLog("CMesh::LoadWSM : (ERROR) : %s : a command of %u indices exceeds the limit of %u.\n",
                     name.c_str(), indexCount, MESH_MAX_COMMAND_INDICES);
            return false;
        }
        auto triangles = std::make_unique<MeshTriangleList>();
        triangles->indices.resize(indexCount);
        for (uint16_t& index : triangles->indices) {
            index = in.U16();
            if (index >= vertexCount) {
                DebugLog("CMesh::LoadWSM : (ERROR) : %s : vertex index %u is outside the %u vertices.\n",
                         name.c_str(), index, vertexCount);
                return false;
            }
        }
        if (!in.Has(static_cast<size_t>(texIndexCount) * 2)) {
            DebugLog("CMesh::LoadWSM : read texture coord list indices failed.\n");
            return false;
        }
        if (texIndexCount != 0 && texIndexCount < indexCount) {
            DebugLog("CMesh::LoadWSM : (ERROR) : %s : %u texture-coordinate indices for %u corners.\n",
                     name.c_str(), texIndexCount, indexCount);
            return false;
        }
        triangles->texCoordIndices.resize(texIndexCount);
        for (uint16_t& index : triangles->texCoordIndices) {
            index = in.U16();
            if (index >= texCoordCount) {
                DebugLog("CMesh::LoadWSM : (ERROR) : %s : texture-coordinate index %u is outside the %u "
                         "coordinates.\n",
                         name.c_str(), index, texCoordCount);
                return false;
            }
        }
        command.triangles = std::move(triangles);
        trianglePosition += WSM_TRIANGLE_HEADER_SIZE + 2 * static_cast<size_t>(indexCount) +
                            2 * static_cast<size_t>(texIndexCount);
        largestIndexCount = std::max(largestIndexCount, indexCount);
    }

    restPositions.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        restPositions[i] = Vector3(vertices[i].x, vertices[i].y, vertices[i].z);
    }
    colourAccumulators.assign(vertexCount, ColorValue{});
    prelightColours.assign(vertexCount, ColorValue{});
    transformedPositions.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    modelNormals.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    transformedNormals.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    shadowVertices.assign(vertexCount, ShadowVertex{0.0f, 0.0f, 0.0f, SHADOW_VERTEX_COLOUR});

    ComputeVertexNormals();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        modelNormals[i] = Vector3(vertices[i].nx, vertices[i].ny, vertices[i].nz);
    }

    // A model without any indexed triangles has nothing to draw.
    if (largestIndexCount == 0) return false;
    scratchVertices.assign(largestIndexCount, MeshDrawVertex{});
    scratchIndices.assign(largestIndexCount, 0);

    ComputeSize();
    PrelightDirectional(GetDefaultPrelightDirection(), GetDefaultPrelightColour());
    return true;
}

void CMesh::Free() {
    vertices.clear();
    texCoords.clear();
    commands.clear();
    modelNormals.clear();
    transformedNormals.clear();
    restPositions.clear();
    transformedPositions.clear();
    colourAccumulators.clear();
    prelightColours.clear();
    shadowVertices.clear();
    scratchVertices.clear();
    scratchIndices.clear();
    name.clear();
    modelId = 0;
    size = 0.0f;
}

void CMesh::ComputeVertexNormals() {
    for (MeshVertex& vertex : vertices) {
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 0.0f;
    }
    for (const MeshCommand& command : commands) {
        if (command.type != MESH_COMMAND_TRIANGLE_LIST || !command.triangles) continue;
        const std::vector<uint16_t>& indices = command.triangles->indices;
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const MeshVertex& a = vertices[indices[t]];
            const MeshVertex& b = vertices[indices[t + 1]];
            const MeshVertex& c = vertices[indices[t + 2]];
            const Vector3 edge1(a.x - b.x, a.y - b.y, a.z - b.z);
            const Vector3 edge2(c.x - b.x, c.y - b.y, c.z - b.z);
            const Vector3 normal = Normalised(Cross(edge1, edge2));
            for (int k = 0; k < 3; ++k) {
                MeshVertex& vertex = vertices[indices[t + k]];
                vertex.nx += normal.x;
                vertex.ny += normal.y;
                vertex.nz += normal.z;
            }
        }
    }
    for (MeshVertex& vertex : vertices) {
        const Vector3 normal = Normalised(Vector3(vertex.nx, vertex.ny, vertex.nz));
        vertex.nx = normal.x;
        vertex.ny = normal.y;
        vertex.nz = normal.z;
    }
}

void CMesh::ComputeSize() {
    Vector3 maximum;
    Vector3 minimum;
    box->GetExtents(maximum, minimum);
    size = std::max({maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z});
}

void CMesh::PrelightDirectional(const Vector3& direction, const ColorValue& colour) {
    const Vector3 light = Normalised(Vector3(-direction.x, -direction.y, -direction.z));
    for (size_t i = 0; i < prelightColours.size(); ++i) {
        ColorValue& prelight = prelightColours[i];
        prelight = ColorValue{};
        const Vector3& normal = modelNormals[i];
        float k = light.x * normal.x + light.y * normal.y + light.z * normal.z;
        if (k < 0.3f) k = 0.3f;
        prelight.r = AddClamped(prelight.r, colour.r * k);
        prelight.g = AddClamped(prelight.g, colour.g * k);
        prelight.b = AddClamped(prelight.b, colour.b * k);
    }
}

void CMesh::TransformVertices(const Matrix4& m) {
    for (size_t i = 0; i < restPositions.size(); ++i) {
        const Vector3& p = restPositions[i];
        m.TransformPoint(transformedPositions[i], p.x, p.y, p.z);
    }
}

void CMesh::TransformNormals(const Matrix4& m) {
    for (size_t i = 0; i < modelNormals.size(); ++i) {
        const Vector3& n = modelNormals[i];
        Vector3 result;
        m.TransformPoint(result, n.x, n.y, n.z);
        transformedNormals[i] = Normalised(result);
    }
}

void CMesh::CopyNormalsToVertices() {
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].nx = transformedNormals[i].x;
        vertices[i].ny = transformedNormals[i].y;
        vertices[i].nz = transformedNormals[i].z;
    }
}

void CMesh::SetVertexColour(uint32_t argb) {
    for (MeshVertex& vertex : vertices) vertex.diffuse = argb;
}
