/*
 * Checks that the model cache shares one loaded mesh between requests for the same name and counts
 * the references. Load gives an id and adds a reference, Get looks the mesh up, and Release takes
 * a reference back and frees the mesh with the last one. An id of 0 means that the load failed.
 * The models are written to a temporary data folder first, since the cache reads them from disk.
 */
#include "engine/scene/CModelCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/CMesh.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/scene/WsmWriter.h"

namespace {

// One triangle with an area and no texture command. A triangle is needed because CMesh refuses a
// model without triangle indices.
forge::WsmModel Triangle(const char* name) {
    forge::WsmModel model;
    model.name = name;
    model.vertices.resize(3);
    model.vertices[1].x = 1.0f;
    model.vertices[2].y = 1.0f;
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 1, 2}, {}});
    return model;
}

void WriteModel(const std::string& file, const char* name) {
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
    ASSERT_TRUE(forge::WriteWsm("data/wsm/" + file, Triangle(name)));
}

}  // namespace

TEST(CModelCacheTest, IdsStartAtTwoAndAreNeverReused) {
    testsupport::TempDir dir(true);
    WriteModel("first.wsm", "first");
    WriteModel("second.wsm", "second");
    CModelCache cache;
    const int32_t first = cache.Load("first.wsm", 0);
    const int32_t second = cache.Load("second.wsm", 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    ASSERT_NE(cache.Get(first), nullptr);
    EXPECT_EQ(cache.Get(first)->GetName(), "first");
    EXPECT_EQ(cache.Get(first)->GetModelId(), 2);

    cache.Release(first);
    EXPECT_EQ(cache.Get(first), nullptr);
    EXPECT_EQ(cache.Get(second)->GetName(), "second");
    // The file is the same and id 2 is free, yet the reload takes the next number, so an old id
    // cannot come to mean a newer model.
    EXPECT_EQ(cache.Load("first.wsm", 0), 4);
}

TEST(CModelCacheTest, NamesMatchOnTheirFirstEightCharactersIgnoringCase) {
    testsupport::TempDir dir(true);
    WriteModel("barrel01.wsm", "barrel");
    // Not written: a match must not read the file at all.
    CModelCache cache;
    const int32_t id = cache.Load("barrel01.wsm", 0);
    ASSERT_EQ(id, 2);
    // No file has this name. The first eight characters match barrel01, so the loaded model is
    // shared and gains a reference.
    EXPECT_EQ(cache.Load("BARREL01_broken.wsm", 0), id);
    EXPECT_EQ(cache.Load("Barrel01.wsm", 0), id);
    EXPECT_EQ(cache.GetModelCount(), 1);
    // Three references: two releases keep it, the third frees it.
    cache.Release(id);
    cache.Release(id);
    EXPECT_NE(cache.Get(id), nullptr);
    cache.Release(id);
    EXPECT_EQ(cache.Get(id), nullptr);
}

TEST(CModelCacheTest, UnknownIdsGiveNothingAndChangeNothing) {
    testsupport::TempDir dir(true);
    WriteModel("crate.wsm", "crate");
    CModelCache cache;
    const int32_t id = cache.Load("crate.wsm", 0);
    // 0, -1 and 1 lie below the first id, and 3 is the next one to be given out. The crate has a
    // single reference, so a release that reached it by mistake would free it and show below.
    for (int32_t unknown : {0, -1, 1, 3, 9, 100000}) {
        EXPECT_EQ(cache.Get(unknown), nullptr) << unknown;
        cache.Release(unknown);
    }
    EXPECT_NE(cache.Get(id), nullptr);
    EXPECT_EQ(cache.GetModelCount(), 1);
}

TEST(CModelCacheTest, FailedLoadsGiveZeroAndKeepNothing) {
    testsupport::TempDir dir(true);
    forge::WsmModel old = Triangle("old");
    old.version = 4;
    ASSERT_TRUE(forge::WriteWsm("data/wsm/old.wsm", old));
    testsupport::LogCapture log;
    CModelCache cache;
    EXPECT_EQ(cache.Load("old.wsm", 0), 0);
    EXPECT_TRUE(log.Contains("CMesh::LoadWSM : invalid .wsm version number."));
    EXPECT_EQ(cache.Load("missing.wsm", 0), 0);
    EXPECT_TRUE(log.Contains("Couldn't load mesh file."));
    EXPECT_EQ(cache.Load("../outside.wsm", 0), 0);
    EXPECT_EQ(cache.GetModelCount(), 0);
}

TEST(CModelCacheTest, ModelsStayReachableBeyondEightThousandIds) {
    testsupport::TempDir dir(true);
    WriteModel("churn.wsm", "churn");
    WriteModel("keeper.wsm", "keeper");
    CModelCache cache;
    const int32_t keeper = cache.Load("keeper.wsm", 0);
    int32_t id = 0;
    // Each release drops the only reference, so every round loads the file anew and takes a new
    // id. The keeper has 2, and the rounds take 3 to 8102.
    for (int i = 0; i < 8100; ++i) {
        id = cache.Load("churn.wsm", 0);
        ASSERT_NE(id, 0);
        cache.Release(id);
    }
    EXPECT_GT(id, 8000);
    id = cache.Load("churn.wsm", 0);
    ASSERT_NE(cache.Get(id), nullptr);
    EXPECT_EQ(cache.Get(id)->GetName(), "churn");
    // The oldest model has to survive all the loads and releases after it.
    EXPECT_EQ(cache.Get(keeper)->GetName(), "keeper");
}
