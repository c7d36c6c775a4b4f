/*
 * Exercises CObstructionItem in a small test world: its path node links, menu entries, effect on
 * nearby monsters, and its role as a blocker that can be cleared. The fixture puts nodes 5 and 6
 * in path list 0, and PlaceDoor spawns an item naming both, so opening or breaking it shows up as
 * links between them. Outcomes are read from public fields and from the messages that Take fetches
 * for the game master or the game. Each item is configured before Place, because placing already
 * acts on its state.
 */
#include "rules/CObstructionItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace {

// The model number selects the rules: the tests expect 68 to open on Activate, 66 to ignore it,
// and 158 to go straight to broken.
constexpr int32_t DOOR = 68;
constexpr int32_t WALL_SEGMENT = 158;
constexpr int32_t FIXED_DOOR = 66;

class CObstructionItemTest : public testing::Test {
protected:
    // Node 5 lands in slot 0 at x = -100 and node 6 in slot 1 at x = 100, through the index id -
    // 5. The raw pointer is taken before the move, since the list owns the node afterwards.
    CObstructionItemTest() {
        for (int32_t id : {5, 6}) {
            auto node = std::make_unique<CPathNode>();
            node->id = id;
            node->position = Vector3(id == 5 ? -100.0f : 100.0f, 0, 0);
            nodes_[id - 5] = node.get();
            world_.world.GetPathNodeList(0)->Add(std::move(node));
        }
    }
    // State and node ids must be set before Place, as an item spawned open links its nodes during
    // placement. Every item made here names nodes 5 and 6 and carries handle 77, so two of them in
    // one test share the same links. The world owns the item; the returned pointer only observes.
    CObstructionItem* PlaceDoor(uint8_t state, int32_t model = DOOR, uint8_t secondAction = 0, uint8_t breakable = 1) {
        auto door = std::make_unique<CObstructionItem>();
        door->pathNodes[0] = 5;
        door->pathNodes[1] = 6;
        door->state = state;
        door->secondAction = secondAction;
        door->breakable = breakable;
        door->handle = 77;
        door->SetMaxHitPoints(10);
        door->SetHitPoints(10);
        return world_.Place(std::move(door), model);
    }
    // A hidden monster of the type and mode at the point, in the registry.
    CMonster* AddMonster(int32_t type, int8_t mode, const Vector3& at) {
        auto monster = std::make_unique<CMonster>();
        monster->Create("monster", type, nullptr, &world_.world, at);
        monster->behaviourMode = mode;
        // Starts at 0 so that a later 1 can only come from what the door did.
        monster->visible = 0;
        CMonster* raw = monster.get();
        EXPECT_TRUE(world_.world.GetActorList().Add(std::move(monster)));
        return raw;
    }
    // A thing without a figure whose box, 20 across and 200 high, blocks
    // every sight line through it.
    void AddWall(const Vector3& at) {
        auto wall = std::make_unique<cRenderedThing>();
        wall->Create("wall", THING_TYPE_SCENERY, nullptr, &world_.world, at);
        // The box is written by hand. For a wall at (0, -100, 0) it spans y from -110 to -90 and z
        // from 0 to 200.
        wall->worldBox.SetExtents(at.x - 10.0f, at.y - 10.0f, at.z, at.x + 10.0f, at.y + 10.0f, at.z + 200.0f);
        wall->boundsValid = 1;
        EXPECT_TRUE(world_.world.GetActorList().Add(std::move(wall)));
    }
    // Demands exactly one link at each end, so a pair linked twice fails just like an unlinked
    // one. It counts links and does not check where they lead.
    bool Linked() const { return nodes_[0]->GetLinkCount() == 1 && nodes_[1]->GetLinkCount() == 1; }
    static int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }

    testsupport::ItemWorld world_;
    CPathNode* nodes_[2] = {nullptr, nullptr};
};

TEST_F(CObstructionItemTest, TheDoorsNodesAreLinkedWhileItStandsOpen) {
    CObstructionItem* door = PlaceDoor(cItem::STATE_INACTIVE);
    // The nodes learn the door's handle at placement, even while it is closed and no link exists.
    EXPECT_EQ(nodes_[0]->door, 77);
    EXPECT_EQ(nodes_[1]->door, 77);
    EXPECT_FALSE(Linked());
    door->Activate();
    EXPECT_TRUE(Linked());
    EXPECT_TRUE(door->IsNonBlocking());
    door->Deactivate();
    EXPECT_FALSE(Linked());
    EXPECT_FALSE(door->IsNonBlocking());
    // The door is closed again at this point, so the links seen next come from breaking it, not
    // from the earlier opening.
    door->Break();
    EXPECT_TRUE(Linked());
    EXPECT_EQ(door->state, cItem::STATE_BROKEN);
}

