#include "things/cActorList.h"

#include <gtest/gtest.h>

#include <memory>

#include "things/cRenderedThing.h"

namespace {

// Counts the things of a test that were destroyed.
int destroyed = 0;

class CountedThing final : public cRenderedThing {
public:
    explicit CountedThing(int32_t type) { thingType = type; }
    ~CountedThing() override { ++destroyed; }
};

uint32_t AddThing(cActorList& list, int32_t type) {
    auto thing = std::make_unique<CountedThing>(type);
    cRenderedThing* added = thing.get();
    EXPECT_TRUE(list.Add(std::move(thing)));
    return added->id;
}

int ChainLength(const cActorList& list) {
    int length = 0;
    for (const cRenderedThing* thing = list.GetFirst(); thing != nullptr; thing = thing->next) ++length;
    return length;
}

TEST(cActorListTest, RemoveHandsTheThingOverOrDestroysIt) {
    destroyed = 0;
    cActorList list;
    const uint32_t first = AddThing(list, 2);
    const uint32_t middle = AddThing(list, 3);
    const uint32_t last = AddThing(list, 4);
    list.SelectById(static_cast<int32_t>(middle));

    std::unique_ptr<cRenderedThing> kept = list.Remove(middle, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->id, middle);
    EXPECT_EQ(kept->next, nullptr);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(list.GetSelectedId(), -1);
    EXPECT_EQ(list.FindById(middle), nullptr);
    EXPECT_EQ(list.GetFirst()->next, list.FindById(last));

    list.SelectById(static_cast<int32_t>(first));
    EXPECT_EQ(list.Remove(last, true), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(list.GetSelectedId(), static_cast<int32_t>(first));
    EXPECT_EQ(ChainLength(list), 1);

    EXPECT_EQ(list.Remove(last, false), nullptr);  // unknown id
    EXPECT_EQ(list.Remove(0, false), nullptr);
    EXPECT_EQ(ChainLength(list), 1);
    kept.reset();
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
