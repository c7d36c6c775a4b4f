// The automap's map objects taken from the things of the world: which
// things get an object, the icon kind their kind and facing give, and how a
// door's icon follows its opening and breaking in later collections.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/math/ColorValue.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CObstructionItem.h"
#include "rules/cItem.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/support/FigureWorld.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/TempDir.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/level/MapFileBuilds.h"

namespace {

// Level 10 goes with the rhon map file that SetUp writes; CreateMap needs that file in place
// first.
constexpr int32_t MAP_LEVEL = 10;
// The two special tints differ only in their lowest byte, yet one gives a thing an icon of its own
// and the other keeps it off the map.
constexpr uint32_t MARKED = 0xFF80FFu;
constexpr uint32_t HIDDEN = 0xFF8080u;
constexpr uint32_t PLAIN = 0xFFFFFFFFu;
// Item headings whose facings lie on the two diagonals and straight.
constexpr float DIAGONAL_A = 135.0f;
constexpr float DIAGONAL_B = 225.0f;
constexpr float STRAIGHT = 0.0f;

class AutomapObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        // The automap takes its things from the game state's world, so the world is set before any
        // map is created or collected.
        game.state.world = &figures.world;
        ASSERT_TRUE(forge::WriteFile("data/wmd/rhon.wmd", forge::BuildWmdBytes("1 1 room", 0)));
        ASSERT_TRUE(automap.CreateMap(MAP_LEVEL));
    }
    void TearDown() override { figures.world.GetActorList().Clear(); }

    cActorList& Things() { return figures.world.GetActorList(); }
    // A scenery thing of the figure type facing along the direction.
    void AddScenery(uint32_t key, int32_t figure, const Vector3& facing, uint32_t tint = PLAIN) {
        // The list takes ownership of the thing, so tests reach scenery afterwards only through
        // its marker key.
        auto thing = std::make_unique<cRenderedThing>();
        thing->Create("scenery", THING_TYPE_SCENERY, nullptr, &figures.world, Vector3());
        thing->SetForward(facing);
        Finish(*thing, key, figure, tint);
        ASSERT_TRUE(Things().Add(std::move(thing)));
    }
    // An interactive item of the kind at the heading; doors are obstruction
    // items, closed while they block.
    cItem* AddItem(uint32_t key, int32_t kind, int32_t figure, float heading, bool closed = false,
                   uint32_t tint = PLAIN) {
        std::unique_ptr<cItem> item;
        if (kind == INTERACTIVE_ITEM_OBSTRUCTION) {
            auto door = std::make_unique<CObstructionItem>();
            door->blocking = closed ? 1 : 0;
            item = std::move(door);
        } else {
            item = std::make_unique<cItem>();
        }
        // The qualified call runs cItem's own Spawn even for a door, so both kinds of item are set
        // up alike. They all start with the character figure; Finish writes the figure type under
        // test over it later, so only the number changes and not the model.
        EXPECT_TRUE(item->cItem::Spawn("item", THING_TYPE_INTERACTIVE_ITEM, testsupport::FigureWorld::CHARACTER_FIGURE,
                                       &figures.world, Vector3()));
        item->interactiveType = kind;
        item->figure->GetFigure()->SetCurrentHeading(heading);
        Finish(*item, key, figure, tint);
        // The plain pointer is taken before the move empties item. It stays good while the list
        // owns the thing, which lets tests change a door or gateway between collections.
        cItem* added = item.get();
        EXPECT_TRUE(Things().Add(std::move(item)));
        return added;
    }
    static void Finish(cRenderedThing& thing, uint32_t key, int32_t figure, uint32_t tint) {
        // The handle becomes the marker key of the map object, which is how KindOf finds a thing
        // again.
        thing.handle = key;
        thing.figureTypeId = figure;
        ColorFromARGB(thing.tint, tint);
    }
    // The kind of the object of the marker key, -1 when there is none.
    int32_t KindOf(uint32_t key) const {
        // The first match is returned, so a thing collected twice would not show here; the full
        // collection test compares object counts for that.
        for (const CMapObjectInfo& object : automap.CurrentMap()->objects) {
            if (object.markerKey == static_cast<int32_t>(key)) return object.kind;
        }
        return -1;
    }

    // Members are destroyed in reverse order: the automap goes before the world it reads, and the
    // directory with the map files goes last.
    testsupport::TempDir dir{true};
    testsupport::GameStateScope game;
    testsupport::FigureWorld figures;
    CMappingModeInterface automap;
};

