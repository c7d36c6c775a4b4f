/*
 * Tests how an interactive item behaves in play: its menu and clicks, its state changes, damage,
 * traps and the rules tied to its model number. Most tests place an item in a test world, send it
 * a message or call it directly, then take the messages it queued for a character, the game or
 * itself. Taking empties the queue, so a later check sees only what came after. Tests of pure
 * lookups use bare items that were never placed. Cases in one loop mostly share the fixture's
 * world, so they clear the log or take the messages between steps.
 */
#include "rules/cItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/math/CBoundingBox.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CContainerItem.h"
#include "rules/CObstructionItem.h"
#include "rules/CTransporterItem.h"
#include "engine/figure/CFigureInstance.h"
#include "rules/sTrapRecord.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceMenu.h"

namespace {

// Several rules hang on the model number alone, such as passages 72 and 79 or model 176 without a
// menu, so changing these defaults can change what the tests see.
constexpr int32_t PLAIN_MODEL = 120;
constexpr int32_t DOOR_MODEL = 68;

class cItemTest : public testing::Test {
protected:
    // A breakable plain item with 10 hit points, spawned and in the registry.
    cItem* PlaceItem(int32_t model = PLAIN_MODEL, int32_t hitPoints = 10) {
        auto item = std::make_unique<cItem>();
        // Set before the item is placed, because the spawn looks at the hit points: with 0 the
        // item starts broken and gets no menu.
        item->SetMaxHitPoints(hitPoints);
        item->SetHitPoints(hitPoints);
        return world_.Place(std::move(item), model);
    }
    // All fields are set before the door is placed, since the spawn builds the menu from them.
    // With a second action and breakable set, the entries are open, look and break.
    CObstructionItem* PlaceDoor(uint8_t state, uint8_t secondAction, uint8_t breakable) {
        auto door = std::make_unique<CObstructionItem>();
        door->state = state;
        door->secondAction = secondAction;
        door->breakable = breakable;
        door->SetMaxHitPoints(10);
        door->SetHitPoints(10);
        return world_.Place(std::move(door), DOOR_MODEL);
    }
    // Messages and actor fields hold ids as signed numbers, with -1 for nobody.
    static int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }
    // A request (code 3) from a thing.
    static sGameMessage Request(int32_t request, int32_t senderType, int32_t senderId) {
        sGameMessage message;
        message.code = GAMEMESSAGE_ITEM_REQUEST;
        message.p1 = request;
        message.senderType = senderType;
        message.senderId = senderId;
        return message;
    }
    static sGameMessage Message(int32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        sGameMessage message;
        message.code = code;
        message.p1 = p1;
        message.p2 = p2;
        message.p3 = p3;
        return message;
    }

    // The test framework builds a new fixture for each test, so items and messages never pass from
    // one test to another, though they do pass between the cases of a loop.
    testsupport::ItemWorld world_;
};

// The sub-kind the character is sent for a choice in the bubble; -1 when
// nothing is sent.
int32_t SentSubKind(testsupport::ItemWorld& world, int32_t actor) {
    // Taking the messages also removes them, so the next case starts with none. The count check
    // does not stop the test; with several messages the first is used.
    const std::vector<sGameMessage> sent = world.Take(ADDRESS_THING, actor);
    if (sent.empty()) return -1;
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, GAMEMESSAGE_INTERACT);
    return sent[0].p1;
}

