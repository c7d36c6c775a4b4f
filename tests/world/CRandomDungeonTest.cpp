#include "world/CRandomDungeon.h"

#include <gtest/gtest.h>

#include "world/sRandomDungeonState.h"

namespace {

TEST(CRandomDungeonTest, FreeingTheCampaignStateIsSafeWhenThereIsNone) {
    spRandomWorld.reset();
    EXPECT_FALSE(CRandomDungeon::FreeCampaignState());
    spRandomWorld = std::make_unique<sRandomDungeonState>();
    EXPECT_EQ(spRandomWorld->tag, 66);
    EXPECT_EQ(spRandomWorld->currentSite, -1);
    EXPECT_EQ(spRandomWorld->sites[15].guardianEncounter, -2);
    EXPECT_TRUE(CRandomDungeon::FreeCampaignState());
    EXPECT_EQ(spRandomWorld, nullptr);
    EXPECT_FALSE(CRandomDungeon::FreeCampaignState());
}

}  // namespace
