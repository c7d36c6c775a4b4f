#include "things/cThingGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "core/math/Vector3.h"
#include "tests/support/GameStateScope.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// The thing types a level's registry holds, in no order.
constexpr int32_t TYPES[] = {THING_TYPE_SCENERY, THING_TYPE_MONSTER, THING_TYPE_PLAYER_CHARACTER,
                             THING_TYPE_CREATURE, THING_TYPE_INTERACTIVE_ITEM};
// Collision radii from none to past a cell's reach; negative: the box.
constexpr float RADII[] = {0.0f, 4.0f, 12.0f, 30.0f, cThingGrid::CELL_REACH, 60.0f, 300.0f, -1.0f};

// A registry of things without models scattered over a square of the
// ground, moved, resized, added and removed at random between queries.
class ThingGridTest : public testing::Test {
protected:
    ThingGridTest() { game_.state.world = &world_; }
    ~ThingGridTest() override {
        registry().Clear();
        game_.state.world = nullptr;
    }
    cActorList& registry() { return world_.GetActorList(); }

    float Coordinate() { return std::uniform_real_distribution<float>(-600.0f, 600.0f)(random_); }
    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }
    cRenderedThing* AddThing() {
        auto thing = std::make_unique<cRenderedThing>();
        thing->Create("thing", TYPES[Pick(std::size(TYPES))], nullptr, &world_,
                      Vector3(Coordinate(), Coordinate(), 0.0f));
        cRenderedThing* raw = thing.get();
        EXPECT_TRUE(registry().Add(std::move(thing)));
        // Set after joining, as a placed creature's reach is.
        raw->collisionRadius = RADII[Pick(std::size(RADII))];
        raw->modelRadius = std::uniform_real_distribution<float>(0.0f, 90.0f)(random_);
        return raw;
    }
    std::vector<cRenderedThing*> Chain() {
        std::vector<cRenderedThing*> chain;
        for (cRenderedThing* t = registry().GetFirst(); t != nullptr; t = t->next) chain.push_back(t);
        return chain;
    }
    static float Reach(const cRenderedThing& t) { return t.collisionRadius < 0.0f ? t.modelRadius : t.collisionRadius; }
    static bool Near(const cRenderedThing& a, const cRenderedThing& b) {
        const float reach = Reach(a) + Reach(b);
        Vector3 p;
        Vector3 q;
        a.GetPosition(p);
        b.GetPosition(q);
        return !(p.x - reach > q.x || p.x + reach < q.x || p.y - reach > q.y || p.y + reach < q.y);
    }
    // Every thing near the probe is among those the registry gives, and
    // they come in chain order.
    void ExpectNothingMissed(const cRenderedThing& probe) {
        const std::vector<cRenderedThing*> chain = Chain();
        const std::vector<cRenderedThing*> near = registry().ThingsNear(probe);
        size_t at = 0;
        for (cRenderedThing* thing : near) {
            while (at < chain.size() && chain[at] != thing) ++at;
            ASSERT_LT(at, chain.size()) << "out of chain order or not in the chain";
        }
        for (cRenderedThing* thing : chain) {
            if (!Near(probe, *thing)) continue;
            EXPECT_NE(std::find(near.begin(), near.end(), thing), near.end()) << "a thing within reach was missed";
        }
    }

    testsupport::GameStateScope game_;
    CWorld world_;
    std::mt19937 random_{20261218u};
};

TEST_F(ThingGridTest, NoThingWithinReachIsMissedWhateverMovesJoinsOrLeaves) {
    for (int k = 0; k < 150; ++k) AddThing();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<cRenderedThing*> chain = Chain();
        // Moves through the position, step by step or far away.
        for (int move = 0; move < 40; ++move) {
            cRenderedThing* thing = chain[Pick(chain.size())];
            Vector3 p;
            thing->GetPosition(p);
            if (move % 4 == 0) {
                thing->SetPosition(Vector3(Coordinate(), Coordinate(), p.z));
            } else {
                thing->Translate(Vector3(Coordinate() / 40.0f, Coordinate() / 40.0f, 0.0f));
            }
        }
        // A reach changes where the thing stands, and the thing is placed
        // there again.
        for (int grow = 0; grow < 5; ++grow) {
            cRenderedThing* thing = chain[Pick(chain.size())];
            thing->collisionRadius = RADII[Pick(std::size(RADII))];
            thing->Translate(Vector3(0.0f, 0.0f, 0.0f));
        }
        if (round % 3 == 0) {
            // Things join and leave; reaches change and a walk follows.
            for (int k = 0; k < 5; ++k) AddThing();
            for (int k = 0; k < 4; ++k) registry().Remove(Chain()[Pick(Chain().size())]->id, true);
            chain = Chain();
            for (int k = 0; k < 10; ++k) chain[Pick(chain.size())]->collisionRadius = RADII[Pick(std::size(RADII))];
            registry().Update(0.0f);
        }
        chain = Chain();
        for (int probe = 0; probe < 25; ++probe) ExpectNothingMissed(*chain[Pick(chain.size())]);
    }
}

