/*
 * Runs the figure cache against files written into a temporary directory and checks what it
 * shares, counts, logs and gives back. Bone trees, skin sets and animation sets follow one scheme:
 * each request adds a use, a release takes one away, and a count of -1 means that nothing is
 * cached for the model. Failed loads take part in the counting too. Textures go through a globally
 * registered source, so that source has to be in place whenever a skin set is built. The last test
 * swaps the recording source for the real texture manager.
 */
#include "engine/figure/CFigureCache.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/figure/CTextureManagerFigureSource.h"
#include "engine/figure/FigureAnimation.h"
#include "engine/figure/FigureSkinSet.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/TqSkinSegD3D.h"
#include "engine/textures/CTextureManager.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/NatWriter.h"

namespace {

using figuretest::RecordingTextures;

// Model 0 is "arracat/arr.nat" with six animation slots (creature names),
// model 72 "objects/Door6.nat" has none.
constexpr int ARRACAT = 0;
constexpr int DOOR = 72;

// Members are destroyed in reverse order, so the cache goes first, while the recording textures
// and the directory still exist. Keep the cache last when adding members.
class CFigureCacheTest : public ::testing::Test {
protected:
    testsupport::TempDir dir{true};
    RecordingTextures textures;
    CFigureCache cache;
};

TEST_F(CFigureCacheTest, HierarchyIsReadOnceAndSharedByUseCount) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    const NatBone* first = cache.GetHierarchy(ARRACAT);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->boneId, BoneNameHash("root"));
    EXPECT_EQ(cache.GetHierarchy(ARRACAT), first);
    // Both requests count, including the one that read the file, so two releases are needed before
    // the entry disappears.
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), 2);
    EXPECT_TRUE(cache.ReleaseHierarchy(ARRACAT));
    EXPECT_TRUE(cache.ReleaseHierarchy(ARRACAT));
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), -1);
    // With the entry gone a further release is refused instead of driving the count below its
    // empty value. The same answer is expected for the door, which was never requested.
    EXPECT_FALSE(cache.ReleaseHierarchy(ARRACAT));
    EXPECT_FALSE(cache.ReleaseSkinSet(DOOR));
}

TEST_F(CFigureCacheTest, FailedLoadIsCachedSoTheFileIsReadOnce) {
    forge::NatFigureDesc twoMeshes = figuretest::MeshFigure();
    // Doubling the only skin mesh makes a file that can be read but that the skin set builder
    // refuses, so the failure comes after the bone tree was taken.
    twoMeshes.physiqueMeshes.push_back(twoMeshes.physiqueMeshes.front());
    figuretest::WriteFigure("arracat/arr.nat", twoMeshes);
    {
        testsupport::LogCapture log;
        EXPECT_EQ(cache.GetSkinSet(ARRACAT), nullptr);
        EXPECT_TRUE(log.Contains("ERROR: Only able to handle one single skin mesh at a time"));
    }
    // A good file now: the cached failure still answers, without a read.
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    testsupport::LogCapture log;
    EXPECT_EQ(cache.GetSkinSet(ARRACAT), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // A null answer still counts as a use, so a caller has to release a failed request just like a
    // successful one.
    EXPECT_EQ(cache.GetSkinSetUses(ARRACAT), 2);
    // The failed build gave back its bone-tree use and its texture references.
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), -1);
    EXPECT_EQ(textures.references, 0);
}

TEST_F(CFigureCacheTest, MissingFigureFileLogsTheReaderError) {
    testsupport::LogCapture log;
    EXPECT_EQ(cache.GetHierarchy(ARRACAT), nullptr);
    EXPECT_TRUE(log.Contains("NAT Error"));
    // The failed read leaves an entry with one use, whereas the invalid id -5 below leaves none
    // and reports -1.
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), 1);
    EXPECT_EQ(cache.GetHierarchy(-5), nullptr);
    EXPECT_EQ(cache.GetHierarchyUses(-5), -1);
}

