#include "gamemaster/cCombatantHolding.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ItemTableScope.h"
#include "things/cActorList.h"

namespace {

using gmtest::GameMasterFixture;

class cCombatantHoldingTest : public GameMasterFixture {
protected:
    static constexpr uint32_t STORY_ITEM = 900;

    cCombatantHoldingTest() {
        sItemRecord key = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
        key.criticalPath = 1;
        key.itemId = STORY_ITEM;
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{},
                                                               std::vector<sItemRecord>{key});
    }

    // A monster in the registry carrying a story item that is in the
    // registry too; the monster's id.
    int32_t AddMonsterWithStoryItem() {
        cActorList& registry = world_.GetActorList();
        auto monster = std::make_unique<CMonster>();
        monster->thingType = THING_TYPE_MONSTER;
        auto item = std::make_unique<CEquipment>();
        item->thingType = THING_TYPE_EQUIPMENT;
        monster->AppendInventoryEntry(item.get());
        const CMonster* added = monster.get();
        EXPECT_TRUE(registry.Add(std::move(monster)));
        EXPECT_TRUE(registry.Add(std::move(item)));
        return Id(added);
    }

    std::unique_ptr<testsupport::ItemTableScope> items_;
};

TEST_F(cCombatantHoldingTest, AHeldMonsterGoesBeforeTheItemsItCarries) {
    // The monster's destructor hands its story items to the game master: the
    // items must still be there when it runs, whether the list is cleared or
    // dropped with the game object.
    for (const bool clear : {true, false}) {
        SCOPED_TRACE(clear);
        master_.criticalPathItemCount = 0;
        {
            cCombatantHolding holding;
            const int32_t monster = AddMonsterWithStoryItem();
            holding.Add(world_.GetActorList(), monster);
            ASSERT_EQ(holding.GetCount(), 1);
            EXPECT_EQ(world_.GetActorList().FindById(static_cast<ThingId>(monster)), nullptr);
            EXPECT_EQ(world_.GetActorList().GetFirstOfType(THING_TYPE_EQUIPMENT), nullptr)
                << "the monster and its item left the world";
            if (clear) holding.Clear();
        }
        ASSERT_EQ(master_.GetCriticalPathItemCount(), 1);
        EXPECT_EQ(master_.GetCriticalPathItem(0), STORY_ITEM);
    }
}

}  // namespace
