/*
 * Pins how entries of the detour queue are added, popped and read back, and how the obstacle ring
 * answers to ids. Add returns the index of the new entry, which then serves as a parent link and
 * as the argument of Entry. Pop moves through the entries in index order and returns -1 once none
 * is left to expand. Each test builds its own queue or ring, so nothing carries over.
 */
#include "world/paths/DetourQueue.h"

#include <gtest/gtest.h>

#include "world/paths/RecentObstacleRing.h"

namespace {

TEST(DetourQueueTest, EntriesAreExpandedFirstInFirstOut) {
    DetourQueue queue;
    EXPECT_EQ(queue.Add(Vector3(0, 0, 0), -1, 0), 0);
    EXPECT_EQ(queue.Add(Vector3(10, 0, 0), 0, 1), 1);
    EXPECT_EQ(queue.Add(Vector3(20, 0, 0), 1, 0), 2);
    Vector3 point;
    EXPECT_EQ(queue.Pop(point), 0);
    EXPECT_EQ(point, Vector3(0, 0, 0));
    // Visited entries are passed over.
    EXPECT_EQ(queue.Pop(point), 2);
    EXPECT_EQ(point, Vector3(20, 0, 0));
    // Entry 1 was stored as visited and is not popped, yet its index still holds as a parent link.
    EXPECT_EQ(queue.Entry(2).parent, 1);
    EXPECT_EQ(queue.Entry(2).obstacle, -1);
    EXPECT_EQ(queue.Pop(point), -1);
    queue.Reset();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.Pop(point), -1);
}

TEST(DetourQueueTest, APointNearAStoredOneIsNotExpandedAgain) {
    DetourQueue queue;
    queue.Add(Vector3(0, 0, 0), -1, 0);
    Vector3 point;
    queue.Pop(point);
    // Within 1.0 on every axis: stored as visited.
    EXPECT_EQ(queue.Entry(queue.Add(Vector3(0.9f, -0.9f, 0.5f), 0, 0)).visited, 1);
    // 1.0 away on one axis is another point.
    EXPECT_EQ(queue.Entry(queue.Add(Vector3(-1.0f, 0, 0), 0, 0)).visited, 0);
    EXPECT_EQ(queue.Pop(point), 2);
}

TEST(DetourQueueTest, AFullQueueHandsOutTheSpare) {
    DetourQueue queue;
    // Points 10 apart do not count as near each other, so the entries stay unvisited and the loop
    // below can pop up to the last.
    for (int32_t i = 0; i < DetourQueue::CAPACITY; ++i) EXPECT_EQ(queue.Add(Vector3(10.0f * i, 0, 0), i - 1, 0), i);
    // Also far from the stored points, so it is the lack of room that sends it to the spare.
    EXPECT_EQ(queue.Add(Vector3(-50, 0, 0), 0, 0), DetourQueue::CAPACITY);
    EXPECT_EQ(queue.GetCount(), DetourQueue::CAPACITY);
    // What is written to the spare stays out of the search.
    queue.Entry(DetourQueue::CAPACITY).obstacle = 7;
    Vector3 point;
    int32_t last = -1;
    for (int32_t popped = queue.Pop(point); popped != -1; popped = queue.Pop(point)) last = popped;
    EXPECT_EQ(last, DetourQueue::CAPACITY - 1);
}

TEST(RecentObstacleRingTest, RemembersTheLastEightIds) {
    RecentObstacleRing ring;
    EXPECT_TRUE(ring.Add(5));
    EXPECT_FALSE(ring.Add(5));
    // After eight more ids the first is forgotten.
    ring.Clear();
    EXPECT_TRUE(ring.Add(5));
    for (int32_t id = 100; id < 107; ++id) EXPECT_TRUE(ring.Add(id));
    EXPECT_FALSE(ring.Add(100));
    EXPECT_TRUE(ring.Add(5));
}

}  // namespace
