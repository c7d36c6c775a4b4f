/*
 * Checks how CMesh turns the bytes of a model file into vertices, commands, normals and prelight
 * colours, and how it refuses damaged input. Models are built in memory, changed in one respect
 * and loaded without a texture manager. A refused load has to leave the mesh empty, and in nearly
 * every case it has to log which part could not be read. The last test covers the transforms that
 * run on a loaded mesh.
 */
#include "engine/scene/CMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/math/CBoundingBox.h"
#include "core/math/Matrix4.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MeshModels.h"
#include "tools/forge/scene/WsmWriter.h"

namespace {

using testsupport::MeshPoint;

constexpr uint32_t WHITE = 0xFFFFFFFF;

// A unit quad in the z = 0 plane (two triangles facing +z) with texture
// coordinates and a texture command.
forge::WsmModel Quad() {
    forge::WsmModel model;
    model.name = "quad";
    model.modelId = 77;
    // The box reaches y = 2 while the vertices stop at y = 1, so a box taken from the file can be
    // told from one computed from the vertices.
    forge::SetWsmBox(model, 0, 0, 0, 1, 2, 0.5f);
    model.vertices = {MeshPoint(0, 0, 0, WHITE), MeshPoint(1, 0, 0, WHITE), MeshPoint(1, 1, 0, WHITE),
                      MeshPoint(0, 1, 0, WHITE)};
    model.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_SET_TEXTURE, 0, 0, "wood.bmp", {}, {}});
    // The words 3 and 4 are there to be found again after the load as word1 and word2.
    model.commands.push_back(
        forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 3, 4, "", {0, 2, 1, 0, 3, 2}, {0, 2, 1, 0, 3, 2}});
    return model;
}

// Without a texture manager the names are still read and kept, but no texture is loaded and the
// ids stay at -1.
bool Load(CMesh& mesh, const forge::WsmModel& model) {
    const std::vector<uint8_t> bytes = forge::BuildWsm(model);
    return mesh.LoadWSM(bytes, nullptr);
}

}  // namespace

TEST(CMeshTest, LoadsAModelWithItsCommandsBoxAndSize) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad()));
    EXPECT_EQ(mesh.GetName(), "quad");
    EXPECT_EQ(mesh.GetModelId(), 77);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    ASSERT_EQ(mesh.commands.size(), 2u);
    EXPECT_EQ(mesh.commands[0].type, MESH_COMMAND_SET_TEXTURE);
    EXPECT_EQ(mesh.commands[0].textureName, "wood.ink");
    EXPECT_EQ(mesh.commands[0].textureId, -1);
    EXPECT_EQ(mesh.commands[1].word1, 3u);
    EXPECT_EQ(mesh.commands[1].word2, 4u);
    ASSERT_NE(mesh.commands[1].triangles, nullptr);
    EXPECT_EQ(mesh.commands[1].triangles->indices.size(), 6u);
    // There is one scratch vertex for each of the 6 corners, not for each of the 4 vertices.
    EXPECT_EQ(mesh.scratchVertices.size(), 6u);
    // The box measures 1 by 2 by 0.5, and the size matches its longest side.
    EXPECT_FLOAT_EQ(mesh.GetSize(), 2.0f);
    EXPECT_FLOAT_EQ(mesh.GetBoundingBox().corners[0].y, 2.0f);
    EXPECT_FLOAT_EQ(mesh.GetBoundingBox().faces[1].n.z, 1.0f);
    EXPECT_EQ(mesh.shadowVertices[3].colour, 0xF0F0Fu);
    EXPECT_FLOAT_EQ(mesh.restPositions[2].x, 1.0f);
    EXPECT_FLOAT_EQ(mesh.colourAccumulators[0].r, 0.0f);
}

TEST(CMeshTest, TextureNamesTakeTheInkExtensionWhenLongEnough) {
    const struct {
        const char* written;
        const char* kept;
    } cases[] = {{"wood.bmp", "wood.ink"}, {"a.tga", "a.ink"}, {"abcd", "aink"}, {"abc", "abc"}, {"", ""}};
    // The last three characters are replaced by ink, with or without a dot before them, so abcd
    // becomes aink. Names of three characters or fewer stay as they are.
    for (const auto& c : cases) {
        forge::WsmModel model = Quad();
        model.commands[0].textureName = c.written;
        CMesh mesh;
        ASSERT_TRUE(Load(mesh, model)) << c.written;
        EXPECT_EQ(mesh.commands[0].textureName, c.kept) << c.written;
    }
}

