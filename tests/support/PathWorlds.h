#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/math/Vector3.h"
#include "engine/scene/CModelCache.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/ThingTypes.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CCollisionMap.h"
#include "world/CWorld.h"

class CBrelActor;
class CPathNode;
class CPathNodeList;
class cRenderedThing;

namespace testsupport {

// A level of open ground 1200 x 1200 about the origin, floor at z 0, cut
// into partitions of 240 (z from -120 to 120). Tests add walls and floors.
forge::WmcDesc OpenGroundUnit();

// The game's main world standing on a fixture level, in a temporary working
// folder: its level initialised, its collision map built from one unit by
// the game's builder, level id 1, the things and path nodes a test places. Boxed things take a block
// model written for them.
class PathWorld {
public:
    PathWorld();
    ~PathWorld();
    PathWorld(const PathWorld&) = delete;
    PathWorld& operator=(const PathWorld&) = delete;

    // Builds and loads the level's collision map from the unit; false when
    // any step fails.
    bool BuildLevel(const forge::WmcDesc& unit);

    // A rules actor of the type standing at the point (its ground height
    // the point's z): a cylinder of the radius with a body 60 tall.
    CBrelActor* AddActor(int32_t type, const Vector3& at, float radius);
    // Adds a thing made by the test at the point: a cylinder of the radius
    // with a body 60 tall, no model.
    template <class Thing>
    Thing* Add(std::unique_ptr<Thing> thing, int32_t type, const Vector3& at, float radius) {
        Thing* raw = thing.get();
        Place(std::move(thing), type, at, radius);
        return raw;
    }
    // A block of the half-widths and height standing at the point: its box
    // is its shape (radius -1), or with radius 0 or more a cylinder of that
    // radius which still has the block's heights.
    cRenderedThing* AddBlock(int32_t type, const Vector3& at, float halfX, float halfY, float height,
                             float radius = -1.0f);
    // A path node of the first list at the point, linked both ways to the
    // listed nodes already there.
    CPathNode* AddNode(int32_t id, const Vector3& at, std::initializer_list<int32_t> links = {});

    CWorld& World() { return world_; }
    CPathNodeList& Nodes();
    // The level's collision map.
    CCollisionMap& Map();
    sGameState& State() { return game_.state; }
    RecordingServices& Services() { return services_; }

private:
    void Place(std::unique_ptr<cRenderedThing> thing, int32_t type, const Vector3& at, float radius);

    TempDir dir_{true};
    CModelCache cache_;
    RecordingServices services_;
    GameStateScope game_;
    CWorld world_;
    int blocks_ = 0;
};

}  // namespace testsupport
