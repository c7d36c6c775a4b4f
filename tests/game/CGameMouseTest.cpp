// Clicks and key commands on the play screen of a fixture level: the pointer
// goes to a thing through the window's input, the input manager posts the
// button's release to the game, and the mouse handler's requests are read
// back as posted messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "core/cKeyMap.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/ItemTableScope.h"
#include "things/cGroup.h"

namespace {

using testsupport::Line;

constexpr int LEFT = 0;
constexpr int RIGHT = 1;
// Named characters of the game's table, by their row.
constexpr int KELLAN = 0;
constexpr int NOTTLE = 12;
constexpr int32_t NAMED_TRADES = 11;
// A pixel over the open floor to the right of the party.
constexpr int32_t FLOOR_X = 650;
constexpr int32_t FLOOR_Y = 320;
// The melee attack of the rules' fight commands.
constexpr int32_t FIGHT_MELEE_ATTACK = 0;

class CGameMouseTest : public testsupport::PlayLevelFixture {
protected:
    void SetUp() override {
        PlayLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        nearPile = AddPile(Vector3(40.0f, 20.0f, 0.0f));
        farPile = AddPile(Vector3(280.0f, 120.0f, 0.0f));
        door = AddItem(INTERACTIVE_ITEM_OBSTRUCTION, Vector3(200.0f, 50.0f, 0.0f));
        talker = AddActor(THING_TYPE_CREATURE, "kellan", Vector3(240.0f, 170.0f, 0.0f));
        trader = AddActor(THING_TYPE_CREATURE, "nottle", Vector3(240.0f, 270.0f, 0.0f));
        monster = AddActor(THING_TYPE_MONSTER, "orc", Vector3(150.0f, 300.0f, 0.0f));
        for (int frame = 0; frame < 3; ++frame) Frame();
        SelectFirst();
    }
    void SelectFirst() {
        Things().SelectById(members[0]);
        selected = Find<CPlayerCharacter>(members[0]);
        ASSERT_NE(selected, nullptr);
    }
    // Clicks the middle of a thing (a pile, being low, near its foot).
    std::vector<std::string> ClickOn(int button, int32_t id) {
        int32_t x = 0;
        int32_t y = 0;
        const cRenderedThing* thing = Things().FindById(static_cast<ThingId>(id));
        EXPECT_NE(thing, nullptr);
        if (thing == nullptr) return {};
        Vector3 at;
        thing->GetPosition(at);
        at.z += thing->thingType == THING_TYPE_TREASURE ? 15.0f : testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f;
        EXPECT_TRUE(ScreenOf(at, x, y)) << id;
        return Click(button, x, y);
    }
    int32_t Selected() const { return static_cast<int32_t>(selected->id); }