TEST_F(cItemTest, MenuChoicesTurnIntoTheCharactersAction) {
    struct Case {
        const char* name;
        bool door;
        uint8_t secondAction;
        uint8_t breakable;
        uint8_t state;
        int32_t selection;
        int32_t expected;
    };
    // A plain breakable item offers only "break" (count 1 = fixed): entry 0
    // is the break. A door with the second action offers open, look, break.
    const Case cases[] = {
        {"plain item, its only entry breaks it", false, 0, 1, cItem::STATE_INITIAL, 0, 7},
        {"closed door, open", true, 1, 1, cItem::STATE_INACTIVE, 0, INTERACTIVE_ITEM_OBSTRUCTION},
        {"closed door, look behind", true, 1, 1, cItem::STATE_INACTIVE, 1, 9},
        {"closed door, break", true, 1, 1, cItem::STATE_INACTIVE, 2, 7},
        {"open door, close", true, 1, 1, cItem::STATE_ACTIVE, 0, 1},
        {"unbreakable door, past the entries", true, 0, 0, cItem::STATE_INACTIVE, 3, -1},
        {"no choice", true, 1, 1, cItem::STATE_INACTIVE, -1, -1},
    };
    const CBrelActor* hero = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(200, 0, 0));
    for (const Case& c : cases) {
        cItem* item = c.door ? PlaceDoor(c.state, c.secondAction, c.breakable) : PlaceItem();
        // PlaceItem takes no state, so it is written here for both kinds of item.
        item->state = c.state;
        item->ShowBubble();
        // The choice is sent on to this actor; without one nothing is sent, as the next test
        // shows.
        item->interactingActor = IdOf(hero);
        world_.log.Clear();
        item->HandleMessage(Message(GAMEMESSAGE_INTERACT, c.selection));
        EXPECT_EQ(SentSubKind(world_, IdOf(hero)), c.expected) << c.name;
        // The complaint is expected only for an entry that does not exist, such as 3. A selection
        // of -1 means the menu was left without a choice and passes silently.
        EXPECT_EQ(world_.log.Contains("couldn't interpret menu selection"), c.expected == -1 && c.selection >= 0)
            << c.name;
    }
}

TEST_F(cItemTest, AChoiceWithoutAnActingCharacterSendsNothing) {
    cItem* item = PlaceItem();
    item->HandleMessage(Message(GAMEMESSAGE_INTERACT, 0));
    // A message sent regardless would be addressed to actor -1, so that is where the test looks.
    EXPECT_TRUE(world_.Take(ADDRESS_THING, -1).empty());
}

TEST_F(cItemTest, ClosingADoorWithSomeoneInItIsRefused) {
    struct Case {
        const char* name;
        int32_t model;
        bool occupied;
        int32_t senderType;
        int32_t expectedText;
        uint8_t expectedState;
    };
    // Only an occupied doorway explains itself with a text, whose number depends on the model: 390
    // for the door, 954 for the portcullis. The monster's request is dropped without one.
    const Case cases[] = {
        {"occupied door", DOOR_MODEL, true, THING_TYPE_PLAYER_CHARACTER, 390, cItem::STATE_ACTIVE},
        {"occupied portcullis 285", 285, true, THING_TYPE_PLAYER_CHARACTER, 954, cItem::STATE_ACTIVE},
        {"free door, a character closes", DOOR_MODEL, false, THING_TYPE_PLAYER_CHARACTER, -1, cItem::STATE_INACTIVE},
        {"free door, a monster cannot close", DOOR_MODEL, false, THING_TYPE_MONSTER, -1, cItem::STATE_ACTIVE},
    };
    for (const Case& c : cases) {
        // Each case has its own world, so the door and the actor of an earlier case cannot stand
        // in the way.
        testsupport::ItemWorld world;
        auto made = std::make_unique<CObstructionItem>();
        made->state = cItem::STATE_ACTIVE;
        CObstructionItem* door = world.Place(std::move(made), c.model, Vector3(0, 0, 0));
        door->collisionRadius = 40.0f;
        // At x = 0 the actor stands inside the door's radius of 40, at 400 far outside it. The one
        // who asks is also the one in the doorway, and still counts as an obstacle.
        const CBrelActor* closer = world.AddActor(c.senderType, Vector3(c.occupied ? 0.0f : 400.0f, 0, 0));
        // Request 0 toggles, and the door starts active, so here it means closing.
        door->HandleMessage(Request(0, ADDRESS_THING, IdOf(closer)));
        EXPECT_EQ(door->state, c.expectedState) << c.name;
        const std::vector<sGameMessage> texts = world.Take(ADDRESS_GAME, 0);
        if (c.expectedText == -1) {
            EXPECT_TRUE(texts.empty()) << c.name;
        } else {
            ASSERT_EQ(texts.size(), 1u) << c.name;
            EXPECT_EQ(texts[0].code, GAMEMESSAGE_SHOW_TEXT);
            EXPECT_EQ(texts[0].senderType, ADDRESS_GAME_MASTER);
            EXPECT_EQ(texts[0].p1, c.expectedText) << c.name;
        }
    }
}

