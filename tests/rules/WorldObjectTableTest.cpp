/*
 * Checks how a plain rendered thing, an actor, a door and a container answer the same set of
 * queries through their common base. Answers turns the replies of one thing into a line of text,
 * and the test compares that line with an expected one. A changed reply therefore shows up in the
 * failure message beside the others of that thing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "rules/CBrelActor.h"
#include "rules/CContainerItem.h"
#include "rules/CObstructionItem.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "things/cRenderedThing.h"

namespace {

// What the registry, the path tests and the world's queries read of a thing
// through the world-object table, in one line.
std::string Answers(const cRenderedThing& thing) {
    // These starting values are printed only if a call returns true without writing its result, so
    // a -7 in a line points to that. When a call returns false, "none" is printed instead.
    int32_t nodes[2] = {-1, -1};
    int32_t target = -7;
    int32_t action = -7;
    int32_t argument = -7;
    const bool hasNodes = thing.GetObstructionPathNodes(nodes);
    const bool hasTarget = thing.GetRulesTarget(target);
    const bool hasAction = thing.GetPendingAction(action, argument);
    const char* tag = thing.GetUniqueTag();
    return "hp " + std::to_string(thing.GetHitPoints()) + " mask " + std::to_string(thing.GetTypeMask()) + " tag " +
           (tag != nullptr ? std::string(tag) : std::string("none")) + " open " + std::to_string(thing.IsOpen()) +
           " obstruction " + std::to_string(thing.GetObstructionState()) + " blocking " +
           std::to_string(thing.IsBlockingObstruction()) + " door " + std::to_string(thing.IsDoor()) + " nodes " +
           (hasNodes ? std::to_string(nodes[0]) + "," + std::to_string(nodes[1]) : std::string("none")) +
           " container " + std::to_string(thing.IsContainer()) + " level " +
           std::to_string(thing.GetRecordedLevel()) + " target " +
           (hasTarget ? std::to_string(target) : std::string("none")) + " action " +
           (hasAction ? std::to_string(action) + "/" + std::to_string(argument) : std::string("none"));
}

TEST(WorldObjectTableTest, EachClassAnswersTheRulesOperationsOfTheTable) {
    cRenderedThing scenery;
    CBrelActor actor;
    // Both kinds of hit points count: 5 + 2 gives the "hp 7" expected below.
    actor.hitPoints = 5;
    actor.tempHitPoints = 2;
    std::strcpy(actor.uniqueTag, "guard");
    actor.targetId = 12;
    actor.pendingAction = 4;
    actor.pendingActionArg = 9;
    actor.recordedLevel = 3;
    CObstructionItem door;
    door.thingType = THING_TYPE_INTERACTIVE_ITEM;
    door.hitPoints = 0;
    door.state = cItem::STATE_ACTIVE;
    door.blocking = 1;
    door.secondAction = 1;
    door.pathNodes[0] = 20;
    door.pathNodes[1] = 21;
    CContainerItem chest;
    chest.hitPoints = 1;
    struct Case {
        const char* what;
        // A reference keeps the derived object. A cRenderedThing copy would be sliced and give the
        // base class's answers.
        const cRenderedThing& thing;
        std::string answers;
    };
    // "none" and -1 differ: scenery refuses the target query, while door and chest accept it and
    // report -1. Likewise scenery has a null tag, printed as "none", but the items have an empty
    // one, which leaves two spaces after "tag".
    const Case cases[] = {
        {"a thing without rules", scenery,
         "hp 2147483647 mask 0 tag none open 0 obstruction -1 blocking 0 door 0 nodes none container 0 level -1 "
         "target none action none"},
        {"a rules actor", actor,
         "hp 7 mask 0 tag guard open 0 obstruction -1 blocking 0 door 0 nodes none container 0 level 3 target 12 "
         "action 4/9"},
        {"an open, blocking door", door,
         "hp 0 mask 0 tag  open 1 obstruction 16 blocking 1 door 1 nodes 20,21 container 0 level -1 target -1 "
         "action -1/-1"},
        {"a container", chest,
         "hp 1 mask 0 tag  open 0 obstruction -1 blocking 0 door 0 nodes none container 1 level -1 target -1 "
         "action -1/-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Answers(c.thing), c.answers);
    }
}

}  // namespace