TEST_F(CFigureCacheTest, SecondSkinSetRequestSharesAndReReferencesTextures) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    const FigureSkinSet* set = cache.GetSkinSet(ARRACAT);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(set->meshGeometry, nullptr);
    EXPECT_EQ(textures.added, std::vector<std::string>({"skin.ink"}));
    EXPECT_EQ(cache.GetSkinSet(ARRACAT), set);
    // Sharing the set does not share the texture reference: the second request reads no new
    // geometry but adds "skin.ink" again, so each use of the set is matched by its own reference.
    EXPECT_EQ(textures.added, std::vector<std::string>({"skin.ink", "skin.ink"}));
    EXPECT_EQ(textures.openBanks, 2);
    EXPECT_EQ(textures.closedBanks, 2);  // no bank left in use
    EXPECT_EQ(cache.GetSkinSetUses(ARRACAT), 2);
    // The bone tree was taken for the build and given back.
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), -1);
}

TEST_F(CFigureCacheTest, MeshSkinSetBindsVerticesToPartsWithBoxesAndNormals) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    const FigureSkinSet* set = cache.GetSkinSet(ARRACAT);
    ASSERT_NE(set, nullptr);
    const SkinMeshGeometry& mesh = *set->meshGeometry;
    // The whole skinned mesh counts as one geometry, however many parts its vertices are bound to.
    EXPECT_EQ(set->geometryCount, 1);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[0].partIndex, 0);
    EXPECT_EQ(mesh.vertices[1].partIndex, 1);
    EXPECT_EQ(mesh.vertices[2].partIndex, 2);
    EXPECT_EQ(mesh.vertices[1].position[1], 2.0f);
    ASSERT_EQ(mesh.commands.size(), 2u);
    EXPECT_EQ(mesh.commands[0].kind, static_cast<uint32_t>(SKIN_COMMAND_TEXTURE));
    // The id 7 is the one handed out by the recording texture source, and it is written into the
    // command at build time. The texture command comes before the triangle list that it applies
    // to.
    EXPECT_EQ(mesh.commands[0].textureId, 7);
    EXPECT_EQ(mesh.commands[0].textureSlot, 0u);
    EXPECT_EQ(mesh.commands[1].kind, static_cast<uint32_t>(SKIN_COMMAND_LIST));
    for (const SkinVertex& vertex : mesh.vertices) {
        const float length = std::sqrt(vertex.normal[0] * vertex.normal[0] + vertex.normal[1] * vertex.normal[1] +
                                       vertex.normal[2] * vertex.normal[2]);
        // Normals are computed during the build and must come out with unit length; the tolerance
        // allows for rounding in the square root.
        EXPECT_NEAR(length, 1.0f, 1e-5f);
    }
    // Figure part 2 (head) holds the vertex (0, 0, 3): its box spans the origin to it.
    EXPECT_FLOAT_EQ(set->boneBoxes[2].centre[2], 1.5f);
    // The box has no width in x and y, so its half diagonal is simply half of 3.
    EXPECT_FLOAT_EQ(set->boneBoxes[2].radius, 1.5f);
}

TEST_F(CFigureCacheTest, SegmentSkinSetAndItsSkin) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::SegmentFigure());
    const FigureSkinSet* set = cache.GetSkinSet(ARRACAT);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->meshGeometry, nullptr);
    ASSERT_EQ(set->geometryCount, 2);
    // Segments are numbered in their own order and carry the figure part they belong to, so
    // segment 0 sits on part 1. The bone boxes below are indexed by figure part, not by segment.
    EXPECT_EQ(set->segmentGeometries[0]->partIndex, 1);
    EXPECT_EQ(set->segmentGeometries[1]->partIndex, 2);
    EXPECT_FLOAT_EQ(set->boneBoxes[1].centre[0], 2.0f);
    EXPECT_FLOAT_EQ(set->boneBoxes[2].centre[2], 3.0f);
    // No segment belongs to part 0, and its box record stays at zero.
    EXPECT_FLOAT_EQ(set->boneBoxes[0].radius, 0.0f);
    auto skin = cache.CreateSegmentSkin(set);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetSegmentCount(), 2);
    // The skin points at the geometry owned by the set instead of copying it, so the set has to
    // outlive the skin.
    EXPECT_EQ(skin->GetSegment(1), set->segmentGeometries[1].get());
}

