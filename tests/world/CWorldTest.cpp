#include "world/CWorld.h"

#include <gtest/gtest.h>

#include "platform/fs/FileSystem.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldDisplay.h"
#include "tools/forge/demo/DemoWorld.h"
#include "world/TableFiles.h"

namespace {

class WorldTablesTest : public testing::Test {
protected:
    void SetUp() override {
        ReleaseTableFiles();
        ASSERT_TRUE(forge::WriteDemoWorld(dir.Path()));
    }
    void TearDown() override { ReleaseTableFiles(); }

    testsupport::TempDir dir{true};
    testsupport::GameStateScope scope;
    testsupport::WorldDisplay display;
};

TEST_F(WorldTablesTest, TheMainWorldLoadsTheTablesAndFreesThemOnRelease) {
    CWorld world;
    scope.state.world = &world;
    ASSERT_TRUE(world.Init());
    EXPECT_TRUE(AreMonsterTablesLoaded());
    EXPECT_TRUE(AreItemTablesLoaded());
    EXPECT_EQ(GetMonsterCount(), 2);
    EXPECT_STREQ(GetItemName(1), "shield");
    // A second start finds them loaded: the files are not read again.
    ASSERT_TRUE(platform::RemoveFile("data/monsters.mon"));
    EXPECT_TRUE(world.Init());
    world.Release();
    EXPECT_FALSE(AreMonsterTablesLoaded());
    testsupport::LogCapture log;
    EXPECT_FALSE(world.Init());
    EXPECT_TRUE(log.Contains("Couldn't load monster file.\n"));
}

TEST_F(WorldTablesTest, TheCacheWorldNeitherLoadsNorFreesThem) {
    CWorld cache;
    scope.state.cacheWorld = &cache;
    ASSERT_TRUE(platform::RemoveFile("data/ZEV.trs"));
    EXPECT_TRUE(cache.Init());
    EXPECT_FALSE(AreMonsterTablesLoaded());

    CWorld main;
    ASSERT_TRUE(forge::WriteDemoWorld(dir.Path()));
    ASSERT_TRUE(main.Init());
    cache.Release();
    EXPECT_TRUE(AreItemTablesLoaded());
}

}  // namespace