    int32_t nearPile = -1;
    int32_t farPile = -1;
    int32_t door = -1;
    int32_t talker = -1;
    int32_t trader = -1;
    int32_t monster = -1;
    CPlayerCharacter* selected = nullptr;
};

TEST_F(CGameMouseTest, ExplorationClicksBecomeTheRequestsOfWhatWasClicked) {
    Vector3 floor;
    ASSERT_TRUE(GroundAt(FLOOR_X, FLOOR_Y, floor));
    // The story's table as a conversation leaves it: a merchant trades.
    NamedCharacterRecord* named = GetNamedCharacters();
    ASSERT_NE(named, nullptr);
    std::snprintf(named[KELLAN].name, sizeof named[KELLAN].name, "kellan");
    std::snprintf(named[NOTTLE].name, sizeof named[NOTTLE].name, "nottle");
    named[NOTTLE].state = NAMED_TRADES;
    const int32_t s = Selected();
    struct Case {
        const char* what;
        int32_t target;  // -1: the floor pixel
        std::vector<std::string> posted;
        int32_t selectedAfter;
    };
    const Case cases[] = {
        // Another member of the party: the group stops moving together and
        // the member is selected.
        {"select a member", members[1], {Line(GAMEMESSAGE_GROUP_MODE, 6, 0, 3, 0, {0})}, members[1]},
        // The floor: the game master moves the character (as if it asked).
        {"walk",
         -1,
         {Line(GAMEMESSAGE_MOVE_TO, 2, s, 14, 0,
               {static_cast<int32_t>(floor.x), static_cast<int32_t>(floor.y), static_cast<int32_t>(floor.z), 0})},
         s},
        // A pile within reach is told who loots it.
        {"loot a pile in reach", nearPile, {Line(GAMEMESSAGE_LBUTTON_UP, 6, 0, 2, nearPile, {s})}, s},
        // A door in reach and in sight is used.
        {"use a door", door, {Line(GAMEMESSAGE_LBUTTON_UP, 6, 0, 2, door, {})}, s},
        // A named creature who talks: the game master starts the
        // conversation (this one belongs to no encounter, so it has none to
        // play); nothing is posted.
        {"talk to a creature", talker, {}, s},
        // A creature of no story: the party's leader plans its way to it and
        // the game master hears of the encounter.
        {"start a fight", monster, {Line(GAMEMESSAGE_ENCOUNTER_EVENT, 6, s, 14, 0, {monster, 1, 1})}, s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectFirst();
        const std::vector<std::string> posted = c.target == -1 ? Click(LEFT, FLOOR_X, FLOOR_Y) : ClickOn(LEFT, c.target);
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(Things().GetSelectedId(), c.selectedAfter);
    }
    // A merchant opens the trade window on its goods.
    SelectFirst();
    EXPECT_TRUE(ClickOn(LEFT, trader).empty());
    ASSERT_NE(game.GetTradeWindow(), nullptr);
    EXPECT_TRUE(game.GetTradeWindow()->IsActive());
    EXPECT_EQ(game.GetTradeWindow()->partner, trader);
}

TEST_F(CGameMouseTest, AFarPileIsWalkedToAndLootedOnArrival) {
    const int32_t s = Selected();
    const std::vector<std::string> posted = ClickOn(LEFT, farPile);
    ASSERT_EQ(posted.size(), 1u);
    // The world asks the game master to move the character up to the pile.
    EXPECT_EQ(posted[0].rfind(std::to_string(GAMEMESSAGE_MOVE_TO) + " 2:" + std::to_string(s) + " -> 14:0 [", 0), 0u)
        << posted[0];
    EXPECT_NE(posted[0].find(" " + std::to_string(farPile) + " "), std::string::npos) << posted[0];
    // With move-and-act on the click waits for the arrival.
    EXPECT_EQ(selected->arrivalActionKind, 10);
    EXPECT_EQ(selected->targetId, farPile);

    // With it off the walk is all.
    GetGameState()->moveAndAct = 0;
    selected->arrivalActionKind = -1;
    selected->targetId = -1;
    EXPECT_EQ(ClickOn(LEFT, farPile).size(), 1u);
    EXPECT_EQ(selected->arrivalActionKind, -1);
}

TEST_F(CGameMouseTest, ACharacterWaitingForATargetTakesTheClickedThingOrPoint) {
    const int32_t s = Selected();
    selected->pendingAction = 4;
    selected->pendingActionArg = 1;
    // Open floor in sight of the character (the door stands between it and
    // the floor to its right).
    constexpr int32_t OPEN_X = 500;
    constexpr int32_t OPEN_Y = 340;
    Vector3 floor;
    ASSERT_TRUE(GroundAt(OPEN_X, OPEN_Y, floor));
    // A ground click goes to the character itself, not to the game master.
    EXPECT_EQ(Click(LEFT, OPEN_X, OPEN_Y),
              (std::vector<std::string>{Line(GAMEMESSAGE_MOVE_TO, 6, 0, 2, s,
                                             {static_cast<int32_t>(floor.x), static_cast<int32_t>(floor.y),
                                              static_cast<int32_t>(floor.z)})}));
    // Behind the door the floor is out of sight: nothing is asked.
    EXPECT_TRUE(Click(LEFT, FLOOR_X, FLOOR_Y).empty());
    // A party member becomes its target.
    EXPECT_EQ(ClickOn(LEFT, members[2]),
              (std::vector<std::string>{Line(GAMEMESSAGE_TARGET, 6, 0, 2, s, {members[2], 1})}));
    // A right click aborts the action, here and at the game master.
    EXPECT_EQ(Click(RIGHT, FLOOR_X, FLOOR_Y),
              (std::vector<std::string>{Line(GAMEMESSAGE_ACTION, 6, 0, 2, s, {8}),
                                        Line(GAMEMESSAGE_ACTION, 6, 0, 14, 0, {8, s})}));
}

// A left click first aborts a current action of the class that a click
// ends, then goes on as a click does; an action of any other class stays.
TEST_F(CGameMouseTest, ALeftClickAbortsAnActionOfTheClassAClickEndsAndGoesOn) {
    Vector3 floor;
    ASSERT_TRUE(GroundAt(FLOOR_X, FLOOR_Y, floor));
    const int32_t s = Selected();
    const std::string walk = Line(GAMEMESSAGE_MOVE_TO, 2, s, 14, 0,
                                  {static_cast<int32_t>(floor.x), static_cast<int32_t>(floor.y),
                                   static_cast<int32_t>(floor.z), 0});
    struct Case {
        int32_t actionClass;
        std::vector<std::string> posted;
        int32_t classAfter;
    };
    const Case cases[] = {
        {CBrelActor::ACTION_CLASS_ABORTED_BY_CLICK, {Line(GAMEMESSAGE_ACTION, 6, 0, 2, s, {8}), walk}, -1},
        {4, {walk}, 4},
        {-1, {walk}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionClass);
        selected->actionClass = c.actionClass;
        EXPECT_EQ(Click(LEFT, FLOOR_X, FLOOR_Y), c.posted);
        // The character takes its messages in the next frame.
        Frame();
        EXPECT_EQ(selected->actionClass, c.classAfter);
    }
}

TEST_F(CGameMouseTest, CombatClicksAttackWalkAndAreRateLimited) {
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    const int32_t s = Selected();
    // The character wields a sword of 10 feet's reach; an enemy stands
    // within it.
    sItemRecord sword = testsupport::MakeItemRecord(1);
    sword.reach = 10;
    testsupport::ItemTableScope items({}, {sword});
    auto weapon = std::make_unique<CEquipment>();
    weapon->itemIndex = 0;
    CEquipment* wielded = weapon.get();
    Add(std::move(weapon));
    selected->AppendInventoryEntry(wielded)->equipped = 1;
    const int32_t enemy = AddActor(THING_TYPE_MONSTER, "orc", Vector3(200.0f, 120.0f, 0.0f));
    Frame();
    Vector3 floor;
    ASSERT_TRUE(GroundAt(FLOOR_X, FLOOR_Y, floor));
    // A free character's move in combat goes to the game master, never run.
    EXPECT_EQ(Click(LEFT, FLOOR_X, FLOOR_Y),
              (std::vector<std::string>{Line(GAMEMESSAGE_MOVE_TO, 2, s, 14, 0,
                                             {static_cast<int32_t>(floor.x), static_cast<int32_t>(floor.y),
                                              static_cast<int32_t>(floor.z), 0})}));
    // An enemy in reach and in sight: the character asks the game master
    // for the blow.
    EXPECT_EQ(ClickOn(LEFT, enemy),
              (std::vector<std::string>{Line(GAMEMESSAGE_FIGHT_COMMAND, 2, s, 14, 0, {FIGHT_MELEE_ATTACK, enemy})}));
    // A second request within 750 ms is dropped before anything is posted.
    EXPECT_TRUE(ClickOn(LEFT, enemy).empty());
    // A monster out of reach, later: the character walks into range.
    clock.Sleep(1000);
    Frame();
    const std::vector<std::string> attack = ClickOn(LEFT, monster);
    ASSERT_EQ(attack.size(), 1u);
    EXPECT_EQ(attack[0].rfind(std::to_string(GAMEMESSAGE_MOVE_TO) + " 2:" + std::to_string(s) + " -> 14:0 [", 0), 0u)
        << attack[0];
    EXPECT_NE(attack[0].find(" " + std::to_string(monster) + " "), std::string::npos) << attack[0];
    // A pile in combat is walked to.
    clock.Sleep(1000);
    Frame();
    const std::vector<std::string> pile = ClickOn(LEFT, nearPile);
    ASSERT_EQ(pile.size(), 1u);
    EXPECT_NE(pile[0].find(" " + std::to_string(nearPile) + " "), std::string::npos) << pile[0];
}

TEST_F(CGameMouseTest, RightClicksGoToTheCharacterOrTheThing) {
    const int32_t s = Selected();
    // Empty ground: the selected character's own menu.
    EXPECT_EQ(Click(RIGHT, FLOOR_X, FLOOR_Y), (std::vector<std::string>{Line(GAMEMESSAGE_RBUTTON_UP, 6, 0, 2, s, {})}));
    // A thing: its bubble; a party member is also selected.
    EXPECT_EQ(ClickOn(RIGHT, door), (std::vector<std::string>{Line(GAMEMESSAGE_RBUTTON_UP, 6, 0, 2, door, {})}));
    EXPECT_EQ(ClickOn(RIGHT, members[3]),
              (std::vector<std::string>{Line(GAMEMESSAGE_GROUP_MODE, 6, 0, 3, 0, {0}),
                                        Line(GAMEMESSAGE_RBUTTON_UP, 6, 0, 2, members[3], {})}));
    EXPECT_EQ(Things().GetSelectedId(), members[3]);
}

TEST_F(CGameMouseTest, KeyCommandsSelectToggleAndForward) {
    const int32_t s = Selected();
    struct Case {
        int32_t command;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {KEYCOMMAND_PC1 + 1, {Line(GAMEMESSAGE_PARTY_CHANGED, 6, 0, 11, 0, {members[1]}, false)}},
        // The party has four members: the sixth slot is empty.
        {KEYCOMMAND_PC1 + 5, {}},
        {KEYCOMMAND_GROUP,
         {Line(GAMEMESSAGE_GROUP_MODE, 6, 0, 3, 0, {World().GetGroup().IsActive() ? 0 : 1})}},
        // The character's own commands, and every index the map lacks.
        {KEYCOMMAND_INVENTORY_MENU, {Line(GAMEMESSAGE_RBUTTON_UP, 6, 0, 2, s, {KEYCOMMAND_INVENTORY_MENU, 0})}},
        {KEYCOMMAND_NONE, {Line(GAMEMESSAGE_RBUTTON_UP, 6, 0, 2, s, {0, 0})}},
        {40, {Line(GAMEMESSAGE_RBUTTON_UP, 6, 0, 2, s, {40, 0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Command(c.command), c.posted);
    }
    // The toggles flip their option; run mode stays in a network game.
    const uint8_t run = GetGameState()->runMode;
    EXPECT_TRUE(Command(KEYCOMMAND_TOGGLE_RUN_MODE).empty());
    EXPECT_NE(GetGameState()->runMode, run);
    GetGameState()->networkGame = 1;
    Command(KEYCOMMAND_TOGGLE_RUN_MODE);
    EXPECT_NE(GetGameState()->runMode, run);
    GetGameState()->networkGame = 0;
    const uint8_t moveAndAct = GetGameState()->moveAndAct;
    Command(KEYCOMMAND_TOGGLE_MOVE_AND_ACT);
    EXPECT_NE(GetGameState()->moveAndAct, moveAndAct);
}

TEST_F(CGameMouseTest, ClicksDuringALevelChangeAreDropped) {
    SetLevelChanging(true);
    EXPECT_TRUE(Click(LEFT, FLOOR_X, FLOOR_Y).empty());
    EXPECT_TRUE(ClickOn(LEFT, nearPile).empty());
    SetLevelChanging(false);
}

}  // namespace
