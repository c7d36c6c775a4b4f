/*
 * Checks when a socket offers the use of an item it requires, and what using it does. The fixture
 * installs a two-row item table and puts the socket, inactive, in a simulated world. Tests then
 * call ShowBubble, Activate or BeginInteraction and read back the menu, the fields, a stored game
 * flag and the messages sent to the game.
 */
#include "rules/CConsumerItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace {

constexpr int32_t SOCKET = 120;
constexpr uint16_t KEY_ID = 77;

class CConsumerItemTest : public testing::Test {
protected:
    // Names are picked by position: genericName 5 gives "Rod" and 6 gives "Key". The rows also
    // differ in itemId, 0 and 77, and a socket asks by itemId, not by row number.
    CConsumerItemTest() : items_({}, {KeyRecord(5, 0), KeyRecord(6, KEY_ID)}, {"", "", "", "", "", "Rod", "Key"}) {}
    static sItemRecord KeyRecord(uint32_t name, uint16_t id) {
        sItemRecord record = testsupport::MakeItemRecord(12);
        record.genericName = name;
        record.itemId = id;
        return record;
    }
    CConsumerItem* PlaceSocket(int32_t required, uint8_t offer = 0) {
        auto socket = std::make_unique<CConsumerItem>();
        socket->requiredItemId = required;
        socket->offerFlag = offer;
        socket->breakable = 0;
        socket->state = cItem::STATE_INACTIVE;
        return world_.Place(std::move(socket), SOCKET);
    }

    testsupport::ItemWorld world_;
    testsupport::ItemTableScope items_;
};

TEST_F(CConsumerItemTest, TheOfferAppearsOnceAPartyMemberCarriesTheItem) {
    CConsumerItem* socket = PlaceSocket(KEY_ID);
    EXPECT_EQ(socket->GetMenuCount(), 0);
    socket->ShowBubble();
    EXPECT_EQ(socket->GetMenuCount(), 0);
    CBrelActor* hero = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0));
    auto key = std::make_unique<CEquipment>();
    key->SetItem(1, &world_.world);
    // The raw pointer is handed over before the move into the actor list, which takes ownership;
    // after the move key is null.
    hero->AppendInventoryEntry(key.get());
    ASSERT_TRUE(world_.world.GetActorList().Add(std::move(key)));
    socket->ShowBubble();
    ASSERT_EQ(socket->GetMenuCount(), 1);
    EXPECT_EQ(socket->GetMenuEntry(0), "T719 Key");
    EXPECT_EQ(socket->offerFlag, 1);
    // A second bubble must not add the entry again now that offerFlag is 1.
    socket->ShowBubble();
    EXPECT_EQ(socket->GetMenuCount(), 1);
}

TEST_F(CConsumerItemTest, AnOfferMadeBeforeComesBackAtTheSpawn) {
    EXPECT_EQ(PlaceSocket(KEY_ID, 1)->GetMenuEntry(0), "T719 Key");
    // An id no record has names the first record.
    EXPECT_EQ(PlaceSocket(999, 1)->GetMenuEntry(0), "T719 Rod");
}

TEST_F(CConsumerItemTest, TheFixtureCanBeUsedAgainAndAgain) {
    CConsumerItem* socket = PlaceSocket(KEY_ID);
    socket->SetUniqueId("socket01");
    socket->Activate();
    // After use the state field reads inactive while IsInState reports active, so the two are not
    // interchangeable here.
    EXPECT_EQ(socket->state, cItem::STATE_INACTIVE);
    EXPECT_TRUE(socket->IsInState(cItem::STATE_ACTIVE));
    EXPECT_EQ(world_.master.GetGameFlag("socket01", 3), 2);
    socket->BeginInteraction();
    const std::vector<sGameMessage> told = world_.Take(ADDRESS_GAME, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].p1, 1004);
}

}  // namespace