TEST_F(CObstructionItemTest, AnOpenDoorLinksItsNodesAtTheSpawn) {
    PlaceDoor(cItem::STATE_ACTIVE);
    EXPECT_TRUE(Linked());
}

TEST_F(CObstructionItemTest, AMissingNodeIsLinkedOnceItExists) {
    // Built by hand because PlaceDoor would name node 6, which exists; node 9 does not yet.
    auto made = std::make_unique<CObstructionItem>();
    made->pathNodes[0] = 5;
    made->pathNodes[1] = 9;
    made->state = cItem::STATE_ACTIVE;
    CObstructionItem* door = world_.Place(std::move(made), DOOR);
    door->Update(16.0f);
    EXPECT_EQ(door->nodes[1], nullptr);
    auto late = std::make_unique<CPathNode>();
    late->id = 9;
    CPathNode* node = late.get();
    world_.world.GetPathNodeList(0)->Add(std::move(late));
    // The lookup is retried on Update: the first call left nodes[1] null, and this one finds node
    // 9 and links it.
    door->Update(16.0f);
    EXPECT_EQ(door->nodes[1], node);
    EXPECT_EQ(node->GetLinkCount(), 1);
}

TEST_F(CObstructionItemTest, OpeningAlertsTheCreaturesThatSeeTheDoor) {
    CObstructionItem* door = PlaceDoor(cItem::STATE_INACTIVE);
    CMonster* watcher = AddMonster(THING_TYPE_MONSTER, CMonster::MODE_GUARD, Vector3(0, 200, 0));
    CMonster* named = AddMonster(THING_TYPE_CREATURE, CMonster::MODE_PATROL, Vector3(200, 200, 0));
    CMonster* hidden = AddMonster(THING_TYPE_MONSTER, CMonster::MODE_HUNT, Vector3(0, -200, 0));
    // Stands halfway to the monster at y = -200, which must therefore stay hidden and keep its
    // mode.
    AddWall(Vector3(0, -100, 0));
    // A deliberately wrong home, so that reading y = 200 afterwards proves it was overwritten with
    // the monster's own position.
    watcher->homePosition = Vector3(9, 9, 9);
    door->Activate();
    for (CMonster* seeing : {watcher, named}) {
        EXPECT_EQ(seeing->behaviourMode, CMonster::MODE_GUARD_THEN_HUNT);
        EXPECT_EQ(seeing->visible, 1);
    }
    EXPECT_FLOAT_EQ(watcher->homePosition.y, 200.0f) << "it guards the place where it stood";
    EXPECT_EQ(named->patrolPointCount, 0);
    EXPECT_EQ(hidden->behaviourMode, CMonster::MODE_HUNT);
    EXPECT_EQ(hidden->visible, 0);
    EXPECT_EQ(hidden->quarryId, -1);
}

TEST_F(CObstructionItemTest, ALookBehindTheDoorShowsButDoesNotAlert) {
    CObstructionItem* door = PlaceDoor(cItem::STATE_INACTIVE, DOOR, 1);
    CMonster* watcher = AddMonster(THING_TYPE_MONSTER, CMonster::MODE_PATROL, Vector3(0, 200, 0));
    door->RevealBehind();
    EXPECT_EQ(watcher->visible, 1);
    EXPECT_EQ(watcher->behaviourMode, CMonster::MODE_PATROL);
}

TEST_F(CObstructionItemTest, FixedDoorsAndWallSegmentsKeepTheirOwnRules) {
    // The fixed door has to be checked first: the wall segment uses the same two nodes, and once
    // it breaks Linked() is true for both.
    CObstructionItem* fixed = PlaceDoor(cItem::STATE_INACTIVE, FIXED_DOOR);
    fixed->Activate();
    EXPECT_EQ(fixed->state, cItem::STATE_INACTIVE);
    EXPECT_FALSE(Linked());
    CObstructionItem* wall = PlaceDoor(cItem::STATE_INITIAL, WALL_SEGMENT);
    wall->Activate();
    EXPECT_EQ(wall->state, cItem::STATE_BROKEN);
    EXPECT_TRUE(Linked());
}