TEST_F(cItemTest, RequestsToggleTheItemByItsState) {
    cItem* item = PlaceItem();
    item->state = cItem::STATE_INACTIVE;
    item->HandleMessage(Request(0, ADDRESS_GAME_MASTER, 0));
    EXPECT_EQ(item->state, cItem::STATE_ACTIVE);
    // A plain item is no door: anybody closes it.
    item->HandleMessage(Request(0, ADDRESS_GAME_MASTER, 0));
    EXPECT_EQ(item->state, cItem::STATE_INACTIVE);
    // The toggle works only between active and inactive; a broken item ignores it.
    item->state = cItem::STATE_BROKEN;
    item->HandleMessage(Request(0, ADDRESS_GAME_MASTER, 0));
    EXPECT_EQ(item->state, cItem::STATE_BROKEN);

    item->HandleMessage(Request(7, ADDRESS_GAME_MASTER, 0));
    // The item was broken already, so the log line, not the state, shows that request 7 was
    // recognised.
    EXPECT_TRUE(world_.log.Contains("WARNING: received break message"));
    EXPECT_EQ(item->state, cItem::STATE_BROKEN);

    item->interactingActor = 5;
    // A move raises the moving flag and stores the target. Request 8 from the acting thing, here
    // 5, ends the move and frees the item for others.
    item->HandleMessage(Message(GAMEMESSAGE_MOVE_TO, 10, 20, 30));
    EXPECT_TRUE(item->IsInState(cItem::STATE_MOVING));
    EXPECT_FLOAT_EQ(item->destination.y, 20.0f);
    item->HandleMessage(Request(8, ADDRESS_THING, 5));
    EXPECT_FALSE(item->IsInState(cItem::STATE_MOVING));
    EXPECT_EQ(item->interactingActor, -1);
}

TEST_F(cItemTest, StateChangesSetTheirFlagsAndGameFlags) {
    cItem* item = PlaceItem();
    item->SetUniqueId("lever01");
    // The base class's version sets the flag alone. The item's own SetState would run a state
    // change and disturb what is tested below.
    item->cAnimatingThing::SetState(cItem::STATE_INITIAL, true);
    item->interactingActor = 3;

    item->Activate();
    EXPECT_EQ(item->state, cItem::STATE_ACTIVE);
    EXPECT_TRUE(item->IsInState(cItem::STATE_ACTIVE));
    // The flags are written directly: the placed state keeps its flag.
    EXPECT_TRUE(item->IsInState(cItem::STATE_INITIAL));
    EXPECT_EQ(item->changed, 1);
    EXPECT_EQ(item->interactingActor, -1);
    // The game flag is filed under the item's unique id and follows its state: 2 after Activate, 5
    // after Deactivate and 1 after Break.
    EXPECT_EQ(world_.master.GetGameFlag("lever01", 3), 2);

    item->Deactivate();
    EXPECT_EQ(item->state, cItem::STATE_INACTIVE);
    EXPECT_FALSE(item->IsInState(cItem::STATE_ACTIVE));
    EXPECT_TRUE(item->IsInState(cItem::STATE_INACTIVE));
    EXPECT_EQ(world_.master.GetGameFlag("lever01", 3), 5);

    // Breaking does more than change the state: it takes the 10 hit points down to 0 and empties
    // the menu.
    item->Break();
    EXPECT_EQ(item->state, cItem::STATE_BROKEN);
    EXPECT_FALSE(item->IsInState(cItem::STATE_INACTIVE));
    EXPECT_EQ(item->GetHitPoints(), 0);
    EXPECT_EQ(item->GetMenuCount(), 0);
    EXPECT_EQ(world_.master.GetGameFlag("lever01", 3), 1);
}

TEST_F(cItemTest, SwitchingAStateOnRunsItsChange) {
    cItem* item = PlaceItem();
    item->SetState(cItem::STATE_ACTIVE, true);
    EXPECT_EQ(item->state, cItem::STATE_ACTIVE);
    EXPECT_EQ(item->changed, 1);
    // The exclusive switch follows: no other state stays set.
    EXPECT_FALSE(item->IsInState(cItem::STATE_INITIAL));
    // Switching a state off runs no change, so the state field still says active.
    item->SetState(cItem::STATE_ACTIVE, false);
    EXPECT_EQ(item->state, cItem::STATE_ACTIVE);
    item->SetState(cItem::STATE_BROKEN, true);
    EXPECT_EQ(item->state, cItem::STATE_BROKEN);
}

