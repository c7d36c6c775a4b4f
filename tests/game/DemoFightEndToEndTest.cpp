// The wolves' fight in the demo's den as a player plays it, through the game
// object's own frames on the demo folder: the party of four ready-made
// characters opens the gate, its leader walks into the den and the wolves
// notice the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>
#include <string>

#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "core/sGameState.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/cItem.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "tests/game/DemoMemberScreenPoint.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/DemoFolderCache.h"
#include "things/ThingTypes.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoModels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceMenu.h"
#include "ui/cInterfaceString.h"
#include "ui/CCursorInterface.h"
#include "engine/figure/CFigureBoneBoxes.h"
#include "engine/figure/CFigureInstance.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenPoint.h"
#include "tests/support/SnapshotImage.h"
#include "things/cAnimatingThing.h"
#include "tools/forge/ForgeFile.h"

namespace {

// Frames enough for a walk across the field and the gate's swing.
constexpr int WALK = 900;
// Frames enough for every turn of a round to come by.
constexpr int TURNS = 3000;
// Half a second and more: a child menu opens once its item has been
// highlighted that long, and a menu has slid out and unfolded.
constexpr int OPENS = 80;
constexpr int32_t ARCANE_CLASS = 3;
constexpr int32_t ACTION_ARCANE_SPELL = 4;
constexpr int32_t TEXT_OUT_OF_RANGE = 279;
constexpr int32_t TEXT_BLOCKED = 298;
constexpr int32_t TEXT_NO_SAVE_IN_FIGHT = 1597;
// Inside the den, where the wolves notice whoever comes.
const Vector3 IN_THE_DEN(620.0f, 400.0f, 0.0f);

class DemoFightEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    cItem* Gate() {
        for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
             thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
            auto* item = dynamic_cast<cItem*>(thing);
            if (item != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION) return item;
        }
        return nullptr;
    }
    std::vector<CBrelActor*> Wolves() {
        std::vector<CBrelActor*> wolves;
        for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirstOfType(THING_TYPE_MONSTER);
             thing != nullptr && thing->thingType == THING_TYPE_MONSTER; thing = thing->next) {
            auto* wolf = dynamic_cast<CMonster*>(thing);
            if (wolf != nullptr && wolf->GetRecord() != nullptr && wolf->GetRecord()->monsterId == forge::DEMO_WOLF_MONSTER) {
                wolves.push_back(wolf);
            }
        }
        return wolves;
    }
    bool InFight() {
        const CInitiativeInterface* strip = game.GetInitiativeStrip();
        return GetGameState()->combatState == COMBAT_STATE_COMBAT && strip != nullptr && strip->IsActive();
    }
    // The leader opens the gate and walks into the den; when the wolves do not
    // notice the party, a click on one of them starts the fight.
    void EnterTheDen() {
        cItem* gate = Gate();
        ASSERT_NE(gate, nullptr);
        const Vector3 middle = forge::DEMO_RUINS_DOOR_AT +
                               Vector3(forge::DEMO_DOOR_LENGTH / 2.0f, 0.0f, forge::DEMO_WALL_HEIGHT / 2.0f);
        ASSERT_TRUE(ClickWorld(middle));
        ASSERT_TRUE(FramesUntil(WALK, [&] { return gate->StandsOpen(); }));
        Frames(100);
        ASSERT_TRUE(ClickWorld(IN_THE_DEN));
        if (!FramesUntil(WALK, [&] { return InFight(); })) {
            const std::vector<CBrelActor*> wolves = Wolves();
            ASSERT_FALSE(wolves.empty()) << "the wolves came out";
            ASSERT_TRUE(ClickWorld(PositionOf(*wolves[0]) + Vector3(0.0f, 0.0f, 20.0f)));
        }
        ASSERT_TRUE(FramesUntil(WALK, [&] { return InFight(); })) << "the fight with the wolves begins";
    }
    // The sorcerer's turn, reached as a player reaches it: the members before
    // her end their turns with Space. Null when it does not come.
    CPlayerCharacter* SorcerersTurn() {
        CPlayerCharacter* sorcerer = nullptr;
        for (int slot = 0; slot < 4; ++slot) {
            if (Member(slot) != nullptr && Member(slot)->HasClass(ARCANE_CLASS)) sorcerer = Member(slot);
        }
        if (sorcerer == nullptr) return nullptr;
        const CParty& party = game.GetGameMaster()->GetParty();
        const auto current = [&] { return game.GetGameMaster()->GetCurrentCombatant(); };
        const bool came = FramesUntil(TURNS, [&] {
            if (current() == static_cast<int32_t>(sorcerer->id)) return true;
            if (party.IsMember(current())) Press(platform::SCAN_SPACE);
            return false;
        });
        if (!came) return nullptr;
        Frames(20);
        return sorcerer;
    }
    // A with the pointer over the play area opens her spell levels; the
    // pointer resting on her first level opens its list, which is returned
    // (null when a menu does not open).
    cInterfaceMenu* OpenFirstSpellLevel(CPlayerCharacter& sorcerer) {
        MoveTo(400, 300);
        Press(platform::SCAN_A);
        Frames(OPENS);
        cInterfaceMenu* levels = Menu(sorcerer.arcaneMenu.id);
        if (levels == nullptr || !levels->IsVisible()) return nullptr;
        MoveTo(MiddleX(*levels), RowY(*levels, 1));
        Frames(OPENS);
        cInterfaceMenu* spells = Menu(sorcerer.arcaneLevels[1].id);
        if (spells == nullptr || !spells->IsVisible() || spells->GetItemCount() < 2) return nullptr;
        return spells;
    }
    CGamePopupInterface* GameMenu() {
        CGameInterface* bar = game.GetGameBar();
        return bar != nullptr && bar->IsPopupMenuOpen() ? bar->GetPopupMenu() : nullptr;
    }
    // Whether the widget stands visible on the screen with the text.
    bool WidgetShows(int32_t id, const std::string& text) {
        const auto* line = dynamic_cast<const cInterfaceString*>(system.interfaceManager->GetObject(id));
        return line != nullptr && line->IsVisible() && line->GetText() != nullptr && text == line->GetText();
    }
    // The pointer rests on a standing wolf, the view scrolled to show it;
    // false when it cannot be shown. Where the pointer rests, when asked.
    bool HoverWolf(CBrelActor& wolf, int32_t* atX = nullptr, int32_t* atY = nullptr) {
        const Vector3 body = PositionOf(wolf) + Vector3(0.0f, 0.0f, 20.0f);
        int32_t x = 0;
        int32_t y = 0;
        if (wolf.GetHitPoints() < 1 || !ScrollToShow(body) || !OnScreen(body, x, y)) return false;
        MoveTo(x, y);
        Frames(3);
        if (atX != nullptr) *atX = x;
        if (atY != nullptr) *atY = y;
        return true;
    }
    cInterfaceMenu* Menu(int32_t id) {
        return dynamic_cast<cInterfaceMenu*>(system.interfaceManager->GetObject(id));
    }
    // The middle of an unfolded menu's item row, as the menu hit-tests it.
    static int32_t RowY(const cInterfaceMenu& menu, int32_t item) {
        const cInterfaceArt& text = *menu.GetTextArt();
        return text.GetY() + item * menu.GetLineHeight() + menu.GetLineHeight() / 2;
    }
    static int32_t MiddleX(const cInterfaceMenu& menu) { return menu.GetX() + menu.GetWidth() / 2; }
    static std::string Text(int32_t number) {
        char text[256] = {};
        GetString(number, text, static_cast<int>(sizeof text));
        return text;
    }
    // The picture a slot of the strip shows when it is not the one whose turn
    // it is.
    std::string SlotPicture(const CInitiativeInterface& strip, int slot) {
        const auto* art = dynamic_cast<const cInterfaceArt*>(
            system.interfaceManager->GetObject(strip.normalIds[static_cast<size_t>(slot)]));
        return art != nullptr && art->GetBitmapName() != nullptr ? art->GetBitmapName() : "";
    }
};