TEST(CMeshTest, NormalsComeFromTriangleListsOnlyAndPrelightFloorsAtPointThree) {
    forge::WsmModel model = Quad();
    // A fifth vertex used only by a strip keeps a zero normal.
    model.vertices.push_back(MeshPoint(5, 5, 5, WHITE));
    // The strip uses vertex 4 three times and no triangle list refers to it, so nothing adds to
    // its normal.
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_TRIANGLE_STRIP, 0, 0, "", {4, 4, 4}, {}});
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, model));
    // (p0 - p1) x (p2 - p1) of both triangles is +z.
    EXPECT_FLOAT_EQ(mesh.modelNormals[0].z, 1.0f);
    // For the first triangle, corners 0, 2 and 1, this is (-1, -1, 0) x (0, -1, 0) = (0, 0, 1).
    EXPECT_FLOAT_EQ(mesh.vertices[1].nz, 1.0f);
    EXPECT_FLOAT_EQ(mesh.modelNormals[4].x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.modelNormals[4].z, 0.0f);
    // A zero normal faces no light, yet it gets the floor of 0.3 and not black. The floor does not
    // apply to alpha.
    EXPECT_FLOAT_EQ(mesh.prelightColours[4].r, 0.3f);
    EXPECT_FLOAT_EQ(mesh.prelightColours[4].a, 0.0f);
}

TEST(CMeshTest, DefaultPrelightIsFullTowardTheLightAndAFloorElsewhere) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad()));
    const Vector3& d = GetDefaultPrelightDirection();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The direction points away from the light, so a normal of -d faces it. Dividing by the length
    // makes these unit normals whatever the length of d.
    mesh.modelNormals[0] = Vector3(-d.x / length, -d.y / length, -d.z / length);
    mesh.modelNormals[1] = Vector3(d.x / length, d.y / length, d.z / length);
    mesh.modelNormals[2] = Vector3(0.0f, 0.0f, 0.0f);
    // The load has already lit the mesh with its own normals, so the lighting has to run again to
    // see the new ones.
    mesh.PrelightDirectional(d, GetDefaultPrelightColour());
    EXPECT_NEAR(mesh.prelightColours[0].r, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.prelightColours[0].b, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(mesh.prelightColours[1].g, 0.3f);
    EXPECT_FLOAT_EQ(mesh.prelightColours[2].r, 0.3f);
    EXPECT_FLOAT_EQ(mesh.prelightColours[0].a, 0.0f);
}

TEST(CMeshTest, AModelWithoutIndexedTrianglesFailsWithoutAMessage) {
    forge::WsmModel noTriangles = Quad();
    noTriangles.commands.pop_back();
    forge::WsmModel emptyList = Quad();
    emptyList.commands[1].indices.clear();
    emptyList.commands[1].texCoordIndices.clear();
    // One model has no triangle command, the other has one without corners. The name and vertices
    // in the file are good, but a failed load keeps neither.
    for (const forge::WsmModel& model : {noTriangles, emptyList}) {
        testsupport::LogCapture log;
        CMesh mesh;
        EXPECT_FALSE(Load(mesh, model));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(mesh.GetVertexCount(), 0);
        EXPECT_TRUE(mesh.GetName().empty());
    }
}

TEST(CMeshTest, RefusesMalformedModelsWithALogLine) {
    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own edit.
        void (*change)(forge::WsmModel&);
        const char* message;
    };
    // Each row breaks one thing in a valid quad. With 4 vertices, index 4 is the first one out of
    // range. Adding just 16 to the command offset 0x7FFFFFF0 overflows a signed 32-bit integer, so
    // the bounds check has to hold for offsets that near the limit.
    const Case cases[] = {
        {"version", [](forge::WsmModel& m) { m.version = 4; }, "CMesh::LoadWSM : invalid .wsm version number."},
        {"vertex index", [](forge::WsmModel& m) { m.commands[1].indices[4] = 4; }, "vertex index 4"},
        {"texture index", [](forge::WsmModel& m) { m.commands[1].texCoordIndices[2] = 9; },
         "texture-coordinate index 9"},
        {"too few texture indices", [](forge::WsmModel& m) { m.commands[1].texCoordIndices.resize(5); },
         "5 texture-coordinate indices for 6 corners"},
        {"too many corners",
         [](forge::WsmModel& m) {
             // One corner more than the limit, and still 667 whole triangles. The texture indices
             // are cleared so that a mismatch of counts cannot be the reason for the refusal.
             m.commands[1].indices.assign(2001, 0);
             m.commands[1].texCoordIndices.clear();
         },
         "exceeds the limit of 2000"},
        {"command offset past the end", [](forge::WsmModel& m) { m.commandOffset = 0x7FFFFFF0; },
         "read wsmFileMeshCommandHeader failed"},
        {"NaN position", [](forge::WsmModel& m) { m.vertices[2].y = std::numeric_limits<float>::quiet_NaN(); },
         "vertex 2 is not a finite position"},
        {"infinite position", [](forge::WsmModel& m) { m.vertices[3].z = -std::numeric_limits<float>::infinity(); },
         "vertex 3 is not a finite position"},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh quad, so the faults do not add up.
        forge::WsmModel model = Quad();
        c.change(model);
        testsupport::LogCapture log;
        CMesh mesh;
        EXPECT_FALSE(Load(mesh, model)) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_TRUE(mesh.commands.empty()) << c.what;
    }
}