TEST_F(cItemTest, AMissingConversationIsReportedAndTheChangeHappens) {
    struct RecordingInterface : cInterfaceManager {
        int32_t ShowMessage(const char* text, int32_t x, int32_t y, float, float, float, float, bool,
                            bool) override {
            // The position is recorded with the text, so that one comparison covers both.
            lines.push_back(std::string(text) + "@" + std::to_string(x) + "," + std::to_string(y));
            return -1;
        }
        std::vector<std::string> lines;
    };
    RecordingInterface ui;
    SetInterfaceManager(&ui);
    cItem* item = PlaceItem();
    item->SetDialogueName("talker");
    // Trigger 5 belongs to Deactivate, so Activate stays silent. The numbers match the game flags:
    // 5 for inactive, and 1, used in the damage test, for broken.
    item->dialogueTrigger = 5;
    item->Activate();
    EXPECT_TRUE(ui.lines.empty());
    item->Deactivate();
    ASSERT_EQ(ui.lines.size(), 1u);
    EXPECT_EQ(ui.lines[0], "ERROR: (CItem::Deactivate) : Unable to find dialogue talker.@250,500");
    EXPECT_EQ(item->state, cItem::STATE_INACTIVE);
    // The recorder is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetInterfaceManager(nullptr);
}

TEST_F(cItemTest, OnlyPlainDamageHarmsABreakableItem) {
    struct Case {
        const char* name;
        int32_t kind;
        int32_t amount;
        uint8_t breakable;
        int32_t hitPointsAfter;
        uint8_t stateAfter;
    };
    // Kind 0 is the plain blow. Of 10 hit points, 4 damage leaves 6, and 10 leaves exactly 0,
    // which already breaks the item.
    const Case cases[] = {
        {"fire does nothing", 1, 4, 1, 10, cItem::STATE_INITIAL},
        {"a blow takes hit points", 0, 4, 1, 6, cItem::STATE_INITIAL},
        {"exactly to 0 breaks it", 0, 10, 1, 0, cItem::STATE_BROKEN},
        {"an unbreakable item stands", 0, 40, 0, 10, cItem::STATE_INITIAL},
    };
    for (const Case& c : cases) {
        cItem* item = PlaceItem();
        item->breakable = c.breakable;
        // The call returns true even when the damage has no effect; only the talker below gets
        // false.
        EXPECT_TRUE(item->TakeDamage(c.kind, c.amount, -1, 0)) << c.name;
        EXPECT_EQ(item->state, c.stateAfter) << c.name;
        EXPECT_EQ(c.stateAfter == cItem::STATE_BROKEN ? 0 : item->GetHitPoints(), c.hitPointsAfter) << c.name;
    }
    cItem* broken = PlaceItem();
    broken->Break();
    // The wreck gets 3 hit points back, so that a blow of 2 would show if it still counted. Damage
    // to a broken item is ignored.
    broken->SetHitPoints(3);
    EXPECT_TRUE(broken->TakeDamage(0, 2, -1, 0));
    EXPECT_EQ(broken->GetHitPoints(), 3);

    world_.game.state.combatState = COMBAT_STATE_COMBAT;
    cItem* talker = PlaceItem();
    talker->SetDialogueName("speech");
    // A blow of 20 would break the item and start its conversation. During combat the blow is
    // refused as a whole: the result is false and all 10 hit points stay.
    talker->dialogueTrigger = 1;
    EXPECT_FALSE(talker->TakeDamage(0, 20, -1, 0));
    EXPECT_EQ(talker->GetHitPoints(), 10);
}

