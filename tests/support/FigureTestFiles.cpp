/*
 * Builds small figures in memory and writes figures and clip banks to disk for figure code to
 * load. The builders start from a shared skeleton and return plain descriptions; the writers turn
 * these into files below the working folder, so a test has to be in its scratch folder first. A
 * failed write is a fatal gtest failure, which ends only the writer and lets its caller go on.
 * RecordingTextures takes the place of the texture source and counts calls without loading an
 * image.
 */
#include "tests/support/FigureTestFiles.h"

#include <gtest/gtest.h>

#include "engine/figure/FigureTypeTable.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"
#include "tools/forge/figure/NatWriter.h"

namespace figuretest {

namespace {

forge::NatBoneDesc Bone(const std::string& name, float z) {
    forge::NatBoneDesc bone;
    bone.name = name;
    bone.hasTranslation = true;
    bone.translation[2] = z;
    return bone;
}

forge::NatFigureDesc Bones() {
    forge::NatFigureDesc figure;
    figure.hasHierarchy = true;
    forge::NatBoneDesc root = Bone("root", 0.0f);
    forge::NatBoneDesc body = Bone("body", 10.0f);
    // push_back stores a copy, so a bone needs its children before it goes into its parent: a head
    // added to body after the next line would be missing from the figure.
    body.children.push_back(Bone("head", 5.0f));
    root.children.push_back(body);
    figure.bones.push_back(root);
    return figure;
}

// A figure of one bone, "root", whose meshes the caller adds.
forge::NatFigureDesc RootFigure() {
    forge::NatFigureDesc figure;
    figure.hasHierarchy = true;
    forge::NatBoneDesc root;
    root.name = "root";
    figure.bones.push_back(root);
    figure.hasPhysique = true;
    return figure;
}

}  // namespace

forge::NatFigureDesc MeshFigure() {
    forge::NatFigureDesc figure = Bones();
    figure.hasPhysique = true;
    forge::NatPhysiqueMeshDesc mesh;
    mesh.vertices.push_back({{"root", 1.0f, {1.0f, 0.0f, 0.0f}}});
    mesh.vertices.push_back({{"body", 1.0f, {0.0f, 2.0f, 0.0f}}});
    mesh.vertices.push_back({{"head", 1.0f, {0.0f, 0.0f, 3.0f}}});
    mesh.texCoords = {{0.0f, 0.0f}};
    mesh.commands.push_back({NAT_COMMAND_TEXTURE, {}, "skin.tga", true});
    // Each corner pairs a vertex index with a texture coordinate index; the single coordinate 0
    // serves all three corners.
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 0}, {2, 0}}, "", true});
    figure.physiqueMeshes.push_back(mesh);
    return figure;
}

forge::NatFigureDesc SegmentFigure() {
    forge::NatFigureDesc figure = Bones();
    figure.hasSegments = true;
    forge::NatSegmentDesc body;
    body.bone = "body";
    body.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    body.texCoords = {{0.0f, 0.0f}};
    body.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 0}, {2, 0}}, "", true});
    forge::NatSegmentDesc head = body;
    head.bone = "head";
    head.vertices = {{0, 0, 0}, {-2, 0, 0}, {0, 0, 6}};
    figure.segments = {body, head};
    return figure;
}

forge::NatFigureDesc SquareFigure() {
    forge::NatFigureDesc figure = RootFigure();
    forge::NatPhysiqueMeshDesc mesh;
    const float corners[4][2] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    for (const auto& corner : corners) {
        mesh.vertices.push_back({{"root", 1.0f, {corner[0], corner[1], 500.0f}}});
    }
    mesh.texCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh.commands.push_back({NAT_COMMAND_TEXTURE, {}, "red.tga", true});
    // Triangles 0, 2, 1 and 0, 3, 2 share the diagonal from (-100, -100) to (100, 100). Both run
    // clockwise seen from +z, so swapping two corners of one would turn that half to face the
    // other way.
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {2, 2}, {1, 1}, {0, 0}, {3, 3}, {2, 2}}, "", true});
    figure.physiqueMeshes.push_back(mesh);
    return figure;
}