// Whether the straight line between two places on the ruins crosses the wall
// across the field rather than the gap its gate stands in: the wall runs along
// x at the gate hinge's y, from the field's edge to 5 units short of the hinge
// and on from 5 units past the gate's far end.
bool WallStandsBetween(const Vector3& from, const Vector3& to) {
    const float wallY = forge::DEMO_RUINS_DOOR_AT.y;
    if ((from.y - wallY) * (to.y - wallY) >= 0.0f) return false;
    const float x = from.x + (wallY - from.y) / (to.y - from.y) * (to.x - from.x);
    return x < forge::DEMO_RUINS_DOOR_AT.x - 5.0f || x > forge::DEMO_RUINS_DOOR_AT.x + forge::DEMO_DOOR_LENGTH + 5.0f;
}

// How high above its feet a figure's posed bones reach: the top of what the
// view draws of it.
float PosedHeight(cAnimatingThing& thing) {
    CFigureBoneBoxes* boxes = thing.figure ? thing.figure->GetBoneBoxes() : nullptr;
    if (boxes == nullptr) return -1.0f;
    boxes->ComputeBounds();
    Vector3 at;
    thing.GetPosition(at);
    return boxes->GetCurrentMax()[2] - at.z;
}

// The same with the demo folder's debug keys on, as its "data/cheats.txt"
// turns them on for a developer.
class DemoFightDebugKeysEndToEndTest : public DemoFightEndToEndTest {
protected:
    bool WriteFolder() override {
        return testsupport::CopyDemoFolder(".") &&
               forge::WriteTextFile("./data/cheats.txt", "cheatkeys 1\nrenderkeys 0\ndevscreens 1\n");
    }
    // A key pressed and let go between two frames, as a quick tap is.
    void Tap(int scanCode) {
        window.InjectEvent(platform::InputEvent::Key(scanCode, true));
        window.InjectEvent(platform::InputEvent::Key(scanCode, false));
        Frame();
    }
};