TEST_F(CObstructionItemTest, TheMenuFollowsTheDoorsStateAndOptions) {
    struct Case {
        const char* name;
        int32_t model;
        uint8_t state;
        uint8_t secondAction;
        uint8_t breakable;
        std::vector<std::string> entries;
    };
    // Entries are compared in order. T218 depends on state and second action together: with a
    // second action a closed door offers it and an open one does not, while without one the open
    // breakable door has it and the closed one lacks it. T991 appears only on closed breakable
    // doors.
    const Case cases[] = {
        {"closed, second action, breakable", DOOR, cItem::STATE_INACTIVE, 1, 1, {"T69", "T218", "T991"}},
        {"open, second action, breakable", DOOR, cItem::STATE_ACTIVE, 1, 1, {"T70"}},
        {"open, second action, unbreakable", DOOR, cItem::STATE_ACTIVE, 1, 0, {"T70"}},
        {"broken: no menu at all", DOOR, cItem::STATE_BROKEN, 1, 1, {}},
        {"closed, breakable", DOOR, cItem::STATE_INACTIVE, 0, 1, {"T69", "T991"}},
        {"closed, unbreakable", DOOR, cItem::STATE_INACTIVE, 0, 0, {"T69"}},
        {"open, breakable", DOOR, cItem::STATE_ACTIVE, 0, 1, {"T70", "T218"}},
        {"movable 128", 128, cItem::STATE_INITIAL, 0, 0, {"T956"}},
        {"wall segment", WALL_SEGMENT, cItem::STATE_INITIAL, 1, 1, {"T8", "T218"}},
    };
    for (const Case& c : cases) {
        CObstructionItem* door = PlaceDoor(c.state, c.model, c.secondAction, c.breakable);
        // Fills the menu that the loop below reads, so it has to come first.
        door->ShowBubble();
        std::vector<std::string> shown;
        for (int32_t i = 0; i < door->GetMenuCount(); ++i) shown.push_back(door->GetMenuEntry(i));
        EXPECT_EQ(shown, c.entries) << c.name;
    }
}

TEST_F(CObstructionItemTest, ABlockerIsClearedFromUpTo216Units) {
    struct Case {
        float distance;
        bool clears;
    };
    for (const Case& c : {Case{216.0f, true}, Case{217.0f, false}}) {
        // A new world for each distance keeps the selection and messages of one case out of the
        // next.
        testsupport::ItemWorld world;
        auto made = std::make_unique<CObstructionItem>();
        // Set before Place, this makes the item a blocker, which then spawns with BLOCKING_RADIUS.
        made->SetState(static_cast<uint8_t>(1));
        CObstructionItem* rubble = world.Place(std::move(made), DOOR);
        const CBrelActor* hero = world.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, c.distance, 0));
        // The interaction is carried out for the selected actor, whose id returns as the sender of
        // the request.
        world.world.GetActorList().SelectById(IdOf(hero));
        rubble->BeginInteraction();
        // Farther away the character is sent walking (a move order when the
        // world finds a path) and nothing is cleared.
        std::vector<sGameMessage> asked = world.Take(ADDRESS_GAME_MASTER, 0);
        std::erase_if(asked, [](const sGameMessage& m) { return m.code == GAMEMESSAGE_MOVE_TO; });
        // An assertion rather than an expectation, because asked[0] is indexed below.
        ASSERT_EQ(asked.size(), c.clears ? 1u : 0u) << c.distance;
        if (!c.clears) continue;
        EXPECT_EQ(asked[0].code, GAMEMESSAGE_ACTION);
        EXPECT_EQ(asked[0].senderId, IdOf(hero));
        EXPECT_EQ((std::vector<int32_t>{asked[0].p1, asked[0].p2, asked[0].p3, asked[0].p4}),
                  (std::vector<int32_t>{1, 7, 4, IdOf(rubble)}));
    }
}