TEST_F(cItemTest, ABrokenTrapCastsAtTheActorOrAtTheTurnedPoint) {
    struct Case {
        const char* name;
        int32_t trap;
        int32_t actor;
        float heading;
        std::vector<int32_t> words;  // p1..p6 of the cast, empty: none
    };
    // The first word is the spell list, 4 or 5 for the divine one, and the second the spell. The
    // third is 4 for a cast at an actor, followed by its id, or 8 for a point, followed by x, y
    // and z. From (100, 200, 10), the offset (0, -600) turned by 180 degrees becomes (0, 600), so
    // y is 800. Row 7 aims at its point even though an actor is known.
    const Case cases[] = {
        {"actor row with an actor", 4, 77, 0.0f, {4, 8, 4, 77, -1, 0}},
        {"actor row without an actor casts at the point", 4, -1, 0.0f, {4, 8, 8, 100, 200, 10}},
        {"offset (0, -600) turned by 180 degrees", 5, -1, 180.0f, {4, 46, 8, 100, 800, 10}},
        {"offset (0, 0, 60) rises", 7, 77, 45.0f, {4, 30, 8, 100, 200, 70}},
        {"divine list", 8, -1, 0.0f, {5, 52, 8, 100, 200, 10}},
        {"a row that does not fire on break", 0, 77, 0.0f, {}},
    };
    for (const Case& c : cases) {
        cItem* item = PlaceItem();
        item->SetPosition(Vector3(100, 200, 10));
        item->heading = c.heading;
        item->figure.reset();
        ASSERT_TRUE(item->SetTrapIndex(c.trap));
        item->interactingActor = c.actor;
        item->Break();
        // The item addresses the cast to itself, with the game master as sender.
        const std::vector<sGameMessage> casts = world_.Take(ADDRESS_THING, IdOf(item));
        if (c.words.empty()) {
            EXPECT_TRUE(casts.empty()) << c.name;
            // A trap that does not fire on breaking is not used up by it.
            EXPECT_EQ(item->trapSpent, 0) << c.name;
            continue;
        }
        ASSERT_EQ(casts.size(), 1u) << c.name;
        const sGameMessage& cast = casts[0];
        EXPECT_EQ(cast.code, GAMEMESSAGE_ACTION);
        EXPECT_EQ(cast.senderType, ADDRESS_GAME_MASTER);
        EXPECT_EQ((std::vector<int32_t>{cast.p1, cast.p2, cast.p3, cast.p4, cast.p5, cast.p6}), c.words) << c.name;
        EXPECT_EQ(item->trapSpent, 1) << c.name;
        // Spent: breaking again casts nothing.
        item->Break();
        EXPECT_TRUE(world_.Take(ADDRESS_THING, IdOf(item)).empty()) << c.name;
    }
}

TEST_F(cItemTest, TheTrapsCastIsTheRulesActorsToMake) {
    // The cast that the game master hands back comes to the item, which
    // casts like any rules actor.
    cItem* item = PlaceItem();
    item->SetPosition(Vector3(100, 200, 10));
    item->figure.reset();
    ASSERT_TRUE(item->SetTrapIndex(3));
    item->Break();
    const std::vector<sGameMessage> casts = world_.Take(ADDRESS_THING, IdOf(item));
    ASSERT_EQ(casts.size(), 1u);
    // Breaking has only queued the cast; the slot fills when the item handles that message.
    ASSERT_EQ(item->spellCasts[0], nullptr);
    item->HandleMessage(casts[0]);
    EXPECT_NE(item->spellCasts[0], nullptr);
}

TEST_F(cItemTest, OnlyTheDrivingMachineFiresTheTrap) {
    cItem* item = PlaceItem();
    ASSERT_TRUE(item->SetTrapIndex(3));
    // The trap row is one that does fire on breaking, as the test above shows, so the missing cast
    // is due to the authority alone. The trap also stays unspent.
    item->authority = 0;
    item->Break();
    EXPECT_TRUE(world_.Take(ADDRESS_THING, IdOf(item)).empty());
    EXPECT_EQ(item->trapSpent, 0);
}

TEST_F(cItemTest, TrapIndexesOutsideTheTableAreRefused) {
    cItem item;
    // 13 is the last row and 14 the first index refused. -1 is a valid argument that means no
    // trap, while a refused index returns false, logs a warning and leaves the item without a
    // trap.
    EXPECT_TRUE(item.SetTrapIndex(13));
    EXPECT_EQ(item.GetClassLevel(4), 10);
    EXPECT_TRUE(item.SetTrapIndex(-1));
    EXPECT_EQ(item.GetTrap(), nullptr);
    for (int32_t bad : {14, -2, 127}) {
        world_.log.Clear();
        EXPECT_FALSE(item.SetTrapIndex(bad));
        EXPECT_EQ(item.trapIndex, -1);
        EXPECT_TRUE(world_.log.Contains("WARNING: cItem::SetTrapIndex"));
    }
}

TEST_F(cItemTest, ATrapCastsAtItsRowsCasterLevel) {
    struct Case {
        int32_t trap;
        int32_t classId;
        int32_t level;
    };
    // A trap has its caster level in one class and 0 in others: row 0 gives 4 for class 3 but 0
    // for class 4, and row 8 gives 15 for class 4.
    const Case cases[] = {{0, 3, 4}, {0, 4, 0}, {8, 4, 15}, {1, 8, 1}, {1, 3, 0}, {-1, 3, 0}};
    for (const Case& c : cases) {
        cItem item;
        item.SetTrapIndex(c.trap);
        EXPECT_EQ(item.GetClassLevel(c.classId), c.level) << c.trap << " " << c.classId;
        // The character level is the row's caster level whatever the class. Without a trap it is
        // 0, and the table is not asked for row -1.
        EXPECT_EQ(item.GetCharacterLevel(), c.trap == -1 ? 0 : GetTrapRecord(c.trap)->casterLevel);
    }
}

