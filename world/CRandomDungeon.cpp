#include "world/CRandomDungeon.h"

#include "world/sRandomDungeonState.h"

std::unique_ptr<sRandomDungeonState> spRandomWorld;

bool CRandomDungeon::FreeCampaignState() {
    if (!spRandomWorld) return false;
    spRandomWorld.reset();
    return true;
}