TEST_F(CFigureCacheTest, SegmentTextureWithoutTextureManagerFailsTheBuild) {
    forge::NatFigureDesc figure = figuretest::SegmentFigure();
    // The texture command is added because the build can only fail on a missing source if a
    // segment really asks for a texture.
    figure.segments[0].commands.push_back({NAT_COMMAND_TEXTURE, {}, "wood.tga", true});
    figuretest::WriteFigure("arracat/arr.nat", figure);
    SetFigureTextureSource(nullptr);
    testsupport::LogCapture log;
    EXPECT_EQ(cache.GetSkinSet(ARRACAT), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: Unable to load texture"));
    // The source is global, so it is put back before the fixture is torn down and the cache is
    // destroyed.
    SetFigureTextureSource(&textures);
}

TEST_F(CFigureCacheTest, FileWithoutGeometryOrHierarchy) {
    forge::NatFigureDesc bare;
    // The bone tree is valid here, so the only thing that can stop the build is the absent
    // geometry.
    bare.hasHierarchy = true;
    forge::NatBoneDesc bone;
    bone.name = "root";
    bare.bones.push_back(bone);
    figuretest::WriteFigure("objects/Door6.nat", bare);
    testsupport::LogCapture log;
    EXPECT_EQ(cache.GetSkinSet(DOOR), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: No geometry found in: "));

    // An empty description has no bone tree either, and the request for the hierarchy itself must
    // fail with its own message.
    figuretest::WriteFigure("arracat/arr.nat", forge::NatFigureDesc{});
    EXPECT_EQ(cache.GetHierarchy(ARRACAT), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: No hierarchy found in: "));
}

// The helper root is replaced by its first child, and that child's siblings stay linked: 11 leads
// to 12. The root's own sibling, 13, is dropped from the tree.
TEST_F(CFigureCacheTest, FilmboxRootIsSkippedForItsFirstChild) {
    NatBone root;
    root.boneId = BoneNameHash("FilmboxToMax_Root");
    root.firstChild = std::make_unique<NatBone>();
    root.firstChild->boneId = 11u;
    root.firstChild->nextSibling = std::make_unique<NatBone>();
    root.firstChild->nextSibling->boneId = 12u;
    root.nextSibling = std::make_unique<NatBone>();
    root.nextSibling->boneId = 13u;
    testsupport::LogCapture log;
    auto part = CFigureCache::BuildPartTree(&root);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(log.Contains("WARN: Found a FilmboxToMax_Root node in hierarchy"));
    EXPECT_EQ(part->GetId(), 11u);
    ASSERT_NE(part->GetNextSibling(), nullptr);
    EXPECT_EQ(part->GetNextSibling()->GetId(), 12u);
    EXPECT_EQ(part->GetNextSibling()->GetNextSibling(), nullptr);

    NatBone lonely;
    lonely.boneId = BoneNameHash("FilmboxToMax_Root");
    // Without a child there is nothing to put in the helper root's place, so the result is null,
    // as it is for a null input.
    EXPECT_EQ(CFigureCache::BuildPartTree(&lonely), nullptr);
    EXPECT_EQ(CFigureCache::BuildPartTree(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("ERROR: No hierarchy in NAT data"));
}

TEST_F(CFigureCacheTest, BuildPartTreeGivesEveryPartItsRestMatrix) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    auto root = CFigureCache::BuildPartTree(cache.GetHierarchy(ARRACAT));
    ASSERT_NE(root, nullptr);
    const NmPart* head = root->GetFirstChild()->GetFirstChild();
    // The matrices are read straight after the build, with no pose update in between, so the
    // builder itself must fill them in for nested parts as well.
    EXPECT_FLOAT_EQ(head->GetMatrix().m[11], 15.0f);
    EXPECT_FLOAT_EQ(root->GetFirstChild()->GetMatrix().m[11], 10.0f);
}

TEST_F(CFigureCacheTest, FreeAllReportsUsesStillHeld) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    cache.GetHierarchy(ARRACAT);
    cache.GetSkinSet(ARRACAT);
    // The skin set is given back but the bone tree is not, which leaves exactly one use for
    // FreeAll to report.
    cache.ReleaseSkinSet(ARRACAT);
    testsupport::LogCapture log;
    EXPECT_EQ(cache.FreeAll(), 1);
    EXPECT_TRUE(log.Contains("CFigureCache::FreeAll : (ERROR) : model 0 still holds 1 uses of its bone tree"));
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), -1);
    // The first call empties the cache despite the use still held, so the second finds nothing to
    // complain about.
    EXPECT_EQ(cache.FreeAll(), 0);
}