TEST_F(cItemTest, HighlightingALiveTrapShowsItRed) {
    cItem* item = PlaceItem();
    item->tint.Set(1.0f, 0.5f, 0.5f, 0.5f);
    // Keeps the present tint, to which the item has to return when the highlight is switched off.
    item->SaveTint();
    item->SetHighlight(1, true);
    EXPECT_EQ(item->trapNoticed, 0);
    item->trapId = 12;
    item->SetTrapIndex(2);
    // Even with a trap in place, highlight kind 0 does not give it away; kind 1 does.
    item->SetHighlight(0, true);
    EXPECT_EQ(item->trapNoticed, 0);
    item->SetHighlight(1, true);
    EXPECT_EQ(item->trapNoticed, 1);
    EXPECT_FLOAT_EQ(item->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(item->tint.a, 0.0f);
    EXPECT_EQ(item->lightingMode, LIGHTING_FLAT);
    item->SetHighlight(1, false);
    // The tint may come back one step of 1/255 off.
    EXPECT_NEAR(item->tint.g, 0.5f, 1.0f / 255.0f);
}

TEST_F(cItemTest, WhichItemsLetWalkersPass) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t model;
        uint8_t state;
        int32_t hitPoints;
        bool passable;
    };
    // An open door or portal lets walkers pass, an open chest does not. Passages 72 and 79 do so
    // in either state shown, while walls 158 and 86 go by the hit points: 0 or less means fallen,
    // even though the state still says initial.
    const Case cases[] = {
        {"open door", INTERACTIVE_ITEM_OBSTRUCTION, 68, cItem::STATE_ACTIVE, 5, true},
        {"closed door", INTERACTIVE_ITEM_OBSTRUCTION, 68, cItem::STATE_INACTIVE, 5, false},
        {"open portal", INTERACTIVE_ITEM_TRANSPORTER, 120, cItem::STATE_ACTIVE, 5, true},
        {"open chest", INTERACTIVE_ITEM_CONTAINER, 120, cItem::STATE_ACTIVE, 5, false},
        {"passage 72", INTERACTIVE_ITEM_PLAIN, 72, cItem::STATE_INACTIVE, 5, true},
        {"passage 79", INTERACTIVE_ITEM_PLAIN, 79, cItem::STATE_INITIAL, 5, true},
        {"standing wall 158", INTERACTIVE_ITEM_PLAIN, 158, cItem::STATE_INITIAL, 1, false},
        {"fallen wall 158", INTERACTIVE_ITEM_PLAIN, 158, cItem::STATE_INITIAL, 0, true},
        {"fallen wall 86", INTERACTIVE_ITEM_PLAIN, 86, cItem::STATE_INITIAL, -3, true},
    };
    for (const Case& c : cases) {
        cItem item;
        item.interactiveType = c.type;
        item.figureTypeId = c.model;
        item.state = c.state;
        item.SetHitPoints(c.hitPoints);
        EXPECT_EQ(item.IsNonBlocking(), c.passable) << c.name;
    }
}

TEST_F(cItemTest, OpenMeansAnObstructionOrATransporter) {
    // The answer depends on the class and not on the state: these objects are new and nobody has
    // opened them.
    EXPECT_TRUE(CObstructionItem().IsOpen());
    EXPECT_TRUE(CTransporterItem().IsOpen());
    EXPECT_FALSE(CContainerItem().IsOpen());
    EXPECT_FALSE(cItem().IsOpen());
}

TEST_F(cItemTest, TenTrapSpottersAreKept) {
    cItem item;
    // There is room for ten actors. The eleventh is dropped without notice and does not push out
    // the tenth.
    for (int32_t actor = 1; actor <= 11; ++actor) item.AddTrapSpotter(actor);
    EXPECT_TRUE(item.IsTrapSpotter(10));
    EXPECT_FALSE(item.IsTrapSpotter(11));
    EXPECT_FALSE(item.IsTrapSpotter(-2));
}

