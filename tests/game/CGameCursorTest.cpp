// The cursor of the play frames on a fixture level: the pointer goes over
// things and the floor through the window's input, the game's frames run,
// and the cursor picture, the hover highlight and the tints are read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "core/cInputManager.h"
#include "core/math/ColorValue.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SpellTableScope.h"
#include "ui/cInterfaceArt.h"
#include "things/ThingTypes.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathPlanner.h"

namespace {

constexpr int KELLAN = 0;
constexpr int NOTTLE = 12;
constexpr int32_t NAMED_TRADES = 11;
// Floor in sight of the first member, in front of the party, and a pixel
// above the level where the pick ray meets no floor.
constexpr int32_t OPEN_X = 500;
constexpr int32_t OPEN_Y = 340;
constexpr int32_t NO_FLOOR_X = 100;
constexpr int32_t NO_FLOOR_Y = 500;
// A pending arcane spell, and the combat turn reports of the game master.
constexpr int32_t PENDING_ARCANE = 4;
constexpr int32_t FIGHT_TURN_COUNTERS = 6;
constexpr int32_t FIGHT_TURN_BUDGET = 7;
// An effect type of the area kind that reaches 180 units around its point.
constexpr int16_t AREA_180 = 48;

class CGameCursorTest : public testsupport::PlayLevelFixture {
protected:
    void SetUp() override {
        PlayLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        NamedCharacterRecord* named = GetNamedCharacters();
        ASSERT_NE(named, nullptr);
        std::snprintf(named[KELLAN].name, sizeof named[KELLAN].name, "kellan");
        std::snprintf(named[NOTTLE].name, sizeof named[NOTTLE].name, "nottle");
        named[NOTTLE].state = NAMED_TRADES;
        nearPile = AddPile(Vector3(40.0f, 20.0f, 0.0f));
        farPile = AddPile(Vector3(280.0f, 120.0f, 0.0f));
        door = AddItem(INTERACTIVE_ITEM_OBSTRUCTION, Vector3(200.0f, 50.0f, 0.0f));
        creature = AddActor(THING_TYPE_CREATURE, "pilgrim", Vector3(240.0f, 170.0f, 0.0f));
        trader = AddActor(THING_TYPE_CREATURE, "nottle", Vector3(240.0f, 270.0f, 0.0f));
        monster = AddActor(THING_TYPE_MONSTER, "orc", Vector3(150.0f, 300.0f, 0.0f));
        talkingMonster = AddActor(THING_TYPE_MONSTER, "kellan", Vector3(40.0f, 300.0f, 0.0f));
        for (int frame = 0; frame < 3; ++frame) Frame();
        Things().SelectById(members[0]);
    }
    // The pointer over a thing (a pile near its foot), then a frame.
    int32_t CursorOver(int32_t id) {
        const cRenderedThing* thing = Things().FindById(static_cast<ThingId>(id));
        EXPECT_NE(thing, nullptr);
        if (thing == nullptr) return -1;
        Vector3 at;
        thing->GetPosition(at);
        at.z += thing->thingType == THING_TYPE_TREASURE ? 15.0f : testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f;
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(ScreenOf(at, x, y)) << id;
        return CursorAt(x, y);
    }
    int32_t CursorAt(int32_t x, int32_t y) {
        PointAt(x, y);
        Frame();
        return CursorSlot();
    }
    // The pointer moves off and back, so the frame counts as changed.
    int32_t CursorAgainAt(int32_t x, int32_t y) {
        PointAt(x + 1, y);
        Frame();
        return CursorAt(x, y);
    }
    // The combat turn of the selected member as the game master reports it.
    void Turn(int32_t used, int32_t budget) {
        queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_FIGHT_COMMAND, FIGHT_TURN_COUNTERS, used,
                          0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
        queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_FIGHT_COMMAND, FIGHT_TURN_BUDGET, budget,
                          0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
        game.HandleMessage();
    }