TEST_F(DemoFightEndToEndTest, TheStripShowsEveryMemberInItsColourAfterThePointerPassedOverThem) {
    StartNewParty();
    // The pointer crosses the party on its way, as a player's does.
    for (int slot = 0; slot < 4; ++slot) {
        CPlayerCharacter* member = Member(slot);
        ASSERT_NE(member, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(testsupport::DemoMemberScreenPoint(*game.GetWorld(), *member, x, y));
        MoveTo(x, y);
        Frames(5);
    }
    MoveTo(400, 80);
    Frames(5);
    EnterTheDen();

    const CInitiativeInterface& strip = *game.GetInitiativeStrip();
    const CParty& party = game.GetGameMaster()->GetParty();
    std::set<std::string> expected;
    for (int slot = 0; slot < party.GetMemberCount(); ++slot) {
        expected.insert(CInitiativeInterface::NormalPicture(party.slotColours[static_cast<size_t>(slot)]));
    }
    std::set<std::string> shown;
    int monsterSlots = 0;
    for (int slot = 0; slot < strip.slotCount; ++slot) {
        const std::string picture = SlotPicture(strip, slot);
        if (picture == CInitiativeInterface::NormalPicture(0)) {
            ++monsterSlots;
        } else {
            shown.insert(picture);
        }
    }
    EXPECT_EQ(shown, expected) << "each member in its party colour";
    EXPECT_GE(monsterSlots, 1);
    EXPECT_LE(monsterSlots, 2) << "two wolves: one slot, or two with members between them";
    EXPECT_EQ(strip.slotCount, 4 + monsterSlots);
}

// The sorcerer's spell by its key in the fight: when her turn comes, A with
// the pointer over the play area opens her arcane spells, her first level its
// list and a click on a spell chooses it; a click on a wolf casts it or says
// once why it cannot. The wolf clicked is one the ruins' wall stands between
// her and, found from where everyone stands then, whatever the dice of the
// turns before.
TEST_F(DemoFightEndToEndTest, TheSorcerersKeyOpensHerSpellsInTheFightAndHerCastAtAWolfIsAnswered) {
    StartNewParty();
    EnterTheDen();
    CPlayerCharacter* sorcerer = SorcerersTurn();
    ASSERT_NE(sorcerer, nullptr) << "her turn comes";
    const auto current = [&] { return game.GetGameMaster()->GetCurrentCombatant(); };
    cInterfaceMenu* spells = OpenFirstSpellLevel(*sorcerer);
    ASSERT_NE(spells, nullptr) << "A opens her spell levels, her first level its list";
    ClickAt(MiddleX(*spells), RowY(*spells, spells->GetItemCount() - 1));
    Frames(10);
    EXPECT_EQ(current(), static_cast<int32_t>(sorcerer->id)) << "choosing a spell keeps her turn";
    EXPECT_EQ(sorcerer->pendingAction, ACTION_ARCANE_SPELL) << "the spell waits for its target";

    CBrelActor* walledOff = nullptr;
    for (CBrelActor* wolf : Wolves()) {
        if (WallStandsBetween(PositionOf(*sorcerer), PositionOf(*wolf))) walledOff = wolf;
    }
    ASSERT_NE(walledOff, nullptr) << "a wolf stands behind the wall from her";
    const std::string outOfRange = Text(TEXT_OUT_OF_RANGE);
    const std::string blocked = Text(TEXT_BLOCKED);
    ASSERT_EQ(CountPanelLines(blocked), 0) << "nothing was said of a wall before the click";
    WatchPanelFor(outOfRange);
    WatchPanelFor(blocked);
    ASSERT_TRUE(ClickWorld(PositionOf(*walledOff) + Vector3(0.0f, 0.0f, 20.0f)));
    EXPECT_TRUE(FramesUntil(100, [&] { return panelMost[blocked] > 0; }))
        << "the click says why she cannot cast it at the wolf";
    EXPECT_EQ(current(), static_cast<int32_t>(sorcerer->id)) << "her turn goes on";
    EXPECT_EQ(sorcerer->pendingAction, ACTION_ARCANE_SPELL) << "the spell still waits for a target she can see";
    WatchedFrames(200);
    EXPECT_EQ(panelMost[blocked], 1) << "the panel says it once";
    EXPECT_EQ(panelMost[outOfRange], 0) << "the wall, not the distance, stops her";
}

// While a member's menu is open in her turn, her time does not run out: the
// player reads it as long as he likes. Closed, the turn's time runs on and
// the turn passes by itself once its limit is over.
TEST_F(DemoFightEndToEndTest, AMembersTurnLastsWhileHerMenuIsOpenAndRunsOutOnceItIsClosed) {
    StartNewParty();
    EnterTheDen();
    CPlayerCharacter* sorcerer = SorcerersTurn();
    ASSERT_NE(sorcerer, nullptr);
    const float limit = GetCombatTurnTimeLimit();
    ASSERT_GT(limit, 0.0f);
    cInterfaceMenu* spells = OpenFirstSpellLevel(*sorcerer);
    ASSERT_NE(spells, nullptr);
    const auto current = [&] { return game.GetGameMaster()->GetCurrentCombatant(); };
    const uint32_t opened = GetSystemTime();
    const auto elapsed = [&] { return static_cast<float>(GetSystemTime() - opened); };
    FramesUntil(100000, [&] { return current() != static_cast<int32_t>(sorcerer->id) || elapsed() > 2.0f * limit; });
    EXPECT_GT(elapsed(), 2.0f * limit) << "twice the turn's limit went by";
    EXPECT_EQ(current(), static_cast<int32_t>(sorcerer->id)) << "her turn lasts while her spells are open";
    ASSERT_TRUE(sorcerer->IsActionMenuOpen()) << "her spell list stays open";
    ASSERT_EQ(Menu(sorcerer->arcaneLevels[1].id), spells);
    EXPECT_TRUE(spells->IsVisible());

    RightClickAt(700, 120);
    Frames(10);
    ASSERT_FALSE(sorcerer->IsActionMenuOpen()) << "a right click closes her menu";
    const uint32_t closed = GetSystemTime();
    EXPECT_TRUE(FramesUntil(100000, [&] {
        return current() != static_cast<int32_t>(sorcerer->id) ||
               static_cast<float>(GetSystemTime() - closed) > limit + 20000.0f;
    }));
    EXPECT_NE(current(), static_cast<int32_t>(sorcerer->id)) << "the turn passes once its time ran out";
}

// The game menu opened in the fight tells why its save button is disabled,
// and a press on it opens no save screen; before the fight the same menu
// says nothing of a fight.
TEST_F(DemoFightEndToEndTest, TheGameMenuInTheFightSaysWhyItCannotSave) {
    StartNewParty();
    const std::string note = Text(TEXT_NO_SAVE_IN_FIGHT);
    ASSERT_FALSE(note.empty());
    MoveTo(400, 300);
    Press(platform::SCAN_ESCAPE);
    Frames(5);
    CGamePopupInterface* menu = GameMenu();
    ASSERT_NE(menu, nullptr) << "Escape opens the game menu";
    EXPECT_FALSE(IsButtonDisabled(menu->GetButtonId(CGamePopupInterface::SAVE))) << "out of a fight it saves";
    EXPECT_FALSE(WidgetShows(menu->GetSaveNoteId(), note)) << "nothing is said of a fight";
    Press(platform::SCAN_ESCAPE);
    Frames(5);
    ASSERT_EQ(GameMenu(), nullptr);

    EnterTheDen();
    MoveTo(400, 300);
    Press(platform::SCAN_ESCAPE);
    Frames(5);
    menu = GameMenu();
    ASSERT_NE(menu, nullptr) << "Escape opens the game menu in the fight";
    const int32_t save = menu->GetButtonId(CGamePopupInterface::SAVE);
    EXPECT_TRUE(IsButtonDisabled(save));
    EXPECT_TRUE(WidgetShows(menu->GetSaveNoteId(), note)) << "the menu says why it cannot save";
    ClickWidget(save);
    Frames(10);
    EXPECT_EQ(menu->GetSaveScreen(), nullptr) << "the press opens no save screen";
    EXPECT_TRUE(WidgetShows(menu->GetSaveNoteId(), note)) << "the line stays";
    Press(platform::SCAN_ESCAPE);
    Frames(5);
    EXPECT_EQ(GameMenu(), nullptr) << "Escape resumes the fight";
    EXPECT_TRUE(InFight());
}

// The party crowds into the gate's doorway on the members' turns, each
// walking into the den behind the leader; when the leader's turn comes, the
// attack cursor over a wolf out of her reach promises the walk up to it and a
// blow: the click walks her up for one action and she strikes, and nobody is
// told the wolf is out of range.
TEST_F(DemoFightEndToEndTest, TheAttackCursorOverAWolfOutOfReachFromTheCrowdedGateWalksUpAndStrikes) {
    StartNewParty();
    EnterTheDen();
    CPlayerCharacter* leader = Member(0);
    ASSERT_NE(leader, nullptr);
    const CParty& party = game.GetGameMaster()->GetParty();
    const auto current = [&] { return game.GetGameMaster()->GetCurrentCombatant(); };
    const auto leaders = [&] { return current() == static_cast<int32_t>(leader->id); };
    // Each member before her looks the wolves over with the pointer and walks
    // into the den behind her.
    for (int walks = 0; walks < 3 && !leaders(); ++walks) {
        ASSERT_TRUE(FramesUntil(TURNS, [&] { return party.IsMember(current()); }));
        if (leaders()) break;
        const int32_t walker = current();
        Frames(30);
        for (CBrelActor* wolf : Wolves()) HoverWolf(*wolf);
        ASSERT_TRUE(ClickWorld(Vector3(620.0f + 20.0f * static_cast<float>(walks), 340.0f, 0.0f)));
        FramesUntil(TURNS, [&] { return current() != walker; });
    }
    ASSERT_TRUE(FramesUntil(TURNS, [&] { return leaders(); })) << "the leader's turn comes";
    Frames(30);
    int inTheDen = 0;
    for (int slot = 1; slot < 4; ++slot) {
        if (PositionOf(*Member(slot)).y > forge::DEMO_RUINS_DOOR_AT.y) ++inTheDen;
    }
    ASSERT_GE(inTheDen, 2) << "the members came through the gate behind her";

    CBrelActor* wolf = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    for (CBrelActor* candidate : Wolves()) {
        const Vector3 at = PositionOf(*candidate);
        if (leader->IsInWeaponRange(at.x, at.y, at.z) || !HoverWolf(*candidate, &x, &y)) continue;
        if (system.interfaceManager->GetCursor()->GetCursorType() == CURSOR_COMBAT) {
            wolf = candidate;
            break;
        }
    }
    ASSERT_NE(wolf, nullptr) << "the attack cursor shows over a wolf out of her reach";

    const std::string outOfRange = Text(TEXT_OUT_OF_RANGE);
    WatchPanelFor(outOfRange);
    ClickAt(x, y);
    int32_t mostAttacks = 0;
    int32_t actionsBeforeTheBlow = -1;
    FramesUntil(TURNS, [&] {
        const sCombatTurnMirror& mirror = game.GetTurnMirror();
        if (!leaders()) return true;
        if (mirror.attacksThisTurn == 0) actionsBeforeTheBlow = mirror.actionsUsed;
        mostAttacks = std::max(mostAttacks, mirror.attacksThisTurn);
        return false;
    });
    EXPECT_EQ(actionsBeforeTheBlow, 1) << "the walk up cost one action";
    EXPECT_EQ(mostAttacks, 1) << "she struck the wolf";
    const Vector3 at = PositionOf(*wolf);
    EXPECT_TRUE(leader->IsInWeaponRange(at.x, at.y, at.z)) << "she stands at the wolf";
    EXPECT_EQ(panelMost[outOfRange], 0) << "nobody is told the wolf is out of range";
}

}  // namespace