TEST_F(cItemTest, TheReachPointLiesOnTheNearestEdge) {
    struct BoxedItem : cItem {
        // Fixed bounds replace those of a figure, so the item needs no model: 100 wide, 40 deep
        // and centred on the origin.
        void GetBoundsCopy(CBoundingBox& out) override { out.SetExtents(-50, -20, 0, 50, 20, 80); }
    };
    BoxedItem item;
    struct Case {
        Vector3 from;
        Vector3 reach;
        bool within;
    };
    // The reach is 108 from the box's edge, the limit included. From y = -128 to the edge at -20
    // is exactly 108 and counts; from -128.5 it is 108.5 and does not. From x = 157 the distance
    // to 50 is 107.
    const Case cases[] = {
        {Vector3(0, 100, 30), Vector3(0, 20, 30), true},
        {Vector3(200, 0, 5), Vector3(50, 0, 5), false},
        {Vector3(157, 0, 5), Vector3(50, 0, 5), true},
        {Vector3(0, -128, 0), Vector3(0, -20, 0), true},
        {Vector3(0, -128.5f, 0), Vector3(0, -20, 0), false},
    };
    for (const Case& c : cases) {
        const Vector3 reach = item.GetReachPoint(c.from);
        EXPECT_NEAR(reach.x, c.reach.x, 1e-3f);
        EXPECT_NEAR(reach.y, c.reach.y, 1e-3f);
        // The reach point takes the caller's height, so the distance is measured in the plane.
        EXPECT_FLOAT_EQ(reach.z, c.from.z);
        EXPECT_EQ(item.IsWithinReach(c.from), c.within) << c.from.x << "," << c.from.y;
    }
}

TEST_F(cItemTest, StaticFixturesIgnoreClicks) {
    struct Case {
        int32_t type;
        int32_t model;
        bool isStatic;
    };
    // Kind and model decide together: 260 is static for an effect generator but not for a
    // transporter, and 255 is static for a transporter but not for a plain item.
    const Case cases[] = {{INTERACTIVE_ITEM_EFFECT_GENERATOR, 260, true}, {INTERACTIVE_ITEM_EFFECT_GENERATOR, 282, true},
                          {INTERACTIVE_ITEM_EFFECT_GENERATOR, 283, false}, {INTERACTIVE_ITEM_TRANSPORTER, 255, true},
                          {INTERACTIVE_ITEM_TRANSPORTER, 260, false},      {INTERACTIVE_ITEM_PLAIN, 255, false}};
    for (const Case& c : cases) {
        cItem item;
        item.interactiveType = c.type;
        item.figureTypeId = c.model;
        EXPECT_EQ(item.HasStaticModel(), c.isStatic) << c.type << " " << c.model;
    }
}

TEST_F(cItemTest, ALeftClickSendsTheSelectedCharacter) {
    const CBrelActor* hero = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(200, 0, 0));
    // The click names no character; the one selected here is sent.
    world_.world.GetActorList().SelectById(IdOf(hero));
    cItem* item = PlaceItem();
    item->HandleMessage(Message(GAMEMESSAGE_LBUTTON_UP));
    const std::vector<sGameMessage> sent = world_.Take(ADDRESS_THING, IdOf(hero));
    ASSERT_EQ(sent.size(), 1u);
    // The plain item has a break entry, so a left click asks for the break, 7.
    EXPECT_EQ(sent[0].p1, 7);
    EXPECT_EQ(sent[0].senderId, IdOf(item));
    EXPECT_EQ(item->interactingActor, IdOf(hero));
    // A second click within five frames starts nothing.
    item->HandleMessage(Message(GAMEMESSAGE_LBUTTON_UP));
    EXPECT_TRUE(world_.Take(ADDRESS_THING, IdOf(hero)).empty());
    // The wait is counted in updates, so BUSY_FRAMES calls free the item again.
    for (int frame = 0; frame < cItem::BUSY_FRAMES; ++frame) item->Update(16.0f);
    item->HandleMessage(Message(GAMEMESSAGE_LBUTTON_UP));
    EXPECT_EQ(world_.Take(ADDRESS_THING, IdOf(hero)).size(), 1u);
    // Without the break entry the item's own action is asked for.
    auto chest = std::make_unique<CContainerItem>();
    CContainerItem* placed = world_.Place(std::move(chest), 121);
    placed->HandleMessage(Message(GAMEMESSAGE_LBUTTON_UP));
    const std::vector<sGameMessage> opened = world_.Take(ADDRESS_THING, IdOf(hero));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].p1, INTERACTIVE_ITEM_CONTAINER);
}

