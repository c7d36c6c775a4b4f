/*
 * Turns the bytes of a model file into CPU-side arrays and draws them through the render device in
 * three ways. Loading runs from LoadFromFile through LoadWSM to ReadWSM, which checks counts and
 * indices up front so that the draw methods can index without testing. Drawing walks the commands
 * in file order: a texture command changes device state for the triangle commands after it. Draw
 * and DrawWithMatrix build their corners in scratch arrays sized at load, while DrawProjected
 * fills a screen-vertex buffer obtained from outside the class. A successful load must therefore
 * come before any draw that is to show something.
 */
#include "engine/scene/CMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/math/CBoundingBox.h"
#include "core/math/Matrix4.h"
#include "engine/scene/CDrawnThing.h"
#include "engine/scene/SharedScreenVertices.h"
#include "engine/textures/CTextureManager.h"
#include "engine/textures/ImagePixelFormat.h"
#include "platform/gfx/RenderDevice.h"

namespace {

constexpr uint32_t SHADOW_VERTEX_COLOUR = 0xF0F0F;

// A vector no longer than 1e-10 comes back unchanged, so a zero vector stays zero instead of
// becoming NaN through a division by zero. Degenerate triangles and vertices without a face normal
// rely on this, and callers can't assume that the result has length 1.
Vector3 Normalised(Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 1e-10f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return v;
}

// Operand order decides the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping the two gives
// (0,0,-1).
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The clamp works on a local copy, so the caller's value changes only if it assigns the result.
float AddClamped(float value, float amount) {
    float result = value + amount;
    ClampUnit(result);
    return result;
}

}  // namespace

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. The vector is not of unit length (about 1.32); PrelightDirectional normalises what it
// is given.
const Vector3& GetDefaultPrelightDirection() {
    static const Vector3 direction(0.7f, 1.0f, -0.5f);
    return direction;
}

const ColorValue& GetDefaultPrelightColour() {
    static const ColorValue colour{0.0f, 1.0f, 1.0f, 1.0f};
    return colour;
}

// The box is created once and stays for the life of the mesh: Free leaves it alone and ReadWSM
// reads into it, so box can be dereferenced without a null test even on an empty mesh.
CMesh::CMesh() : box(std::make_unique<CBoundingBox>()) {}

// Free calls into the texture manager given at load, so that manager must outlive a mesh that
// still holds texture references.
CMesh::~CMesh() {
    Free();
}

// A failure to open or read the file returns before LoadWSM is reached, so whatever the mesh held
// before stays in place. Once LoadWSM is called, the old contents are gone even if the new bytes
// are rejected.
bool CMesh::LoadFromFile(const char* fileName, int, CTextureManager* textures) {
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
    // The span only views the local string, which works because ReadWSM copies what it needs into
    // the mesh's own arrays before returning.
    return LoadWSM(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()),
                   textures);
}

// The first Free is needed because ReadWSM does not reset everything itself: a file with no
// texture coordinates would otherwise keep the old ones, and the old texture references would be
// lost. The second Free clears a half-read mesh, including references taken for commands parsed
// before the failure.
bool CMesh::LoadWSM(std::span<const uint8_t> bytes, CTextureManager* textures) {
    Free();
    if (ReadWSM(bytes, textures)) return true;
    Free();
    return false;
}