namespace {

// A fall lasts 800 ms; a wolf's corpse fades from 5 s after its death.
constexpr int FALLEN = 150;
constexpr int FELLED = 100;

TEST_F(DemoFightDebugKeysEndToEndTest, ATapOfTheKeyThatFellsTheFightsCreaturesFellsEachWolfOnceAndItFallsOver) {
    StartNewParty();
    EnterTheDen();
    std::vector<int32_t> wolves;
    for (CBrelActor* wolf : Wolves()) {
        ASSERT_FALSE(wolf->IsDown());
        EXPECT_GT(PosedHeight(*wolf), 25.0f) << "a wolf stands";
        wolves.push_back(static_cast<int32_t>(wolf->id));
    }
    ASSERT_EQ(wolves.size(), 2u);
    const auto wolf = [&](size_t n) { return dynamic_cast<CBrelActor*>(Thing(wolves[n])); };
    testsupport::LogCapture log;

    Tap(platform::SCAN_BACK);
    EXPECT_TRUE(FramesUntil(FELLED, [&] {
        for (size_t n = 0; n < wolves.size(); ++n) {
            if (wolf(n) == nullptr || !wolf(n)->IsDown()) return false;
        }
        return true;
    })) << "one tap fells them";
    // Each comes to lie on its side before its corpse fades away.
    std::vector<bool> lay(wolves.size(), false);
    FramesUntil(FALLEN, [&] {
        for (size_t n = 0; n < wolves.size(); ++n) {
            if (wolf(n) != nullptr && PosedHeight(*wolf(n)) < 18.0f) lay[n] = true;
        }
        return std::all_of(lay.begin(), lay.end(), [](bool lies) { return lies; });
    });
    EXPECT_EQ(lay, std::vector<bool>(wolves.size(), true)) << "a felled wolf falls over";
    int blows = 0;
    for (const std::string& line : log.Lines()) {
        if (line.find("grey wolf taking damage") != std::string::npos) ++blows;
    }
    EXPECT_EQ(blows, 2) << "each wolf is struck once";
    EXPECT_TRUE(FramesUntil(WALK, [&] {
        return GetGameState()->combatState == COMBAT_STATE_NONE && !game.GetInitiativeStrip()->IsActive();
    })) << "the fight is won and its strip is gone";
}

TEST_F(DemoFightDebugKeysEndToEndTest, AMemberWhoseHitPointsRunOutFallsAndLies) {
    StartNewParty();
    EnterTheDen();
    auto* member = dynamic_cast<CPlayerCharacter*>(Thing(game.GetWorld()->GetActorList().GetSelectedId()));
    ASSERT_NE(member, nullptr) << "the member whose turn it is";
    EXPECT_GT(PosedHeight(*member), 60.0f) << "she stands";

    // Shift+0 deals the selected character 20 points of damage.
    window.InjectEvent(platform::InputEvent::Key(platform::SCAN_LSHIFT, true));
    Frame();
    Tap(platform::SCAN_0);
    window.InjectEvent(platform::InputEvent::Key(platform::SCAN_LSHIFT, false));
    ASSERT_TRUE(FramesUntil(FELLED, [&] { return member->IsDown(); }));
    Frames(FALLEN);
    EXPECT_LT(PosedHeight(*member), 30.0f) << "a fallen member lies where she fell";
}

}  // namespace