TEST_F(cItemTest, TheSpawnNamesTheItemAndBuildsItsMenu) {
    const std::string longName(80, 'x');
    // Set before anything is placed, because an item takes its name at the spawn.
    world_.SetItemNames({"Old lever", longName});
    cItem* lever = PlaceItem();
    EXPECT_STREQ(lever->GetDisplayName(), "Old lever");
    ASSERT_EQ(lever->GetMenuCount(), 1);
    EXPECT_EQ(lever->GetMenuEntry(0), "T8");
    EXPECT_EQ(lever->menuCountAtSpawn, 1);

    auto far = std::make_unique<cItem>();
    // Only two names exist, so index 7 falls back to the first one.
    far->nameIndex = 7;
    cItem* farItem = world_.Place(std::move(far), PLAIN_MODEL);
    EXPECT_STREQ(farItem->GetDisplayName(), "Old lever");

    auto named = std::make_unique<cItem>();
    named->nameIndex = 1;
    cItem* longItem = world_.Place(std::move(named), PLAIN_MODEL);
    // The name of 80 characters is cut to 79.
    EXPECT_EQ(std::string(longItem->GetDisplayName()), std::string(79, 'x'));

    // Broken at the spawn: no menu. Models 175, 176 and 191 take no entry.
    cItem* wreck = PlaceItem(PLAIN_MODEL, 0);
    EXPECT_EQ(wreck->GetMenuCount(), 0);
    EXPECT_EQ(PlaceItem(176)->GetMenuCount(), 0);
}

TEST_F(cItemTest, LongNamesTakeTwoTitleLines) {
    // 26 characters still fit on one line. The next name has 20 + 1 + 6 = 27 and is split at its
    // space, which belongs to neither line.
    EXPECT_EQ(cItem::GetTitleLines(std::string(26, 'a')), std::vector<std::string>{std::string(26, 'a')});
    const std::string name = std::string(20, 'a') + " " + std::string(6, 'b');
    EXPECT_EQ(cItem::GetTitleLines(name), (std::vector<std::string>{std::string(20, 'a'), std::string(6, 'b')}));
    // The only space is near the front, so the split falls there. The second line is then 31
    // characters long and is not broken again.
    const std::string spaced = "a b" + std::string(30, 'c');
    EXPECT_EQ(cItem::GetTitleLines(spaced), (std::vector<std::string>{"a", "b" + std::string(30, 'c')}));
    const std::string solid(30, 'd');
    EXPECT_EQ(cItem::GetTitleLines(solid), (std::vector<std::string>{"", std::string(29, 'd')}));
}

TEST_F(cItemTest, ARightClickOpensTheBubbleForTheSelectedCharacter) {
    cInterfaceManager& ui = world_.Interface();
    world_.SetItemNames({"Lever"});
    CBrelActor* hero = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(200, 0, 0));
    cItem* item = PlaceItem();
    // Nobody is selected yet, so no bubble opens.
    item->HandleMessage(Message(GAMEMESSAGE_RBUTTON_UP));
    EXPECT_EQ(item->bubbleWidget, -1);

    world_.world.GetActorList().SelectById(IdOf(hero));
    // A selected character that already has an interaction target gets no bubble either; -1 below
    // sets it free.
    hero->interactionTarget = 4;
    item->HandleMessage(Message(GAMEMESSAGE_RBUTTON_UP));
    EXPECT_EQ(item->bubbleWidget, -1);

    hero->interactionTarget = -1;
    item->HandleMessage(Message(GAMEMESSAGE_RBUTTON_UP));
    ASSERT_NE(item->bubbleWidget, -1);
    const auto* menu = dynamic_cast<const cInterfaceMenu*>(ui.GetObject(item->bubbleWidget));
    ASSERT_NE(menu, nullptr);
    // The one entry is the break, and the menu names the item as its owner.
    EXPECT_EQ(menu->GetItemCount(), 1);
    EXPECT_EQ(menu->GetOwnerId(), IdOf(item));
    EXPECT_TRUE(menu->IsVisible());

    // Kept in a local, because the item resets its own copy to -1 when the bubble closes. The
    // widget is gone from the interface by then, so the menu pointer above must not be used any
    // more.
    const int32_t widget = item->bubbleWidget;
    item->HandleMessage(Message(GAMEMESSAGE_MENU_CHOICE, -1));
    EXPECT_EQ(item->bubbleWidget, -1);
    EXPECT_EQ(ui.GetObject(widget), nullptr);
}

}  // namespace