TEST_F(ThingGridTest, AThingOffTheGridMeetsEveryThingAndEveryThingMeetsIt) {
    for (int k = 0; k < 40; ++k) AddThing();
    registry().Update(0.0f);
    struct Case {
        const char* what;
        Vector3 where;
        float radius;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a position that is not a number", Vector3(nan, 0.0f, 0.0f), 10.0f},
        {"a position far beyond the level", Vector3(0.0f, 3.0e9f, 0.0f), 10.0f},
        {"a reach that is not a number", Vector3(0.0f, 0.0f, 0.0f), nan},
        {"a reach wider than the grid's queries", Vector3(0.0f, 0.0f, 0.0f), 5000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cRenderedThing* odd = AddThing();
        registry().Update(0.0f);
        odd->collisionRadius = c.radius;
        odd->SetPosition(c.where);
        // Its query walks the whole chain; the far test of a point that is
        // not a number never says far.
        EXPECT_EQ(registry().ThingsNear(*odd), Chain());
        for (cRenderedThing* other : Chain()) ExpectNothingMissed(*other);
        registry().Remove(odd->id, true);
    }
}

TEST_F(ThingGridTest, TheGridHoldsTheThingsOfTheRegistryAlone) {
    cRenderedThing* first = AddThing();
    AddThing();
    std::unique_ptr<cRenderedThing> taken = registry().Remove(first->id, false);
    ASSERT_NE(taken, nullptr);
    // A thing out of the registry moves without reaching the grid.
    taken->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    const std::vector<cRenderedThing*> near = registry().ThingsNear(*Chain().front());
    EXPECT_EQ(std::find(near.begin(), near.end(), taken.get()), near.end());
    registry().Clear();
    EXPECT_TRUE(registry().ThingsNear(*taken).empty());
}

// The same query again, from the same point with the same reach, answers for
// what moved, grew, joined or left since the last one: a move within the
// thing's cell, out of the query's square or into it, a reach grown in
// place, a thing added or removed.
TEST_F(ThingGridTest, ARepeatedQuerySeesWhatChangedSinceTheLast) {
    const auto place = [this](float x, float y, float radius) {
        auto thing = std::make_unique<cRenderedThing>();
        thing->Create("thing", THING_TYPE_MONSTER, nullptr, &world_, Vector3(x, y, 0.0f));
        cRenderedThing* raw = thing.get();
        EXPECT_TRUE(registry().Add(std::move(thing)));
        raw->collisionRadius = radius;
        return raw;
    };
    cRenderedThing* probe = place(0.0f, 0.0f, 12.0f);
    cRenderedThing* beside = place(20.0f, 0.0f, 12.0f);
    cRenderedThing* mover = place(400.0f, 400.0f, 12.0f);
    registry().Update(0.0f);
    const auto finds = [this, probe](const cRenderedThing* thing) {
        const std::vector<cRenderedThing*> near = registry().ThingsNear(*probe);
        return std::find(near.begin(), near.end(), thing) != near.end();
    };
    ASSERT_TRUE(finds(beside));
    ASSERT_FALSE(finds(mover));
    EXPECT_FALSE(finds(mover)) << "asked twice";

    mover->SetPosition(Vector3(10.0f, 10.0f, 0.0f));
    EXPECT_TRUE(finds(mover)) << "moved into the square";
    // Within its cell, but farther along x than the square reaches (the
    // probe's reach, the longest of the cells and a unit).
    mover->SetPosition(Vector3(30.0f, 10.0f, 0.0f));
    EXPECT_FALSE(finds(mover)) << "moved out of the square within its cell";
    mover->collisionRadius = 40.0f;
    mover->Translate(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(finds(mover)) << "its reach grown where it stands";

    registry().Remove(beside->id, true);
    EXPECT_FALSE(finds(beside)) << "removed";
    cRenderedThing* joined = place(300.0f, 300.0f, 12.0f);
    EXPECT_TRUE(finds(joined)) << "joined: apart until the next walk";
    registry().Update(0.0f);
    EXPECT_FALSE(finds(joined)) << "filed far away by the walk";
}

}  // namespace