bool CMesh::ReadWSM(std::span<const uint8_t> bytes, CTextureManager* textures) {
    // Stored before any texture reference is taken, because Free finds the manager through this
    // member when a later step fails.
    textures_ = textures;
    ByteReader in(bytes);
    // This one test covers the fixed header, which is why the header fields below are read without
    // further checks.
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
    // The box comes from the file and is not derived from the vertices; ComputeSize later depends
    // on it.
    box->Read(in);
    const uint32_t vertexCount = in.U32();
    const uint32_t texCoordCount = in.U32();
    const uint32_t commandCount = in.U32();
    in.Skip(8);
    const uint32_t commandOffset = in.U32();

    // The count is widened before multiplying so the product can't wrap at 32 bits where size_t is
    // wider. Testing before the resize also keeps a bad count from causing a huge allocation.
    if (!in.Has(static_cast<size_t>(vertexCount) * WSM_VERTEX_SIZE)) {
        DebugLog("CMesh::LoadWSM : read vertex list failed.\n");
        return false;
    }
    vertices.resize(vertexCount);
    for (MeshVertex& vertex : vertices) {
        vertex.x = in.F32();
        vertex.y = in.F32();
        vertex.z = in.F32();
        // The normals in the file are read only to keep the reader in step; ComputeVertexNormals
        // replaces them before they are used.
        vertex.nx = in.F32();
        vertex.ny = in.F32();
        vertex.nz = in.F32();
        vertex.diffuse = in.U32();
        vertex.u = in.F32();
        vertex.v = in.F32();
    }
    // Positions feed normals, shading and the device: a NaN or an infinity
    // would turn every one of them into undefined values.
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const MeshVertex& vertex = vertices[i];
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            DebugLog("CMesh::LoadWSM : (ERROR) : %s : vertex %u is not a finite position.\n", name.c_str(), i);
            return false;
        }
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
    // The first comparison protects the second, since sizes are unsigned. With 100 bytes and an
    // offset of 120, 100 - 120 would wrap to a huge number and pass as enough room.
    if (commandOffset > bytes.size() || bytes.size() - commandOffset < commandBytes) {
        DebugLog("CMesh::LoadWSM : read wsmFileMeshCommandHeader failed.\n");
        return false;
    }
    commands.resize(commandCount);
    // Triangle records follow the command headers back to back, and no header is used to locate
    // its record. This position is therefore carried from one triangle command to the next and
    // must advance by exactly the size of each record.
    size_t trianglePosition = commandOffset + commandBytes;
    uint32_t largestIndexCount = 0;
    for (uint32_t i = 0; i < commandCount; ++i) {
        MeshCommand& command = commands[i];
        // Reading a triangle record moves the reader away from the header table, so each pass
        // seeks back to its own header.
        in.Seek(commandOffset + WSM_COMMAND_HEADER_SIZE * static_cast<size_t>(i));
        command.type = in.U32();
        command.word1 = in.U32();
        command.word2 = in.U32();
        std::string textureName = in.FixedString(WSM_COMMAND_TEXTURE_SIZE).substr(0, MESH_TEXTURE_NAME_MAX);
        if (!in.Ok()) {
            DebugLog("CMesh::LoadWSM : read wsmFileMeshCommandHeader failed.\n");
            return false;
        }
        // The last three characters are replaced whatever they are, so "wall.bmp" becomes
        // "wall.ink". This happens after the name is cut to its maximum length, and names shorter
        // than four characters are kept as they are.
        if (textureName.size() >= 4) textureName.replace(textureName.size() - 3, 3, "ink");
        command.textureName = textureName;
        command.textureId = -1;
        if (!textureName.empty() && textures != nullptr) {
            // The reference is recorded before the triangle data is parsed, so an error further
            // down in this same command still lets Free give it back.
            command.textureId = textures->AddTextureRef(textureName.c_str(), 1);
            command.loadedTextureId = command.textureId;
        }

        // Other command types own no triangle record, so they leave trianglePosition where it is
        // and their triangles pointer stays null.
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
        // This limit bounds how many corners a draw method handles per command. DrawProjected
        // fills its shared buffer without a bound test, and the other two cast corner numbers to
        // 16 bits, so both the buffer size and that 16-bit range matter before raising it.
        if (indexCount > MESH_MAX_COMMAND_INDICES) {
            DebugLog("CMesh::LoadWSM : (ERROR) : %s : a command of %u indices exceeds the limit of %u.\n",
                     name.c_str(), indexCount, MESH_MAX_COMMAND_INDICES);
            return false;
        }
        auto triangles = std::make_unique<MeshTriangleList>();
        triangles->indices.resize(indexCount);
        for (uint16_t& index : triangles->indices) {
            index = in.U16();
            // The normal computation and the draw methods use these indices on the vertex array
            // unchecked, so an index equal to the count is already refused: with 8 vertices the
            // highest one accepted is 7.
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
        // CornerTexCoord looks up by corner number without a range test, so a list that is present
        // must cover every corner. For 6 corners, 4 entries are refused, 0 means that the command
        // has no coordinates, and entries beyond the sixth are accepted but not used.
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
        // With 6 vertex indices and 6 texture-coordinate indices the step is the record header
        // plus 24 bytes.
        trianglePosition += WSM_TRIANGLE_HEADER_SIZE + 2 * static_cast<size_t>(indexCount) +
                            2 * static_cast<size_t>(texIndexCount);
        largestIndexCount = std::max(largestIndexCount, indexCount);
    }

    // A separate copy of the loaded positions lets TransformVertices start from the same pose each
    // time instead of piling one transform on another.
    restPositions.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        restPositions[i] = Vector3(vertices[i].x, vertices[i].y, vertices[i].z);
    }
    // These arrays must all have one entry per vertex: several methods loop over the size of one
    // array while indexing another, as PrelightDirectional does with prelightColours and
    // modelNormals.
    colourAccumulators.assign(vertexCount, ColorValue{});
    prelightColours.assign(vertexCount, ColorValue{});
    transformedPositions.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    modelNormals.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    transformedNormals.assign(vertexCount, Vector3(0.0f, 0.0f, 0.0f));
    shadowVertices.assign(vertexCount, ShadowVertex{0.0f, 0.0f, 0.0f, SHADOW_VERTEX_COLOUR});

    // Order matters from here on. The normals are computed first, then copied to modelNormals, and
    // only then can the prelighting read them. The copy is kept because CopyNormalsToVertices
    // overwrites the normals in the vertices.
    ComputeVertexNormals();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        modelNormals[i] = Vector3(vertices[i].nx, vertices[i].ny, vertices[i].nz);
    }

    // A model without any indexed triangles has nothing to draw.
    if (largestIndexCount == 0) return false;
    // Commands are drawn one at a time and each refills the scratch arrays from index 0, so the
    // largest command sets the size: commands of 36 and 12 indices need 36 entries, not 48.
    scratchVertices.assign(largestIndexCount, MeshDrawVertex{});
    scratchIndices.assign(largestIndexCount, 0);

    ComputeSize();
    PrelightDirectional(GetDefaultPrelightDirection(), GetDefaultPrelightColour());
    return true;
}