// Animation sets.

void WriteArracat(const std::vector<std::string>& clips) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    figuretest::WriteBank("arracat/arr.cnb", clips);
}

TEST_F(CFigureCacheTest, AnimationSetWithMissingClipsWarnsAndReturnsTheDeathClip) {
    WriteArracat({"arridle.nab", "arrwalk.nab", "arrdeath.nab"});
    testsupport::LogCapture log;
    const FigureAnimation* first = cache.GetAnimationSet(ARRACAT);
    ASSERT_NE(first, nullptr);
    // The returned animation is the death clip, action 2, and not the idle clip, so a caller
    // should look clips up by action id and not rely on which one comes first.
    EXPECT_EQ(first->actionId, 2);
    EXPECT_TRUE(log.Contains("WARNING: could find next dynamic anim for arracat/arr.nat"));
    EXPECT_NE(cache.FindRootTrack(ARRACAT, 0), nullptr);
    EXPECT_NE(cache.FindRootTrack(ARRACAT, 1), nullptr);
    EXPECT_EQ(cache.FindRootTrack(ARRACAT, 3), nullptr);
    EXPECT_NE(cache.FindBoneTrack(ARRACAT, 1, BoneNameHash("body")), nullptr);
    // A clip need not move every bone: a missing bone track, an action that was not loaded and a
    // model without a set all answer null.
    EXPECT_EQ(cache.FindBoneTrack(ARRACAT, 1, BoneNameHash("head")), nullptr);
    EXPECT_EQ(cache.FindBoneTrack(ARRACAT, 5, BoneNameHash("body")), nullptr);
    EXPECT_EQ(cache.FindBoneTrack(DOOR, 1, BoneNameHash("body")), nullptr);
}

TEST_F(CFigureCacheTest, IdleKeepsAbsoluteRootPositionsOthersStartAtTheOrigin) {
    WriteArracat({"arridle.nab", "arrwalk.nab"});
    cache.GetAnimationSet(ARRACAT);
    const NmRootTrack* idle = cache.FindRootTrack(ARRACAT, 0);
    const NmRootTrack* walk = cache.FindRootTrack(ARRACAT, 1);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(idle->GetKey(0).x, 5.0f);
    EXPECT_EQ(idle->GetRootOffset().x, 0.0f);
    EXPECT_EQ(walk->GetKey(0).x, 0.0f);
    EXPECT_EQ(walk->GetKey(1).x, 100.0f);
    // The walk's first x of 5 moves into the root offset and is taken off every key, so its keys
    // read 0 and 100. Idle keeps the 5 in its key and has a zero offset.
    EXPECT_EQ(walk->GetRootOffset().x, 5.0f);
    EXPECT_EQ(walk->GetDuration(), 1000.0f);
}

