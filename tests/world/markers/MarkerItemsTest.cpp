/*
 * Triggers item markers and checks the items, wall blockers and stored states that result. Some
 * tests call TriggerMarker directly with a record and a key; the storing test loads its markers
 * and lets a frame fire them. Items are then found in the actor list by that key, which they carry
 * as their handle. State goes both ways: a flag or an object-state slot named by the item's tag
 * decides how a new item stands, and storing or releasing a partition writes the item's state back
 * to its slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/CContainerItem.h"
#include "rules/CObstructionItem.h"
#include "rules/CTransporterItem.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/world/markers/MarkerLevelFixture.h"
#include "things/cActorList.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/MarkerTriggering.h"

namespace {

namespace layout = marker_map_layout;
using markertest::MarkerLevelFixture;

// Splits like a real marker key, into partition 1 and index 1.
constexpr uint32_t KEY = 0x0102;

// Item markers over figure files of a scratch data folder: the second door
// model (figure 68), the barrel (80) and the bridge portal (292).
class MarkerItemsTest : public MarkerLevelFixture {
protected:
    MarkerItemsTest() {
        for (const char* figure : {"Door2", "barrel", "cpbridge"}) {
            const std::string path = std::string("objects/") + figure;
            figuretest::WriteFigure(path + ".nat", figuretest::SegmentFigure());
            figuretest::WriteBank(path + ".cnb", {std::string(figure) + "_open.nab"});
        }
    }

    sMarkerRecord Door(const std::string& tag, bool closed) {
        sMarkerRecord door = forge::MakeDoorMarker(Vector3(0, 0, 0), tag, 1, 2, closed);
        door.SetU32(layout::ITEM_MODEL_NUMBER, 2);
        return door;
    }
    // Fires the marker without a frame or an actor nearby, so the test picks the key itself.
    bool Trigger(const sMarkerRecord& record, uint32_t key = KEY) {
        return TriggerMarker(markers_, record.bytes, key, THING_TYPE_PLAYER_CHARACTER);
    }
    // The first interactive item with the key decides: if it is of another class the cast gives
    // null, so a null check on the result also checks the class.
    template <typename T>
    T* Item(uint32_t key = KEY) {
        for (cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            if (thing->handle == key && thing->thingType == THING_TYPE_INTERACTIVE_ITEM) return dynamic_cast<T*>(thing);
        }
        return nullptr;
    }
    // A blocker carries the same handle as its door; only the thing type tells them apart.
    cRenderedThing* Blocker(uint32_t key = KEY) {
        for (cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            if (thing->handle == key && thing->thingType == THING_TYPE_SCENERY) return thing;
        }
        return nullptr;
    }
    // A reference into the shared buffer, so assigning to it stores a state. The index is not
    // checked here.
    uint8_t& Slot(size_t n) { return GetObjectStateManager().GetBuffer()[n]; }
};

TEST_F(MarkerItemsTest, ADoorStandsByItsStoredState) {
    // The map holds no item marker, so the items in the world come from the direct triggers alone.
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    struct Case {
        const char* what;
        std::string tag;
        int8_t flag;   // kind-3 flag under the tag, 0 none
        uint8_t slot;  // object-state slot 12, 0 none
        bool blocker;
        uint8_t state;
        // A stored state keeps the item's lock word as made: removed.
        uint16_t lock;
    };
    // Stored numbers count up from state 14, the closed one. A flag of 2 gives 16. A slot holds
    // one more, so that 0 can mean nothing stored: 1 + 2 gives 16, and 64 + 1 + 3 gives 17 with
    // the lock removed.
    const Case cases[] = {
        {"closed, nothing stored", "DOOR", 0, 0, true, 14, 0},
        {"a stored item state", "DOOR", 2, 0, false, 16, 0xFFFF},
        {"a door flag", "DOOR", 64 + 2, 0, false, 16, 0},
        {"slot 64 + 1 + 3: lock removed", "1ZZ12", 0, 64 + 1 + 3, false, 17, 0xFFFF},
        {"slot 1 + 2", "1ZZ12", 0, 1 + 2, false, 16, 0xFFFF},
    };
    uint32_t key = KEY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new key, because a key whose item still stands would make nothing.
        ++key;
        game_.state.gameFlags.reset();
        if (c.flag != 0) game_.AddFlag(3, c.tag, c.flag);
        GetObjectStateManager().Reset();
        Slot(12) = c.slot;
        sMarkerRecord door = Door(c.tag, true);
        // A lock word of 0 in the marker can be told from 0xFFFF, the removed lock.
        door.SetU16(layout::ITEM_LOCK, 0);
        ASSERT_TRUE(Trigger(door, key));
        auto* item = Item<CObstructionItem>(key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->figureTypeId, 68);
        EXPECT_EQ(item->state, c.state);
        EXPECT_EQ(item->trapId, c.lock);
        EXPECT_EQ(item->pathNodes[0], 1);
        EXPECT_EQ(item->pathNodes[1], 2);
        EXPECT_STREQ(item->uniqueTag, c.tag.c_str());
        EXPECT_EQ(item->muted, 0);
        cRenderedThing* blocker = Blocker(key);
        EXPECT_EQ(blocker != nullptr, c.blocker);
        if (blocker != nullptr) {
            EXPECT_STREQ(blocker->GetKindName(), "wall segment");
            EXPECT_EQ(item->blockerId, static_cast<int32_t>(blocker->id));
            EXPECT_EQ(item->visible, 0);
        }
    }
    // A marker whose item is in the world makes nothing more.
    const int32_t count = world_.GetActorList().GetCount();
    // The key of the first case, whose door still stands. Even a marker that now says open changes
    // nothing.
    ASSERT_TRUE(Trigger(Door("DOOR", false), KEY + 1));
    EXPECT_EQ(world_.GetActorList().GetCount(), count);
}

TEST_F(MarkerItemsTest, OnlyTheBridgePortalKeepsAStoredState) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    Slot(20) = 1 + 3;
    sMarkerRecord portal = forge::MakeItemMarker(Vector3(0, 0, 0), MARKER_ITEM_TRANSPORTER, 212, 0);
    portal.SetText(layout::ITEM_TAG, 8, "1ZZ20");
    portal.SetU8(layout::TRANSPORTER_LEVEL, 7);
    portal.SetText(layout::TRANSPORTER_START, 8, "3");
    ASSERT_TRUE(Trigger(portal, KEY));
    auto* bridge = Item<CTransporterItem>(KEY);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->figureTypeId, 292);
    EXPECT_EQ(bridge->state, 16);
    EXPECT_EQ(bridge->destinationLevel, 7);
    EXPECT_EQ(bridge->entryMarker, 3);

    // Copies the portal with its tag, so slot 20 still applies by name; only the model differs,
    // and the new item starts at 14. The figure is the model number plus 80, as 212 gives 292 and
    // 0 gives 80.
    sMarkerRecord stairs = portal;
    stairs.SetU32(layout::ITEM_MODEL_NUMBER, 0);
    ASSERT_TRUE(Trigger(stairs, KEY + 1));
    auto* other = Item<CTransporterItem>(KEY + 1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->figureTypeId, 80);
    EXPECT_EQ(other->state, 14);
}

TEST_F(MarkerItemsTest, AnUnknownItemKindMakesNothing) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    // The trigger reports success although it makes no item; the warning is the one sign of the
    // bad kind.
    EXPECT_TRUE(Trigger(forge::MakeItemMarker(Vector3(0, 0, 0), 9, 0, 0)));
    EXPECT_TRUE(log_.Contains("WARNING: invalid interactive item type in marker.\n"));
    EXPECT_EQ(world_.GetActorList().GetCount(), 0);
}

TEST_F(MarkerItemsTest, ItemStatesAreStoredForTheSaveAndWhenTheirPartitionIsReleased) {
    sMarkerRecord door = Door("2ZZ15", false);
    sMarkerRecord full = forge::MakeContainerMarker(Vector3(30, 0, 0), "1ZZ16", 7, -1);
    sMarkerRecord emptied = forge::MakeContainerMarker(Vector3(60, 0, 0), "1ZZ17", 7, -1);
    sMarkerRecord plain = forge::MakeItemMarker(Vector3(90, 0, 0), MARKER_ITEM_PLAIN, 0, 0);
    plain.SetText(layout::ITEM_TAG, 8, "3ZZ18");
    // Model 0 is the barrel, whose figure files the fixture wrote.
    for (sMarkerRecord* item : {&full, &emptied, &plain}) item->SetU32(layout::ITEM_MODEL_NUMBER, 0);
    Load({door, full, emptied, plain});
    AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(40, 0, 0));
    Frame();
    auto* opened = Item<CObstructionItem>(KeyAt(Vector3(0, 0, 0)));
    auto* chest = Item<CContainerItem>(KeyAt(Vector3(60, 0, 0)));
    auto* barrel = Item<cItem>(KeyAt(Vector3(90, 0, 0)));
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(Item<CContainerItem>(KeyAt(Vector3(30, 0, 0))), nullptr);
    // States are changed by hand, as play would do. The door at 16 without its lock must store 64
    // + 3, the emptied chest at 16 stores 3 and the barrel at 15 stores 2: the state less 13, plus
    // 64 for a removed lock.
    opened->trapId = 0xFFFF;
    opened->state = 16;
    chest->treasureLabel = -1;
    chest->state = 16;
    barrel->state = 15;

    partitions_.StoreObjectStates();
    EXPECT_EQ(Slot(15), 64 + 3);
    EXPECT_EQ(Slot(16), 0);  // its contents come back with it
    EXPECT_EQ(Slot(17), 3);
    EXPECT_EQ(Slot(18), 2);

    // Releasing the partition stores the same and takes the items down.
    GetObjectStateManager().Reset();
    Advance(20001);
    partitions_.ExpireNodes();
    EXPECT_EQ(Slot(15), 64 + 3);
    EXPECT_EQ(Slot(17), 3);
    EXPECT_EQ(world_.GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM), nullptr);
    // An item that is gone is not stored.
    GetObjectStateManager().Reset();
    EXPECT_TRUE(ReleaseMarkerObjects(markers_, door.bytes, KeyAt(Vector3(0, 0, 0))));
    EXPECT_EQ(Slot(15), 0);
}

TEST_F(MarkerItemsTest, SlotsOutsideTheBufferAreNeitherReadNorWritten) {
    Load({forge::MakeActorStartMarker({0, 0, 0}, 0, 1)});
    const size_t size = GetObjectStateManager().GetBuffer().size();
    // The buffer size is the first slot outside. Reading it counts as nothing stored, so the door
    // stands closed with its blocker.
    sMarkerRecord door = Door("1ZZ" + std::to_string(size), true);
    ASSERT_TRUE(Trigger(door));
    auto* item = Item<CObstructionItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->state, 14);
    EXPECT_NE(Blocker(), nullptr);
    item->state = 16;
    // Storing still returns true, and the loop confirms that no slot inside the buffer was written
    // in its place.
    EXPECT_TRUE(StoreItemObjectState(door, KEY, world_.GetActorList()));
    for (size_t n = 0; n < size; ++n) ASSERT_EQ(Slot(n), 0) << n;
}

}  // namespace