// A pixel's brightness: its three 5-bit channels added.
int Brightness(uint16_t pixel) { return (pixel & 0x1F) + ((pixel >> 5) & 0x1F) + ((pixel >> 10) & 0x1F); }

// A wolf that waits facing the viewer (its heading 0, toward -y), as the
// den's wolves do when the party comes in through the gate, is seen end on:
// its drawn outline stands taller than it is wide, its head low in front.
// What shows that it lies long is its back, reaching away from the view
// behind the head: it must be drawn at least as light as the head, not as
// a dark slab standing behind it, or the wolf reads as an upright box.
TEST_F(DemoFightEndToEndTest, AWolfWaitingEndOnShowsItsBackAsLightAsItsHead) {
    StartNewParty();
    EnterTheDen();
    const float half = forge::DEMO_WOLF_LENGTH / 2.0f;
    const float head = forge::DEMO_WOLF_HEAD_LENGTH;
    int32_t backX = 0;
    int32_t backY = 0;
    int32_t headX = 0;
    int32_t headY = 0;
    const CParty& party = game.GetGameMaster()->GetParty();
    const auto endOnInView = [&] {
        for (CBrelActor* wolf : Wolves()) {
            const float toward = std::cos(wolf->GetFacingDegrees() * 3.14159265f / 180.0f);
            if (toward < 0.9998f || wolf->IsInState(STATE_WALK) || wolf->IsInState(STATE_RUN)) continue;
            Vector3 at;
            wolf->GetPosition(at);
            if (testsupport::ScreenPointOf(*game.GetWorld(), at + Vector3(0.0f, 0.0f, forge::DEMO_WOLF_HEIGHT), backX,
                                           backY) &&
                testsupport::ScreenPointOf(*game.GetWorld(), at + Vector3(0.0f, -half - head, forge::DEMO_WOLF_HEIGHT),
                                           headX, headY)) {
                return true;
            }
        }
        const int32_t current = game.GetGameMaster()->GetCurrentCombatant();
        if (party.IsMember(current)) Press(platform::SCAN_SPACE);
        return false;
    };
    ASSERT_TRUE(FramesUntil(TURNS, endOnInView)) << "a wolf waits in view facing the viewer";
    ASSERT_LT(backY, headY) << "the back shows above the head";
    const testsupport::SnapshotImage image = testsupport::TakeGameSnapshot(game);
    const uint16_t back = image.Pixel(static_cast<uint32_t>(backX), static_cast<uint32_t>(backY));
    const uint16_t face = image.Pixel(static_cast<uint32_t>(headX), static_cast<uint32_t>(headY));
    EXPECT_GE(Brightness(back), Brightness(face)) << std::hex << "back " << back << ", head " << face;
}