    int32_t nearPile = -1;
    int32_t farPile = -1;
    int32_t door = -1;
    int32_t creature = -1;
    int32_t trader = -1;
    int32_t monster = -1;
    int32_t talkingMonster = -1;
};

TEST_F(CGameCursorTest, TheCursorTellsWhatAClickWouldDoOutsideCombat) {
    struct Case {
        const char* what;
        int32_t over;  // -1: the open floor
        int32_t slot;
    };
    const Case cases[] = {
        {"the floor", -1, CURSOR_WALK},
        {"a party member", members[2], CURSOR_DEFAULT},
        {"a creature of no story", creature, CURSOR_DEFAULT},
        {"a merchant", trader, CURSOR_TRADE},
        {"a monster", monster, CURSOR_COMBAT},
        {"a monster who talks", talkingMonster, CURSOR_DIALOG},
        {"a pile in reach", nearPile, CURSOR_HAND},
        {"a pile afar, walked to and looted", farPile, CURSOR_HAND},
        {"a door", door, CURSOR_HAND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.over == -1 ? CursorAgainAt(OPEN_X, OPEN_Y) : CursorOver(c.over), c.slot);
    }
    // Run mode runs; the pointer off the level's floor can go nowhere.
    GetGameState()->runMode = 1;
    EXPECT_EQ(CursorAgainAt(OPEN_X, OPEN_Y), CURSOR_RUN);
    EXPECT_EQ(CursorAt(NO_FLOOR_X, NO_FLOOR_Y), CURSOR_NO_ACTION);
    GetGameState()->runMode = 0;
    // Without move-and-act a pile afar is only walked to: the walk cursor.
    GetGameState()->moveAndAct = 0;
    EXPECT_EQ(CursorOver(farPile), CURSOR_WALK);
    // An open door is no target: the walk leads through it.
    Find<cItem>(door)->state = cItem::STATE_ACTIVE;
    EXPECT_EQ(CursorOver(door), CURSOR_WALK);
    // In a network game a creature trades.
    GetGameState()->networkGame = 1;
    EXPECT_EQ(CursorOver(creature), CURSOR_TRADE);
}

TEST_F(CGameCursorTest, WithoutAPlayerCharacterToCommandNothingCanBeDone) {
    // The interface owns the mouse: always the default cursor.
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    EXPECT_EQ(CursorOver(monster), CURSOR_DEFAULT);
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    // Nobody selected, or a monster selected.
    Things().SelectById(-1);
    EXPECT_EQ(CursorOver(monster), CURSOR_NO_ACTION);
    EXPECT_EQ(CursorAgainAt(OPEN_X, OPEN_Y), CURSOR_NO_ACTION);
    Things().SelectById(monster);
    EXPECT_EQ(CursorOver(door), CURSOR_NO_ACTION);
}

TEST_F(CGameCursorTest, TheThingUnderThePointerIsHighlightedUntilThePointerLeavesIt) {
    cRenderedThing* orc = Things().FindById(static_cast<ThingId>(monster));
    cRenderedThing* first = Things().FindById(static_cast<ThingId>(members[0]));
    ASSERT_NE(orc, nullptr);
    ASSERT_NE(first, nullptr);
    orc->ringShown = 0;
    CursorOver(monster);
    EXPECT_EQ(orc->ringShown, 1);
    EXPECT_EQ(game.GetCursorFeedback().hoverId, monster);
    // Still there in the next frames.
    Frame();
    EXPECT_EQ(orc->ringShown, 1);
    CursorAgainAt(OPEN_X, OPEN_Y);
    EXPECT_EQ(orc->ringShown, 0);
    EXPECT_EQ(game.GetCursorFeedback().hoverId, -1);
    // The selected member keeps its ring when the pointer leaves it.
    first->ringShown = 1;
    CursorOver(members[0]);
    CursorAgainAt(OPEN_X, OPEN_Y);
    EXPECT_EQ(first->ringShown, 1);
}

TEST_F(CGameCursorTest, ACombatMoveShowsWhatItCostsOfTheTurn) {
    GetGameState()->networkGame = 1;  // the turn comes from the game object's copy
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    // The open floor lies one action's walk away.
    struct Case {
        int32_t used;
        int32_t budget;
        int32_t slot;
    };
    const Case cases[] = {
        {0, 2, CURSOR_ACTION},     // an action stays after the walk
        {0, 1, CURSOR_WALK},       // the walk takes the whole turn
        {1, 2, CURSOR_WALK},       // the walk takes what is left
        {1, 3, CURSOR_ACTION},
        {2, 2, CURSOR_NO_ACTION},  // nothing is left
        {0, 0, CURSOR_RUN},        // an untouched turn runs the whole way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used << " of " << c.budget);
        Turn(c.used, c.budget);
        EXPECT_EQ(CursorAgainAt(OPEN_X, OPEN_Y), c.slot);
    }
}

// A run of the whole turn reaches 24 times the movement rate, 18 times in
// heavy armour: body armour of the heavy size, worn. The member wears
// something that slows it so far that the open floor lies between the two
// limits.
TEST_F(CGameCursorTest, HeavyArmourShortensTheRunOfAWholeTurn) {
    Vector3 goal;
    ASSERT_TRUE(GroundAt(OPEN_X, OPEN_Y, goal));
    auto* first = Find<CPlayerCharacter>(members[0]);
    ASSERT_NE(first, nullptr);
    CPath path;
    path.ownerId = members[0];
    Vector3 start;
    first->GetVisualPosition(start);
    ASSERT_TRUE(FindPath(start, goal.x, goal.y, goal.z, *World().GetPathNodeList(0), path, false, -1));
    const float length = path.GetLength();
    // A rate between the two limits that the armour's slowing, or a
    // shield's of half the slowing, gives alike.
    const int32_t unarmoured = first->GetMovementRate();
    int32_t rate = static_cast<int32_t>(length / 24.0f) + 1;
    while (static_cast<float>(rate) * 18.0f < length && (unarmoured - rate) % 2 != 0) ++rate;
    ASSERT_LT(static_cast<float>(rate) * 18.0f, length);
    ASSERT_GT(static_cast<float>(rate) * 24.0f, length);
    const int32_t slowing = rate - unarmoured;
    ASSERT_LT(slowing, 0);
    struct Case {
        uint8_t size;
        bool worn;
        int32_t slot;
    };
    for (const Case c : {Case{4, true, CURSOR_RUN}, Case{HEAVY_ARMOR_SIZE, true, CURSOR_NO_ACTION},
                         Case{HEAVY_ARMOR_SIZE, false, CURSOR_RUN}}) {
        SCOPED_TRACE(testing::Message() << "size " << int{c.size} << (c.worn ? " body armour" : " shield"));
        sItemRecord mail = testsupport::MakeItemRecord(ITEM_KIND_ARMOR);
        mail.slotMask = ITEM_SLOT_BODY;
        mail.classMask = 0xFFFF;
        mail.size = c.size;
        mail.speedAdjustFast = static_cast<int8_t>(slowing);
        mail.speedAdjustSlow = static_cast<int8_t>(slowing);
        // A shield of the same size, which slows the member alike, is no
        // armour.
        sItemRecord shield = mail;
        shield.kind = ITEM_KIND_SHIELD;
        shield.slotMask = 0x20;
        shield.speedAdjustFast = static_cast<int8_t>(slowing / 2);
        shield.speedAdjustSlow = static_cast<int8_t>(slowing / 2);
        const testsupport::ItemTableScope items({}, {mail, shield});
        auto made = std::make_unique<CEquipment>();
        made->itemIndex = c.worn ? 0 : 1;
        CEquipment* armour = made.get();
        Add(std::move(made));
        ASSERT_TRUE(first->AddToInventoryPages(armour));
        ASSERT_TRUE(first->SwapEquipment(static_cast<int32_t>(armour->id), c.worn ? ITEM_SLOT_BODY : 0x20, true,
                                         false));
        ASSERT_EQ(first->GetMovementRate(), rate);
        ASSERT_EQ(first->IsWearingHeavyArmor(), c.worn && c.size == HEAVY_ARMOR_SIZE);
        GetGameState()->networkGame = 1;  // the turn comes from the game object's copy
        GetGameState()->combatState = COMBAT_STATE_COMBAT;
        Turn(0, 0);
        EXPECT_EQ(CursorAgainAt(OPEN_X, OPEN_Y), c.slot);
        GetGameState()->combatState = COMBAT_STATE_NONE;
        GetGameState()->networkGame = 0;
        ASSERT_TRUE(first->RemoveInventoryItem(static_cast<int32_t>(armour->id)));
    }
}

TEST_F(CGameCursorTest, APendingAreaSpellTintsWhatItWouldHitAndTheTintGoesWithIt) {
    sSpellRecord spell = testsupport::MakeSpellRecord(1, 0);
    spell.targetFlags = 8;  // aimed at a point of the ground
    spell.hostile = 1;
    sSpellEffect effect = testsupport::MakeSpellEffect();
    effect.gameEffectType = AREA_180;
    testsupport::SpellTableScope tables({spell}, {}, {effect});
    auto* first = Find<CPlayerCharacter>(members[0]);
    ASSERT_NE(first, nullptr);
    first->pendingAction = PENDING_ARCANE;
    first->pendingActionArg = 0;

    Vector3 aim;
    ASSERT_TRUE(GroundAt(OPEN_X, OPEN_Y, aim));
    EXPECT_EQ(CursorAgainAt(OPEN_X, OPEN_Y), CURSOR_TARGET);
    ColorValue pulse;
    ColorFromARGB(pulse, game.GetCursorFeedback().pulseColour);
    int inside = 0;
    for (cRenderedThing* thing = Things().GetFirst(); thing != nullptr; thing = thing->next) {
        if (!IsCreatureType(thing->thingType) && thing->thingType != THING_TYPE_INTERACTIVE_ITEM) continue;
        Vector3 at;
        thing->GetPosition(at);
        SCOPED_TRACE(thing->id);
        if (Distance3D(at, aim) <= 180.0f) {
            ++inside;
            EXPECT_EQ(thing->lightingMode, LIGHTING_FLAT);
            EXPECT_NEAR(thing->tint.r, pulse.r, 0.02f);
        } else {
            EXPECT_EQ(thing->lightingMode, LIGHTING_LIT);
            EXPECT_FLOAT_EQ(thing->tint.g, 1.0f);
        }
    }
    EXPECT_GE(inside, 4);  // the party stands within the area
    // The pending spell ends: every tint comes back.
    first->pendingAction = -1;
    CursorAgainAt(OPEN_X, OPEN_Y);
    for (cRenderedThing* thing = Things().GetFirst(); thing != nullptr; thing = thing->next) {
        if (IsCreatureType(thing->thingType)) {
            EXPECT_EQ(thing->lightingMode, LIGHTING_LIT) << thing->id;
        }
    }
    EXPECT_FALSE(game.GetCursorFeedback().previewActive);
}

TEST_F(CGameCursorTest, TheDemoFolderHoldsAPictureForEverySlotTheCursorShows) {
    const CCursorInterface* cursor = system.interfaceManager->GetCursor();
    ASSERT_NE(cursor, nullptr);
    for (int32_t slot = 0; slot < CCursorInterface::SLOT_COUNT; ++slot) {
        if (slot == 10) continue;  // the set has no picture there
        const cInterfaceArt* art = cursor->GetArt(slot);
        ASSERT_NE(art, nullptr) << slot;
        EXPECT_EQ(art->GetBitmapWidth(), CCursorInterface::CURSOR_SIZE) << slot;
        EXPECT_EQ(art->GetBitmapHeight(), CCursorInterface::CURSOR_SIZE) << slot;
    }
}

TEST_F(CGameCursorTest, TheTargetsPulseSwingsBetweenHalfAndFullRed) {
    // From its first red of 0x88 the pulse rises, then swings and never
    // leaves half to full red.
    uint32_t lastRed = (sCursorFeedback::PULSE_START >> 16) & 0xFF;
    bool rose = false;
    bool fell = false;
    for (int frame = 0; frame < 600; ++frame) {
        Frame();
        const uint32_t red = (game.GetCursorFeedback().pulseColour >> 16) & 0xFF;
        EXPECT_GE(red, 127u);
        EXPECT_LE(red, 255u);
        if (!fell) rose = rose || red > lastRed;
        if (rose && red < lastRed) fell = true;
        if (frame == 0) {
            EXPECT_GE(red, lastRed);
        }
        lastRed = red;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(fell);
}

}  // namespace