TEST_F(CFigureCacheTest, DeathVariantsTakeActionIdsFortySevenToFortyNine) {
    figuretest::WriteFigure("lizardman/liz.nat", figuretest::MeshFigure());
    figuretest::WriteBank("lizardman/liz.cnb", {"lizidle.nab", "lizwalk.nab", "lizdeath.nab", "lizdeath1.nab",
                                                "lizdeath2.nab", "lizdeath3.nab", "lizrdcst.nab"});
    const FigureAnimation* first = cache.GetAnimationSet(5);
    ASSERT_NE(first, nullptr);
    // The numbered death clips are filed far from the ordinary slots, yet the animation returned
    // first is still the one with action 3.
    EXPECT_EQ(first->actionId, 3);
    for (int action : {0, 1, 47, 48, 49, 3}) {
        EXPECT_NE(cache.FindRootTrack(5, action), nullptr) << action;
    }
    EXPECT_EQ(cache.FindRootTrack(5, 2), nullptr);  // the plain death clip is not loaded
}

TEST_F(CFigureCacheTest, ModelTwentyThreeRefilesTwoActions) {
    figuretest::WriteFigure("mordrayn/mor.nat", figuretest::MeshFigure());
    figuretest::WriteBank("mordrayn/mor.cnb", {"moridle.nab", "morat1sh.nab", "morrd1sh.nab"});
    cache.GetAnimationSet(23);
    // Two clips are found under 43 and 8, and the slots 21 and 23 stay empty. Code that looks up
    // actions of this model has to use the refiled ids.
    EXPECT_NE(cache.FindRootTrack(23, 43), nullptr);
    EXPECT_NE(cache.FindRootTrack(23, 8), nullptr);
    EXPECT_EQ(cache.FindRootTrack(23, 21), nullptr);
    EXPECT_EQ(cache.FindRootTrack(23, 23), nullptr);
}

TEST_F(CFigureCacheTest, AnimationSetSharingAndModelsWithoutSlots) {
    WriteArracat({"arridle.nab"});
    const FigureAnimation* first = cache.GetAnimationSet(ARRACAT);
    EXPECT_EQ(cache.GetAnimationSet(ARRACAT), first);
    EXPECT_EQ(cache.GetAnimationSetUses(ARRACAT), 2);
    EXPECT_TRUE(cache.ReleaseAnimationSet(ARRACAT));
    EXPECT_TRUE(cache.ReleaseAnimationSet(ARRACAT));
    EXPECT_FALSE(cache.ReleaseAnimationSet(ARRACAT));
    EXPECT_EQ(cache.GetAnimationSet(DOOR), nullptr);
    // A model without animation slots is turned away before anything is cached, unlike a failed
    // load, which would leave a use behind.
    EXPECT_EQ(cache.GetAnimationSetUses(DOOR), -1);
}

}  // namespace

namespace {

TEST(CTextureManagerFigureSourceTest, SkinSetTexturesComeFromTheTextureManager) {
    testsupport::TempDir dir(true);
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
    CTextureManager manager;
    // The source holds a pointer to the manager, so the manager is declared first and destroyed
    // last.
    CTextureManagerFigureSource source(&manager);
    SetFigureTextureSource(&source);
    {
        // The inner scope ends the cache while the source is still registered, so its destructor
        // never runs after the source was cleared.
        CFigureCache cache;
        const FigureSkinSet* set = cache.GetSkinSet(0);
        ASSERT_NE(set, nullptr);
        // No "skin.ink" exists: the manager's failure id is kept, which is
        // no error for a skinned mesh.
        EXPECT_EQ(set->meshGeometry->commands[0].textureId, -1);
        // Opening a bank for the build has to be matched by a close even when the texture was not
        // found.
        EXPECT_FALSE(manager.IsBankOpen());
    }
    SetFigureTextureSource(nullptr);
}

}  // namespace