TEST_F(AutomapObjectsTest, TheFullCollectionGivesEachThingItsIconKind) {
    struct Case {
        const char* what;
        uint32_t key;
        int32_t kind;
    };
    // Walls are told apart by the signs of x and y: equal signs give kind 3, opposite signs kind
    // 6, and a facing along one axis kind 10.
    AddScenery(1, 70, {0.7f, 0.7f, 0.0f});
    AddScenery(2, 66, {-0.7f, 0.7f, 0.0f});
    AddScenery(3, 79, {0.0f, 1.0f, 0.0f});
    AddScenery(4, 80, {0.0f, 1.0f, 0.0f});
    // The same figure as the thing before, which gets no object, so the icon comes from the tint
    // alone. The next line is the reverse: a wall figure that its tint keeps off.
    AddScenery(5, 80, {0.0f, 1.0f, 0.0f}, MARKED);
    AddScenery(6, 70, {0.0f, 1.0f, 0.0f}, HIDDEN);
    // For the signs the kind follows the figure by a fixed step of 283: 297 gives 14 and 301 gives
    // 18. Scenery and effect generators both count.
    AddScenery(7, 297, {0.0f, 1.0f, 0.0f});
    AddItem(8, INTERACTIVE_ITEM_EFFECT_GENERATOR, 301, STRAIGHT);
    AddItem(9, INTERACTIVE_ITEM_OBSTRUCTION, 72, DIAGONAL_A);
    AddItem(10, INTERACTIVE_ITEM_OBSTRUCTION, 72, DIAGONAL_B);
    AddItem(11, INTERACTIVE_ITEM_OBSTRUCTION, 72, STRAIGHT);
    AddItem(12, INTERACTIVE_ITEM_OBSTRUCTION, 72, DIAGONAL_A, true);
    AddItem(13, INTERACTIVE_ITEM_OBSTRUCTION, 72, DIAGONAL_B, true);
    AddItem(14, INTERACTIVE_ITEM_OBSTRUCTION, 72, STRAIGHT, true);
    AddItem(15, INTERACTIVE_ITEM_OBSTRUCTION, 240, STRAIGHT, true);
    AddItem(16, INTERACTIVE_ITEM_TRANSPORTER, 174, STRAIGHT);
    // Leaving the normal state changes the kind from 4 to 20 for figure 174 only; figure 90 in the
    // same state keeps 4.
    AddItem(17, INTERACTIVE_ITEM_TRANSPORTER, 174, STRAIGHT)->state = cItem::STATE_ACTIVE;
    AddItem(18, INTERACTIVE_ITEM_TRANSPORTER, 90, STRAIGHT)->state = cItem::STATE_ACTIVE;
    AddItem(19, INTERACTIVE_ITEM_OBSTRUCTION, 72, STRAIGHT, true, HIDDEN);
    AddItem(20, INTERACTIVE_ITEM_CONTAINER, 72, STRAIGHT);
    automap.CollectMapObjects(false);
    const Case cases[] = {
        {"a wall on the first diagonal", 1, 3},
        {"a wall on the second diagonal", 2, 6},
        {"a straight wall", 3, 10},
        {"another scenery model", 4, -1},
        {"a thing marked by its tint", 5, 19},
        {"a wall kept off the map by its tint", 6, -1},
        {"the first sign", 7, 14},
        {"the last sign, an effect generator", 8, 18},
        {"an open door, first diagonal", 9, 1},
        {"an open door, second diagonal", 10, 5},
        {"an open straight door", 11, 12},
        {"a closed door, first diagonal", 12, 8},
        {"a closed door, second diagonal", 13, 9},
        {"a closed straight door", 14, 11},
        {"a bridge", 15, 21},
        {"a gateway in its normal state", 16, 4},
        {"a gateway out of its normal state", 17, 20},
        {"another transporter", 18, 4},
        {"a door kept off the map by its tint", 19, -1},
        {"a container", 20, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOf(c.key), c.kind) << c.what;
    // Every thing once, and the facings as unit vectors.
    const size_t count = automap.CurrentMap()->objects.size();
    // A second pass over the same things must find the objects by key and not add them again.
    automap.CollectMapObjects(false);
    EXPECT_EQ(automap.CurrentMap()->objects.size(), count);
    for (const CMapObjectInfo& object : automap.CurrentMap()->objects) {
        // This is the squared length, which is 1 just when the length is. The wall facing of 0.7
        // and 0.7 gives 0.98 as passed in, so it has to be normalised on the way to pass.
        const float length = object.facing[0] * object.facing[0] + object.facing[1] * object.facing[1] +
                             object.facing[2] * object.facing[2];
        EXPECT_NEAR(length, 1.0f, 1e-4f) << object.markerKey;
        EXPECT_EQ(object.iconWidth, 16);
        EXPECT_EQ(object.iconHeight, 22);
        EXPECT_EQ(object.colour, 0xFFFFFFFFu);
    }
}

TEST_F(AutomapObjectsTest, ADoorFirstSeenClosedShowsItsOpeningAndABrokenOneVanishes) {
    struct Case {
        const char* what;
        float heading;
        bool closed;
        int32_t first;
        int32_t opened;
    };
    // The kind of an opened door depends on how it was first seen: on the first diagonal a door
    // seen closed goes from 8 to 2, while one seen open has 1 and keeps it.
    const Case cases[] = {
        {"closed, first diagonal", DIAGONAL_A, true, 8, 2},
        {"closed, second diagonal", DIAGONAL_B, true, 9, 7},
        {"closed, straight", STRAIGHT, true, 11, 13},
        {"open, first diagonal", DIAGONAL_A, false, 1, 1},
        {"open, second diagonal", DIAGONAL_B, false, 5, 5},
        {"open, straight", STRAIGHT, false, 12, 12},
    };
    // Each case gets a new key, because the doors of earlier cases stay in the world and on the
    // map.
    uint32_t key = 100;
    for (const Case& c : cases) {
        auto* door = dynamic_cast<CObstructionItem*>(AddItem(key, INTERACTIVE_ITEM_OBSTRUCTION, 72, c.heading, c.closed));
        ASSERT_NE(door, nullptr);
        automap.CollectMapObjects(false);
        EXPECT_EQ(KindOf(key), c.first) << c.what;
        door->blocking = 0;
        automap.CollectMapObjects(false);
        EXPECT_EQ(KindOf(key), c.opened) << c.what;
        // Closing it again changes nothing: the map remembers it opened.
        door->blocking = 1;
        automap.CollectMapObjects(false);
        EXPECT_EQ(KindOf(key), c.opened) << c.what;
        // The door is blocking again at this point, so zero hit points override both the closed
        // and the remembered open icon.
        door->SetHitPoints(0);
        automap.CollectMapObjects(false);
        EXPECT_EQ(KindOf(key), 20) << c.what << ", broken";
        ++key;
    }
    // A destroyed obstruction vanishes too, whatever its hit points.
    cItem* rubble = AddItem(key, INTERACTIVE_ITEM_OBSTRUCTION, 72, STRAIGHT, true);
    // Made unbreakable so that the broken state alone must lead to kind 20. The collection before
    // the change gives the door its object first, so this too is an update of a known one.
    rubble->breakable = 0;
    automap.CollectMapObjects(false);
    rubble->state = cItem::STATE_BROKEN;
    automap.CollectMapObjects(false);
    EXPECT_EQ(KindOf(key), 20);
}

TEST_F(AutomapObjectsTest, TheShortCollectionTakesOnlyTransportersAndSigns) {
    AddScenery(1, 70, {0.0f, 1.0f, 0.0f});
    AddItem(2, INTERACTIVE_ITEM_OBSTRUCTION, 72, STRAIGHT, true);
    // Figure 299 is a sign and gets 16, while a generator with figure 80 gets nothing: the short
    // collection still goes by the figure and not only by the item kind.
    AddItem(3, INTERACTIVE_ITEM_EFFECT_GENERATOR, 299, STRAIGHT);
    AddItem(4, INTERACTIVE_ITEM_EFFECT_GENERATOR, 80, STRAIGHT);
    cItem* gateway = AddItem(5, INTERACTIVE_ITEM_TRANSPORTER, 174, STRAIGHT);
    AddItem(6, INTERACTIVE_ITEM_TRANSPORTER, 90, STRAIGHT, false, HIDDEN);
    automap.CollectMapObjects(true);
    EXPECT_EQ(KindOf(1), -1);
    EXPECT_EQ(KindOf(2), -1);
    EXPECT_EQ(KindOf(3), 16);
    EXPECT_EQ(KindOf(4), -1);
    EXPECT_EQ(KindOf(5), 4);
    EXPECT_EQ(KindOf(6), -1);
    // The short collection also updates objects it already has, so the gateway's icon changes from
    // 4 to 20.
    gateway->state = cItem::STATE_ACTIVE;
    automap.CollectMapObjects(true);
    EXPECT_EQ(KindOf(5), 20);
}

TEST_F(AutomapObjectsTest, TrackingChoosesTheCollectionByTheMapsDetailAndLevel) {
    AddItem(1, INTERACTIVE_ITEM_OBSTRUCTION, 72, STRAIGHT, true);
    automap.TrackParty();
    EXPECT_EQ(KindOf(1), -1) << "a level without detail takes the short collection";
    // This file is built with the same 0 for detail as the first map, so only the level number 27
    // can bring in the door.
    ASSERT_TRUE(forge::WriteFile("data/wmd/liztunn.wmd", forge::BuildWmdBytes("1 1 tunnel", 0)));
    ASSERT_TRUE(automap.CreateMap(27));
    automap.TrackParty();
    EXPECT_EQ(KindOf(1), 11) << "the tunnel level takes the full collection";
    ASSERT_TRUE(forge::WriteFile("data/wmd/how.wmd", forge::BuildWmdBytes("1 1 house", 1)));
    // KindOf reads the current map, so the door must be collected anew into each map created. Here
    // the detail value of 1 decides, since level 11 is not the tunnel.
    ASSERT_TRUE(automap.CreateMap(11));
    automap.TrackParty();
    EXPECT_EQ(KindOf(1), 11) << "a map with detail takes the full collection";
}

}  // namespace