TEST(CMeshTest, RefusesCountsLargerThanTheFile) {
    const std::vector<uint8_t> whole = forge::BuildWsm(Quad());
    struct Case {
        size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {WSM_VERTEX_COUNT_OFFSET, "read vertex list failed"},
        {WSM_TEXCOORD_COUNT_OFFSET, "read texture coordinate list failed"},
        {WSM_COMMAND_COUNT_OFFSET, "read wsmFileMeshCommandHeader failed"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = whole;
        // Counts are stored low byte first, so this sets the highest byte and 4 becomes
        // 0x40000004. Multiplied by 4 in 32 bits, that wraps to 16, so a size computed that way
        // could seem to fit the file.
        bytes[c.offset + 3] = 0x40;  // about a billion
        testsupport::LogCapture log;
        CMesh mesh;
        EXPECT_FALSE(mesh.LoadWSM(bytes, nullptr)) << c.offset;
        EXPECT_TRUE(log.Contains(c.message)) << c.offset;
    }
}

TEST(CMeshTest, RefusesAFileCutAtEveryBoundary) {
    const forge::WsmModel model = Quad();
    const std::vector<uint8_t> whole = forge::BuildWsm(model);
    // The sections follow one another: header, 4 vertices, 4 texture coordinates and 2 command
    // headers. Then comes the data of the triangle command: a 16-byte list header, six 2-byte
    // vertex indices (12 bytes) and the texture-coordinate indices.
    const size_t vertices = WSM_HEADER_SIZE;
    const size_t texCoords = vertices + 4 * WSM_VERTEX_SIZE;
    const size_t commands = texCoords + 4 * WSM_TEXCOORD_SIZE;
    const size_t triangles = commands + 2 * WSM_COMMAND_HEADER_SIZE;
    struct Cut {
        size_t length;
        const char* message;
    };
    // Apart from the empty file, each cut falls inside a section, and the message has to name the
    // section that could not be finished.
    const Cut cuts[] = {
        {0, "read wsmFileHeader failed"},
        {WSM_HEADER_SIZE - 1, "read wsmFileHeader failed"},
        {vertices + 10, "read vertex list failed"},
        {texCoords + 4, "read texture coordinate list failed"},
        {commands + 100, "read wsmFileMeshCommandHeader failed"},
        {triangles + 8, "read wsmFileTriangleListHeader failed"},
        {triangles + 16 + 3, "read vertex list indices failed"},
        {triangles + 16 + 12 + 5, "read texture coord list indices failed"},
    };
    for (const Cut& cut : cuts) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut.length));
        testsupport::LogCapture log;
        CMesh mesh;
        EXPECT_FALSE(mesh.LoadWSM(bytes, nullptr)) << cut.length;
        EXPECT_TRUE(log.Contains(cut.message)) << cut.length;
    }
}

TEST(CMeshTest, TransformsPositionsAndNormalsAsRowVectors) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad()));
    Matrix4 m;
    m.Identity();
    m.PreTranslate(10, 20, 30);
    mesh.TransformVertices(m);
    // Vertex 2 is (1, 1, 0), so the translation takes it to (11, 21, 30).
    EXPECT_FLOAT_EQ(mesh.transformedPositions[2].x, 11.0f);
    EXPECT_FLOAT_EQ(mesh.transformedPositions[2].y, 21.0f);
    EXPECT_FLOAT_EQ(mesh.transformedPositions[2].z, 30.0f);

    // The translation row is added to normals too, then they are normalised.
    Matrix4 shift;
    shift.Identity();
    shift.PreTranslate(0, 0, 2);
    // (0, 0, 1) + (0, 0, 2) = (0, 0, 3), which normalises back to (0, 0, 1). A shift that is not
    // along the normal would tilt it.
    mesh.TransformNormals(shift);
    EXPECT_FLOAT_EQ(mesh.transformedNormals[0].z, 1.0f);
    mesh.CopyNormalsToVertices();
    EXPECT_FLOAT_EQ(mesh.vertices[0].nz, 1.0f);
    mesh.SetVertexColour(0x12345678);
    // The last vertex is looked at because the colour has to reach all of them.
    EXPECT_EQ(mesh.vertices[3].diffuse, 0x12345678u);
}