TEST_F(CObstructionItemTest, TheClearingActionRemovesTheBlocker) {
    auto made = std::make_unique<CObstructionItem>();
    made->SetState(static_cast<uint8_t>(1));
    made->SetUniqueId("rubble01");
    CObstructionItem* rubble = world_.Place(std::move(made), DOOR);
    EXPECT_FLOAT_EQ(rubble->collisionRadius, CObstructionItem::BLOCKING_RADIUS);
    auto wall = std::make_unique<cRenderedThing>();
    wall->thingType = THING_TYPE_SCENERY;
    const cRenderedThing* blocker = wall.get();
    ASSERT_TRUE(world_.world.GetActorList().Add(std::move(wall)));
    // Copied now because the clearing removes the wall from the list, after which the pointer must
    // not be followed.
    const ThingId blockerId = blocker->id;
    rubble->blockerId = IdOf(blocker);
    rubble->visible = 0;
    rubble->state = cItem::STATE_INACTIVE;

    // Plays the game master's answer: p1 = 1 and p2 = 7 repeat the values of the clearing request.
    // Sender 55 is an arbitrary id that should come back as p2 of the message to the game.
    sGameMessage back;
    back.code = GAMEMESSAGE_ACTION;
    back.p1 = 1;
    back.p2 = 7;
    back.senderType = ADDRESS_GAME_MASTER;
    back.senderId = 55;
    rubble->HandleMessage(back);
    EXPECT_EQ(rubble->blocking, 0);
    EXPECT_EQ(rubble->blockerId, -1);
    EXPECT_EQ(rubble->visible, 1);
    EXPECT_FLOAT_EQ(rubble->collisionRadius, 0.0f);
    EXPECT_EQ(world_.world.GetActorList().FindById(blockerId), nullptr);
    // The flag is filed under the unique id given before placement; 5 | 64 is 69.
    EXPECT_EQ(world_.master.GetGameFlag("rubble01", 3), 5 | 64);
    const std::vector<sGameMessage> told = world_.Take(ADDRESS_GAME, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].p1, 300);
    EXPECT_EQ(told[0].p2, 55);
    // A blocker offers no menu.
    rubble->blocking = 1;
    world_.world.GetActorList().SelectById(-1);
    rubble->ShowInteractionMenu();
    EXPECT_EQ(rubble->bubbleWidget, -1);
}

TEST_F(CObstructionItemTest, WalkingIntoABlockerTellsTheGameMaster) {
    auto made = std::make_unique<CObstructionItem>();
    made->SetState(static_cast<uint8_t>(1));
    CObstructionItem* rubble = world_.Place(std::move(made), DOOR);
    CBrelActor* hero = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(200, 0, 0));
    // Each step updates the hero, moves it, then updates the rubble. The move from 200 to 150
    // stays silent and the one from 150 to 100 reports, so the trigger distance lies between 100
    // and 150.
    hero->Update(16.0f);
    hero->SetPosition(Vector3(150, 0, 0));
    rubble->Update(16.0f);
    EXPECT_TRUE(world_.Take(ADDRESS_GAME_MASTER, 0).empty());
    hero->Update(16.0f);
    hero->SetPosition(Vector3(100, 0, 0));
    rubble->Update(16.0f);
    const std::vector<sGameMessage> events = world_.Take(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, GAMEMESSAGE_ENCOUNTER_EVENT);
    EXPECT_EQ(events[0].p1, IdOf(hero));
    // Once noticed, nothing more is said.
    rubble->noticed = 1;
    // Closer than the 100 that raised the event, so distance cannot explain the silence; the
    // noticed mark does.
    hero->SetPosition(Vector3(40, 0, 0));
    rubble->Update(16.0f);
    EXPECT_TRUE(world_.Take(ADDRESS_GAME_MASTER, 0).empty());
}

TEST_F(CObstructionItemTest, ALookBehindTheDoorCountsWhatItReveals) {
    CObstructionItem* door = PlaceDoor(cItem::STATE_INACTIVE, DOOR, 1);
    door->CheckPassage();
    const std::vector<sGameMessage> told = world_.Take(ADDRESS_GAME, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].p1, 979);
    // With something counted as revealed, the same call posts no message; at the initial count it
    // sent 979.
    door->revealedCount = 2;
    door->CheckPassage();
    EXPECT_TRUE(world_.Take(ADDRESS_GAME, 0).empty());
}

TEST_F(CObstructionItemTest, ItsNodesCountOnlyWhenNamed) {
    CObstructionItem door;
    EXPECT_FALSE(door.BlocksPathNodes());
    // Naming the second slot alone is enough for the door to count.
    door.pathNodes[1] = 3;
    EXPECT_TRUE(door.BlocksPathNodes());
    int32_t out[2] = {0, 0};
    // The second argument limits how many ids are written: with 1, out[1] keeps its 0, and with 2
    // it receives 3.
    door.GetPathNodes(out, 1);
    EXPECT_EQ(out[1], 0);
    door.GetPathNodes(out, 2);
    EXPECT_EQ(out[1], 3);
}

}  // namespace