forge::NatFigureDesc BlockFigure(float half, float height) {
    forge::NatFigureDesc figure = RootFigure();
    forge::NatPhysiqueMeshDesc mesh;
    // x changes fastest, then y, then z, so with 0 for the low side and 1 for the high side a
    // corner's index is x + 2y + 4z: 1 is (half, -half, 0) and 7 is (half, half, height).
    for (const float z : {0.0f, height}) {
        for (const float y : {-half, half}) {
            for (const float x : {-half, half}) mesh.vertices.push_back({{"root", 1.0f, {x, y, z}}});
        }
    }
    mesh.texCoords = {{0.0f, 0.0f}};
    // The two triangles form one slanted sheet over corners 0, 1, 7 and 6; corners 2 to 5 belong
    // to no triangle.
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 0}, {7, 0}, {0, 0}, {7, 0}, {6, 0}}, "", true});
    figure.physiqueMeshes.push_back(mesh);
    return figure;
}

void WriteFigureOfType(uint32_t figureType, const forge::NatFigureDesc& figure, const std::vector<std::string>& states,
                       const forge::NatAnimationDesc& clip) {
    WriteFigureOfType(figureType, figure, states, clip, clip);
}

void WriteFigureOfType(uint32_t figureType, const forge::NatFigureDesc& figure, const std::vector<std::string>& states,
                       const forge::NatAnimationDesc& clip, const forge::NatAnimationDesc& idleClip) {
    std::vector<std::pair<std::string, forge::NatAnimationDesc>> clips;
    for (const std::string& state : states) clips.emplace_back(state, state == "idle" ? idleClip : clip);
    WriteFigureOfType(figureType, figure, clips);
}

void WriteFigureOfType(uint32_t figureType, const forge::NatFigureDesc& figure,
                       const std::vector<std::pair<std::string, forge::NatAnimationDesc>>& stateClips) {
    // Returns before the assertion, so a type past the table is no test failure.
    if (figureType >= static_cast<uint32_t>(FIGURE_TYPE_COUNT)) return;
    ASSERT_TRUE(forge::WriteFigureTypeFiles(".", figureType, figure, stateClips));
}

void WriteFigure(const std::string& path, const forge::NatFigureDesc& figure) {
    ASSERT_TRUE(forge::WriteTextFile("Data/Anims/" + path, forge::WriteNatText(figure)));
}

void WriteBank(const std::string& path, const std::vector<std::string>& clipNames) {
    WriteBank(path, clipNames, WalkClip());
}

void WriteBank(const std::string& path, const std::vector<std::string>& clipNames,
               const forge::NatAnimationDesc& clip) {
    std::vector<forge::AnimBankClip> clips;
    for (const std::string& name : clipNames) {
        clips.push_back({name, forge::WriteNabClip(clip)});
    }
    ASSERT_TRUE(forge::WriteFile("Data/Anims/" + path, forge::WriteAnimBank(clips)));
}

RecordingTextures::RecordingTextures() {
    SetFigureTextureSource(this);
}

RecordingTextures::~RecordingTextures() {
    // Leaves no source installed, whatever was there before the constructor ran, so the lifetimes
    // of two recorders should not overlap.
    SetFigureTextureSource(nullptr);
}

void RecordingTextures::OpenBank(const std::string&) {
    ++openBanks;
}

void RecordingTextures::CloseBank() {
    ++closedBanks;
}

int RecordingTextures::AddTextureRef(const std::string& name) {
    added.push_back(name);
    ++references;
    // Every name gets the same id, and a repeated name counts again: two adds of "skin.tga" and
    // one removal leave references at 1 and two entries in added.
    return 7;
}

void RecordingTextures::RemoveTextureRef(int id) {
    // A wrong id fails the test but still lowers the count.
    EXPECT_EQ(id, 7);
    --references;
}

}  // namespace figuretest