// References are returned before the command list is cleared, since the ids live in the commands.
// A second call does nothing more, because the manager pointer is null and the list is empty by
// then. The box and the owner pointer are left as they are.
void CMesh::Free() {
    if (textures_ != nullptr) {
        for (const MeshCommand& command : commands) {
            if (command.loadedTextureId != -1) textures_->RemoveTextureRef(command.loadedTextureId);
        }
    }
    textures_ = nullptr;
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

// Sums the unit normals of the faces around each vertex, then normalises, so a small triangle
// counts as much as a large one. A vertex shared by faces with normals (0,1,0) and (1,0,0) ends up
// near (0.707, 0.707, 0). Only triangle lists contribute; a vertex used solely by strips, or by
// nothing, keeps a zero normal.
void CMesh::ComputeVertexNormals() {
    for (MeshVertex& vertex : vertices) {
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 0.0f;
    }
    for (const MeshCommand& command : commands) {
        if (command.type != MESH_COMMAND_TRIANGLE_LIST || !command.triangles) continue;
        const std::vector<uint16_t>& indices = command.triangles->indices;
        // The bound drops one or two indices left over after the last whole triangle, as
        // DrawnCorners does when drawing.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const MeshVertex& a = vertices[indices[t]];
            const MeshVertex& b = vertices[indices[t + 1]];
            const MeshVertex& c = vertices[indices[t + 2]];
            const Vector3 edge1(a.x - b.x, a.y - b.y, a.z - b.z);
            const Vector3 edge2(c.x - b.x, c.y - b.y, c.z - b.z);
            // Both edges start at the middle corner, which makes this normal point the opposite
            // way from the face normal DrawWithMatrix builds for the same three corners. The two
            // are not interchangeable.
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

// Takes the longest edge of the box, so extents of 2, 5 and 1 give a size of 5. The box must have
// been read beforehand.
void CMesh::ComputeSize() {
    Vector3 maximum;
    Vector3 minimum;
    box->GetExtents(maximum, minimum);
    size = std::max({maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z});
}

// The direction is the way the light travels, so it is negated to make the dot product positive
// for surfaces that face the light. Each vertex starts from a fresh colour, so calling this again
// replaces the earlier result instead of adding to it.
void CMesh::PrelightDirectional(const Vector3& direction, const ColorValue& colour) {
    const Vector3 light = Normalised(Vector3(-direction.x, -direction.y, -direction.z));
    for (size_t i = 0; i < prelightColours.size(); ++i) {
        ColorValue& prelight = prelightColours[i];
        prelight = ColorValue{};
        const Vector3& normal = modelNormals[i];
        float k = light.x * normal.x + light.y * normal.y + light.z * normal.z;
        // The floor keeps surfaces that face away from going black: a normal at right angles to
        // the light has a dot product of 0 but still receives 0.3 of the light's colour.
        if (k < 0.3f) k = 0.3f;
        prelight.r = AddClamped(prelight.r, colour.r * k);
        prelight.g = AddClamped(prelight.g, colour.g * k);
        prelight.b = AddClamped(prelight.b, colour.b * k);
    }
}

// Writes only transformedPositions. Draw, DrawProjected and DrawWithMatrix read the vertices
// array, so this call does not move what they draw.
void CMesh::TransformVertices(const Matrix4& m) {
    for (size_t i = 0; i < restPositions.size(); ++i) {
        const Vector3& p = restPositions[i];
        m.TransformPoint(transformedPositions[i], p.x, p.y, p.z);
    }
}

// Starts from modelNormals, so results do not build up over repeated calls, and normalises again
// because a scale in the matrix would change the length.
void CMesh::TransformNormals(const Matrix4& m) {
    for (size_t i = 0; i < modelNormals.size(); ++i) {
        const Vector3& n = modelNormals[i];
        Vector3 result;
        m.TransformPoint(result, n.x, n.y, n.z);
        transformedNormals[i] = Normalised(result);
    }
}

// TransformNormals must have run since the load: until then transformedNormals holds the zeros
// assigned there, and this would copy them over the computed normals.
void CMesh::CopyNormalsToVertices() {
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].nx = transformedNormals[i].x;
        vertices[i].ny = transformedNormals[i].y;
        vertices[i].nz = transformedNormals[i].z;
    }
}

// Replaces the colours read from the file, with no copy kept. Draw and DrawProjected use them;
// DrawWithMatrix takes its colour as an argument instead.
void CMesh::SetVertexColour(uint32_t argb) {
    for (MeshVertex& vertex : vertices) vertex.diffuse = argb;
}

namespace {

using platform::gfx::Failed;
using platform::gfx::PrimitiveType;
using platform::gfx::RenderState;
using platform::gfx::Result;

constexpr uint32_t LAYOUT_UNTRANSFORMED = 0x142;  // position, diffuse, one texture
constexpr uint32_t LAYOUT_TRANSFORMED = 0x144;    // screen position and rhw, diffuse, one texture
constexpr int32_t MODEL_NUMBER_WITHOUT_TEXTURE = 177;

// Shared by all meshes and advanced per flagged DrawWithMatrix call, not by elapsed time: two
// flagged draws in a frame move it by 0.012. Draws without the scroll flag still add the current
// offset.
float gTextureScroll = 0.0f;

// Writes one formatted line to the texture log.
void TextureLog(CTextureManager* textures, const char* format, ...) __attribute__((format(printf, 2, 3)));
void TextureLog(CTextureManager* textures, const char* format, ...) {
    if (textures == nullptr) return;
    // vsnprintf cuts longer messages to 511 characters plus the terminator, so a long model or
    // texture name can't overrun the buffer.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    textures->WriteLog(text);
}

PrimitiveType PrimitiveOf(uint32_t type) {
    return type == MESH_COMMAND_TRIANGLE_LIST ? PrimitiveType::TriangleList : PrimitiveType::TriangleStrip;
}

// Corners a command hands to the device: whole triangles of a list.
uint32_t DrawnCorners(const MeshCommand& command) {
    const auto count = static_cast<uint32_t>(command.triangles->indices.size());
    // A list of 8 indices yields 6 corners, while a strip of 8 keeps all 8. The triangles pointer
    // is dereferenced here, so callers test IsTriangleCommand first.
    return command.type == MESH_COMMAND_TRIANGLE_LIST ? count - count % 3 : count;
}

bool IsTriangleCommand(const MeshCommand& command) {
    return (command.type == MESH_COMMAND_TRIANGLE_LIST || command.type == MESH_COMMAND_TRIANGLE_STRIP) &&
           command.triangles;
}

}  // namespace

float GetMeshTextureScroll() {
    return gTextureScroll;
}

MeshTexCoord CMesh::CornerTexCoord(const MeshTriangleList& triangles, size_t corner) const {
    // Either list may be empty on a valid mesh. When both are filled, the lookup below needs no
    // range test because ReadWSM has checked the list length and the indices.
    if (texCoords.empty() || triangles.texCoordIndices.empty()) return MeshTexCoord{};
    return texCoords[triangles.texCoordIndices[corner]];
}

// The projected flag only selects the wording of the log line. A true result means that the
// command named a texture and a manager was present, not that the device accepted it.
bool CMesh::SetCommandTexture(platform::gfx::RenderDevice& device, CTextureManager* textures,
                              const MeshCommand& command, bool projected) {
    if (command.textureId == -1 || textures == nullptr) {
        device.SetTexture(0, nullptr);
        return false;
    }
    platform::gfx::Surface* texture = textures->getD3DTexture(command.textureId);
    if (texture == nullptr) {
        TextureLog(textures, "Model %s : failed to get texture -- %i %s\n", name.c_str(),
                   static_cast<int>(command.textureId), command.textureName.c_str());
    }
    const Result result = device.SetTexture(0, texture);
    if (Failed(result)) {
        if (projected) {
            TextureLog(textures, "Model %s : failed to set texture -- %x\n", name.c_str(), result);
        } else {
            TextureLog(textures, "Model %s : failed to set texture -- %x tex %s\n", name.c_str(), result,
                       command.textureName.c_str());
        }
        // The surface is fetched again after the reload instead of reusing the earlier pointer,
        // since reloading may replace it. The stage is emptied in between so that the old surface
        // is no longer bound.
        textures->ReloadTexture(command.textureId);
        device.SetTexture(0, nullptr);
        device.SetTexture(0, textures->getD3DTexture(command.textureId));
    }
    return true;
}

// Vertices and texture coordinates are indexed separately, so one vertex may need different
// coordinates in different triangles. Each corner is therefore copied out as its own vertex and
// the index list is simply 0, 1, 2 and so on. Triangles that come before the first texture command
// are drawn untextured.
bool CMesh::Draw(platform::gfx::RenderDevice& device, CTextureManager* textures) {
    device.SetTexture(0, nullptr);
    for (const MeshCommand& command : commands) {
        if (command.type == MESH_COMMAND_SET_TEXTURE) {
            SetCommandTexture(device, textures, command, false);
            continue;
        }
        if (!IsTriangleCommand(command)) continue;
        const MeshTriangleList& triangles = *command.triangles;
        const uint32_t corners = DrawnCorners(command);
        for (uint32_t i = 0; i < corners; ++i) {
            const MeshVertex& vertex = vertices[triangles.indices[i]];
            MeshDrawVertex& out = scratchVertices[i];
            out.x = vertex.x;
            out.y = vertex.y;
            out.z = vertex.z;
            out.diffuse = vertex.diffuse;
            const MeshTexCoord uv = CornerTexCoord(triangles, i);
            out.u = uv.u;
            out.v = uv.v;
            scratchIndices[i] = static_cast<uint16_t>(i);
        }
        const Result result = device.DrawIndexedPrimitive(PrimitiveOf(command.type), LAYOUT_UNTRANSFORMED,
                                                          scratchVertices.data(), corners, scratchIndices.data(),
                                                          corners, 0);
        if (Failed(result)) {
            TextureLog(textures, "Model %s : failed to draw -- %x\n", name.c_str(), result);
            return false;
        }
    }
    device.SetTexture(0, nullptr);
    return true;
}

bool CMesh::DrawProjected(platform::gfx::RenderDevice& device, CTextureManager* textures, const Matrix4& m,
                          int screenX, int screenY) {
    platform::gfx::ViewportDesc viewport;
    device.GetViewport(viewport);
    const float halfWidth = static_cast<float>(viewport.width) * 0.5f;
    const float halfHeight = static_cast<float>(viewport.height) * 0.5f;
    const float ownerAlpha = owner != nullptr ? owner->GetModelAlpha() : 1.0f;

    device.SetTexture(0, nullptr);
    bool textureSet = false;
    ScreenVertex* buffer = GetSharedScreenVertices();
    for (const MeshCommand& command : commands) {
        if (command.type == MESH_COMMAND_SET_TEXTURE) {
            if (command.textureId == -1) {
                device.SetTexture(0, nullptr);
                continue;
            }
            // Records that a texture command with an id was met, even if setting it failed; it
            // only serves the "no texture set" log line below.
            textureSet = true;
            SetCommandTexture(device, textures, command, true);
            uint32_t width = 0;
            uint32_t height = 0;
            ImagePixelFormat format;
            if (textures != nullptr && textures->GetTextureInfo(command.textureId, width, height, format)) {
                const bool alphaFormat = format.formatId == IMAGE_FORMAT_1555 ||
                                         format.formatId == IMAGE_FORMAT_4444 || format.formatId == 7;
                const bool translucent = alphaFormat || ownerAlpha < 1.0f;
                if (owner != nullptr && translucent) owner->MarkTranslucent();
                // Blending follows the owner's flag, not this texture's format alone, so an opaque
                // texture is blended too while the owner is marked translucent. A mesh without an
                // owner has blending switched off here.
                if (owner != nullptr && owner->IsTranslucent()) {
                    device.SetRenderState(RenderState::BlendEnable, 1);
                    device.SetRenderState(RenderState::AlphaRef, 1);
                    device.SetRenderState(RenderState::AlphaTestEnable, 1);
                    device.SetRenderState(RenderState::AlphaFunc, platform::gfx::CompareFunc::GreaterEqual);
                } else {
                    device.SetRenderState(RenderState::BlendEnable, 0);
                    device.SetRenderState(RenderState::AlphaTestEnable, 0);
                }
            }
            continue;
        }
        if (command.type == MESH_COMMAND_IGNORED) continue;
        if (!IsTriangleCommand(command)) {
            TextureLog(textures, "Model %s : unknown command %x\n", name.c_str(), command.type);
            continue;
        }
        const MeshTriangleList& triangles = *command.triangles;
        const uint32_t corners = DrawnCorners(command);
        for (uint32_t i = 0; i < corners; ++i) {
            const MeshVertex& vertex = vertices[triangles.indices[i]];
            Vector3 p;
            m.TransformPoint(p, vertex.x, vertex.y, vertex.z);
            ScreenVertex& out = buffer[i];
            // Maps clip space to pixels, with y flipped because screen rows grow downward. For a
            // 640 by 480 viewport with clipX -1 and clipY 1, the point (0, 0) lands at (320, 240)
            // before the screen offset is added.
            out.x = (p.x - viewport.clipX) * halfWidth + static_cast<float>(screenX);
            out.y = (viewport.clipY - p.y) * halfHeight + static_cast<float>(screenY);
            out.z = p.z;
            out.rhw = 1.0f;
            out.colour = vertex.diffuse;
            const MeshTexCoord uv = CornerTexCoord(triangles, i);
            out.tu = uv.u;
            out.tv = uv.v;
        }
        // A case-sensitive prefix test: "lid_top" matches, while "li" and an empty name do not.
        const bool lid = name.compare(0, 3, "lid") == 0;
        if (owner != nullptr && (owner->IsLidDrawn() || lid)) owner->MarkLidDrawn();
        const int32_t modelNumber = owner != nullptr ? owner->GetFigureTypeId() : -1;
        if (!textureSet && modelNumber != MODEL_NUMBER_WITHOUT_TEXTURE) {
            TextureLog(textures, "Model %s : no texture set\n", name.c_str());
        }
        const Result result = device.DrawPrimitive(PrimitiveOf(command.type), LAYOUT_TRANSFORMED, buffer, corners, 0);
        // Depth testing is switched on only after the primitive is submitted, so a lid is drawn
        // with the depth state it found and whatever follows is drawn with depth on.
        if (owner != nullptr && owner->IsLidDrawn()) device.SetRenderState(RenderState::DepthEnable, 1);
        if (Failed(result)) {
            TextureLog(textures, "Model %s : failed to draw -- %x\n", name.c_str(), result);
            return false;
        }
    }
    device.SetTexture(0, nullptr);
    return true;
}

bool CMesh::DrawWithMatrix(platform::gfx::RenderDevice& device, CTextureManager* textures, uint32_t flags,
                           const Matrix4& rotation, uint32_t colour) {
    constexpr uint32_t FLAG_SCROLL = 0x40000;
    constexpr uint32_t FLAG_HALF_U = 0x800000;
    constexpr uint32_t FLAG_FLAT = 0x1000000;
    if (flags & FLAG_SCROLL) gTextureScroll += 0.006f;

    Matrix4 withoutTranslation = rotation;
    // Only the turning part of the matrix may affect the light, so the translation is zeroed
    // before inverting; w is kept from the original row.
    withoutTranslation[3] = Vector4(0.0f, 0.0f, 0.0f, rotation[3].w);
    const Matrix4 inverse = withoutTranslation.Inverse();

    device.SetTexture(0, nullptr);
    for (const MeshCommand& command : commands) {
        if (command.type == MESH_COMMAND_SET_TEXTURE) {
            device.SetTexture(0, command.textureId == -1 || textures == nullptr
                                     ? nullptr
                                     : textures->getD3DTexture(command.textureId));
            continue;
        }
        if (!IsTriangleCommand(command)) continue;
        const MeshTriangleList& triangles = *command.triangles;
        const uint32_t corners = DrawnCorners(command);
        if (flags & FLAG_FLAT) {
            Vector3 light;
            // Face normals are built from untransformed vertices, so the fixed light is turned
            // back into model space once instead of turning each normal. The vector has length 1.5
            // and is not normalised: under a pure rotation, faces within about 48 degrees of it
            // reach full brightness after the clamp.
            inverse.TransformPoint(light, -1.0f, 0.5f, -1.0f);
            for (uint32_t t = 0; t + 2 < corners; t += 3) {
                Vector3 p[3];
                for (uint32_t k = 0; k < 3; ++k) {
                    const MeshVertex& vertex = vertices[triangles.indices[t + k]];
                    p[k] = Vector3(vertex.x, vertex.y, vertex.z);
                    MeshDrawVertex& out = scratchVertices[t + k];
                    out.x = vertex.x;
                    out.y = vertex.y;
                    out.z = vertex.z;
                    scratchIndices[t + k] = static_cast<uint16_t>(t + k);
                }
                const Vector3 normal = Normalised(
                    Cross(Vector3(p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z),
                          Vector3(p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z)));
                // Vertices far apart enough to overflow the face normal give
                // NaN here; such a face is shaded black.
                float k = normal.x * light.x + normal.y * light.y + normal.z * light.z;
                // Written as a negated test because comparisons with NaN are false; k < 0.0f would
                // let NaN through to the integer conversion below.
                if (!(k >= 0.0f)) k = 0.0f;
                ClampUnit(k);
                const auto channel = [&](int shift) {
                    // Scales one 8-bit channel and drops the fraction. With colour 0xFF804020 and
                    // k = 0.5, the channels become 0x40, 0x20 and 0x10, and with the alpha kept
                    // the result is 0xFF402010.
                    return static_cast<uint32_t>(static_cast<float>((colour >> shift) & 0xFF) * k) << shift;
                };
                const uint32_t shaded = (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
                for (uint32_t c = 0; c < 3; ++c) scratchVertices[t + c].diffuse = shaded;
            }
        } else {
            for (uint32_t i = 0; i < corners; ++i) {
                const MeshVertex& vertex = vertices[triangles.indices[i]];
                MeshDrawVertex& out = scratchVertices[i];
                out.x = vertex.x;
                out.y = vertex.y;
                out.z = vertex.z;
                out.diffuse = colour;
                scratchIndices[i] = static_cast<uint16_t>(i);
            }
        }
        // With the flag, u is squeezed toward the middle: 0 becomes 0.25, 0.5 stays and 1 becomes
        // 0.75. Without it, the origin of 0 and scale of 1 leave u unchanged.
        const float origin = (flags & FLAG_HALF_U) ? 0.5f : 0.0f;
        const float scale = (flags & FLAG_HALF_U) ? 0.5f : 1.0f;
        for (uint32_t i = 0; i < corners; ++i) {
            const MeshTexCoord uv = CornerTexCoord(triangles, i);
            scratchVertices[i].u = (uv.u - origin) * scale + origin;
            scratchVertices[i].v = uv.v + gTextureScroll;
        }
        const Result result = device.DrawIndexedPrimitive(PrimitiveOf(command.type), LAYOUT_UNTRANSFORMED,
                                                          scratchVertices.data(), corners, scratchIndices.data(),
                                                          corners, 0);
        if (Failed(result)) return false;
    }
    device.SetTexture(0, nullptr);
    return true;
}
