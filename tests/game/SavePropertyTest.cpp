// Saves checked against what the game held, on seeded random play: the demo
// folder's new party plays the ruins through the game object's own frames,
// with the pointer and the keys (walks, clicks on the merchant, the hermit,
// the gate, the hoard and the wolves, their fight, the merchant's goods
// bought and items sold, flags planted on the automap with a note); at
// random moments the game is saved from the game menu, that save is loaded
// from the game menu's load screen and, the moment the load is done, saved
// again. Both saves must hold the same bytes, the game after the load must
// hold what it held at the save (the registry with where each thing stands,
// its hit points, items and effects, the doors, the piles, the party, the
// flags, variables, fired markers and the automap), and a few frames on the
// scenery the view showed must stand again. Play goes on from the
// loaded game. A few seeds run in the test command; ZARN_SAVE_PROPERTY_SEEDS
// names how many run (from seed 1) in a longer run of the test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/SaveGameRecords.h"
#include "core/cMessageManager.h"
#include "core/cMessageObserver.h"
#include "core/sGameState.h"
#include "platform/config/Environment.h"
#include "platform/input/ScanCodes.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "rules/cItem.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "tests/game/PlayedGameView.h"
#include "tests/support/ByteFile.h"
#include "things/ThingTypes.h"
#include "things/cAnimatingThing.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoModels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceScrollingBox.h"

namespace {

constexpr const char* SAVE_NAME = "Property";
constexpr char ENTER = '\r';
// Moves of play between two tries at a save, and tries a seed makes.
constexpr int MOVES_BEFORE_A_SAVE = 8;
constexpr int SAVE_TRIES = 4;
// Moves a fight or a talk may take before the save is tried all the same.
constexpr int MOST_MOVES_TO_END_A_FIGHT = 40;
// Frames a move plays at most before the next one.
constexpr int MOST_FRAMES_A_MOVE = 120;
// Where the ruins' field lies, and the places a player goes to.
constexpr float FIELD_LEFT = 20.0f;
constexpr float FIELD_RIGHT = 960.0f;
constexpr float FIELD_NEAR = 0.0f;
constexpr float FIELD_FAR = 540.0f;
// The stairs down lead off the ruins: walks keep clear of them.
constexpr float STAIRS_CLEARANCE = 90.0f;
const Vector3 IN_THE_DEN(620.0f, 400.0f, 0.0f);
const Vector3 BESIDE_THE_HERMIT(70.0f, -50.0f, 0.0f);
// The figure's middle above its feet, where a click takes it.
constexpr float FIGURE_MIDDLE = 40.0f;
// The automap's flag source, a place inside its window, and its Close button.
constexpr int32_t FLAG_SOURCE_X = 749;
constexpr int32_t FLAG_SOURCE_Y = 400;
constexpr int32_t MAP_CLOSE_X = 664 + 60;
constexpr int32_t MAP_CLOSE_Y = 471 + 40;
// The trade window's member views.
constexpr int32_t MEMBER_VIEW_Y = 360 + 50;
// The talk window's reply rows, the party panel's rest button and the
// character sheet's close button.
constexpr int32_t REPLY_X = 35;
constexpr int32_t REPLY_TOP = 460;
constexpr int32_t REPLY_ROWS = 3;
constexpr int32_t REPLY_ROW_HEIGHT = 15;
constexpr int32_t REST_X = 734;
constexpr int32_t REST_Y = 571;
constexpr int32_t SHEET_CLOSE_X = 411;
constexpr int32_t SHEET_CLOSE_Y = 543;
// What a player goes for on the ruins, in an order each seed draws.
enum class Goal { MERCHANT, HERMIT, GATE, DEN, HOARD, REST, MAP };
constexpr int MOVES_A_GOAL = 3;

// Notes whether the game was asked to load a save since the last look.
class LoadRequestWatch final : public cMessageObserver {
public:
    void OnMessagePosted(const sGameMessage& message, bool) override {
        if (message.code == GAMEMESSAGE_LOAD_GAME && message.recipientType == ADDRESS_GAME) asked = true;
    }
    bool asked = false;
};

uint32_t SeedCount() {
    const std::string named = platform::EnvironmentValue("ZARN_SAVE_PROPERTY_SEEDS");
    if (named.empty()) return 3;
    const unsigned long count = std::strtoul(named.c_str(), nullptr, 10);
    return count > 0 && count < 100000 ? static_cast<uint32_t>(count) : 3;
}

std::vector<uint32_t> Seeds() {
    std::vector<uint32_t> seeds;
    for (uint32_t seed = 1; seed <= SeedCount(); ++seed) seeds.push_back(seed);
    return seeds;
}

// The name of the section of a loaded save that holds the byte.
std::string SectionOf(const std::vector<sSaveSectionMark>& sections, long offset) {
    std::string name = "before every section";
    for (const sSaveSectionMark& mark : sections) {
        if (mark.offset <= offset) name = mark.name;
    }
    return name;
}

class SavePropertyTest : public testsupport::DemoRoadFixture, public testing::WithParamInterface<uint32_t> {
protected:
    bool LoadsDialogues() const override { return true; }
    void SetUp() override {
        DemoRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        random.seed(GetParam());
        plan = {Goal::MERCHANT, Goal::HERMIT, Goal::GATE, Goal::DEN, Goal::HOARD, Goal::REST, Goal::MAP};
        std::shuffle(plan.begin(), plan.end(), random);
        queue.SetObserver(&loadWatch);
        // The loading screen's fades run their frames against the clock: a
        // clock that moves on faster keeps the loads short.
        clock.observer = [this](int) { clock.Sleep(HURRY_MS); };
    }
    void TearDown() override {
        clock.observer = nullptr;
        queue.SetObserver(nullptr);
        DemoRoadFixture::TearDown();
    }

    int Roll(int sides) { return static_cast<int>(random() % static_cast<uint32_t>(sides)); }
    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(random() % 10001u) / 10000.0f;
    }

    bool InPlay() { return game.GetWorld() != nullptr && GetGameState()->gameMode == GAME_MODE_PLAY; }
    CTradeInterface* Trade() {
        CTradeInterface* trade = game.GetTradeWindow();
        return trade != nullptr && trade->IsOpen() ? trade : nullptr;
    }
    CMappingModeInterface* Automap() {
        CMappingModeInterface* automap = GetGameState()->automap;
        return automap != nullptr && automap->IsActive() ? automap : nullptr;
    }
    void Type(const std::string& text) {
        for (const char c : text) window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(c)));
        Frame();
    }
    bool Disabled(int32_t widget) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(system.interfaceManager->GetObject(widget));
        return button == nullptr || button->IsDisabled();
    }
    // The things a player clicks on: creatures, monsters, doors and piles,
    // the stairs left out.
    std::vector<cRenderedThing*> Targets(bool enemiesOnly) {
        std::vector<cRenderedThing*> targets;
        for (cRenderedThing* t = game.GetWorld()->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            const bool alive = t->GetHitPoints() > 0;
            if (enemiesOnly) {
                if (t->thingType == THING_TYPE_MONSTER && alive) targets.push_back(t);
                continue;
            }
            const bool creature = t->thingType == THING_TYPE_CREATURE || t->thingType == THING_TYPE_MONSTER;
            const auto* item = dynamic_cast<const cItem*>(t);
            const bool door = item != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION;
            if ((creature && alive) || door || t->thingType == THING_TYPE_TREASURE) targets.push_back(t);
        }
        return targets;
    }
    cRenderedThing* AnyOf(const std::vector<cRenderedThing*>& things) {
        return things.empty() ? nullptr : things[static_cast<size_t>(Roll(static_cast<int>(things.size())))];
    }
    // A click on the point when the view shows it; else a short scroll
    // toward it, as a player looks for what is off the screen.
    void ClickOrLookFor(const Vector3& point) {
        int32_t x = 0;
        int32_t y = 0;
        if (OnScreen(point, x, y)) return ClickAt(x, y);
        const Vector3 centre = CentreGround();
        const bool across = std::abs(point.x - centre.x) > std::abs(point.y - centre.y);
        if (across) return Hold(point.x > centre.x ? platform::SCAN_RIGHT : platform::SCAN_LEFT, 4 + Roll(8));
        Hold(point.y > centre.y ? platform::SCAN_UP : platform::SCAN_DOWN, 4 + Roll(8));
    }
    void ClickOrLookFor(const cRenderedThing* thing) {
        if (thing != nullptr) ClickOrLookFor(PositionOf(*thing) + Vector3(0.0f, 0.0f, FIGURE_MIDDLE));
    }
    cRenderedThing* CreatureTagged(const char* tag) {
        for (cRenderedThing* t = game.GetWorld()->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            const auto* actor = dynamic_cast<const CBrelActor*>(t);
            if (actor != nullptr && t->thingType == THING_TYPE_CREATURE &&
                std::strncmp(actor->uniqueTag, tag, std::strlen(tag)) == 0) {
                return t;
            }
        }
        return nullptr;
    }
    cRenderedThing* FirstOfType(int32_t type) {
        cRenderedThing* t = game.GetWorld()->GetActorList().GetFirstOfType(type);
        return t != nullptr && t->thingType == type ? t : nullptr;
    }
    Vector3 GroundPoint() {
        for (;;) {
            const Vector3 point(Between(FIELD_LEFT, FIELD_RIGHT), Between(FIELD_NEAR, FIELD_FAR), 0.0f);
            const Vector3 off = point - forge::DEMO_RUINS_STAIRS_AT;
            if (off.x * off.x + off.y * off.y > STAIRS_CLEARANCE * STAIRS_CLEARANCE) return point;
        }
    }

    // One move of a player: in whatever window or state the game is, or,
    // at the play screen, toward the seed's next goal or anywhere.
    void PlayMove() {
        const sGameState& state = *GetGameState();
        if (Trade() != nullptr) return TradeMove();
        if (Automap() != nullptr) return ClickAt(MAP_CLOSE_X, MAP_CLOSE_Y);
        CGameInterface* bar = game.GetGameBar();
        if (bar != nullptr && bar->IsPopupMenuOpen()) {
            return ClickWidget(bar->GetPopupMenu()->GetButtonId(CGamePopupInterface::RESUME));
        }
        if (state.gameMode != GAME_MODE_PLAY) return Press(Roll(2) == 0 ? platform::SCAN_ESCAPE : platform::SCAN_SPACE);
        if (state.combatState == COMBAT_STATE_CONVERSATION) {
            if (Roll(2) == 0) return Press(platform::SCAN_SPACE);
            ClickAt(REPLY_X, REPLY_TOP + Roll(REPLY_ROWS) * REPLY_ROW_HEIGHT);
            return Frames(20);
        }
        if (state.combatState == COMBAT_STATE_COMBAT) return FightMove();
        if (Roll(2) == 0) {
            GoalMove();
        } else {
            RandomMove();
        }
        PlayOn();
    }
    void GoalMove() {
        const Goal goal = plan[static_cast<size_t>(goalIndex)];
        if (++movesOnGoal >= MOVES_A_GOAL) {
            movesOnGoal = 0;
            goalIndex = (goalIndex + 1) % static_cast<int>(plan.size());
        }
        switch (goal) {
            case Goal::MERCHANT:
                return ClickOrLookFor(CreatureTagged(forge::DEMO_MERCHANT));
            case Goal::HERMIT:
                // He talks to whoever comes near; a click on him is an attack.
                return ClickOrLookFor(forge::DEMO_HERMIT_AT + BESIDE_THE_HERMIT);
            case Goal::GATE:
                return ClickOrLookFor(forge::DEMO_RUINS_DOOR_AT +
                                      Vector3(forge::DEMO_DOOR_LENGTH / 2.0f, 0.0f, forge::DEMO_WALL_HEIGHT / 2.0f));
            case Goal::DEN:
                return ClickOrLookFor(Targets(true).empty() ? IN_THE_DEN
                                                            : PositionOf(*AnyOf(Targets(true))) +
                                                                  Vector3(0.0f, 0.0f, FIGURE_MIDDLE));
            case Goal::HOARD:
                return ClickOrLookFor(FirstOfType(THING_TYPE_TREASURE) != nullptr
                                          ? PositionOf(*FirstOfType(THING_TYPE_TREASURE))
                                          : forge::DEMO_DEN_HOARD_AT);
            case Goal::REST:
                MoveTo(REST_X, REST_Y);
                Frames(5);
                return ClickAt(REST_X, REST_Y);
            case Goal::MAP:
                return PlantAFlag();
        }
    }
    void RandomMove() {
        switch (Roll(8)) {
            case 0:
            case 1:
                return ClickOrLookFor(GroundPoint());
            case 2:
            case 3:
                return ClickOrLookFor(AnyOf(Targets(false)));
            case 4:
                return Press(Roll(2) == 0 ? platform::SCAN_SPACE : platform::SCAN_TAB);
            case 5: {
                constexpr int ARROWS[] = {platform::SCAN_LEFT, platform::SCAN_RIGHT, platform::SCAN_UP, platform::SCAN_DOWN};
                return Hold(ARROWS[Roll(4)], 2 + Roll(8));
            }
            case 6:
                return RightClickAt(static_cast<int32_t>(Between(PLAY_LEFT, PLAY_RIGHT)),
                                    static_cast<int32_t>(Between(PLAY_TOP, PLAY_BOTTOM)));
            default:
                // The character sheet, opened and closed again.
                Press(platform::SCAN_C);
                Frames(10);
                return ClickAt(SHEET_CLOSE_X, SHEET_CLOSE_Y);
        }
    }
    // In a fight: a blow at a living enemy, the turn ended, or a step.
    void FightMove() {
        switch (Roll(4)) {
            case 0:
            case 1:
                ClickOrLookFor(AnyOf(Targets(true)));
                break;
            case 2:
                Press(platform::SCAN_SPACE);
                break;
            default:
                ClickOrLookFor(GroundPoint());
                break;
        }
        Frames(20 + Roll(60));
    }
    // Frames until the party stands, at most the move's share.
    void PlayOn() {
        const int most = 20 + Roll(MOST_FRAMES_A_MOVE);
        for (int frame = 0; frame < most; ++frame) {
            Frame();
            if (frame > 10 && !PartyMoving()) break;
        }
    }
    bool PartyMoving() {
        const CParty& party = game.GetGameMaster()->GetParty();
        for (int k = 0; k < party.GetMemberCount(); ++k) {
            const auto* member = dynamic_cast<const cAnimatingThing*>(Thing(party.GetMember(k)));
            if (member != nullptr && (member->IsInState(STATE_WALK) || member->IsInState(STATE_RUN))) return true;
        }
        return false;
    }
    // Buys a good by dragging it onto a member, sells a member's item onto
    // the merchant's grid, or closes the window.
    void TradeMove() {
        CTradeInterface& trade = *Trade();
        const int32_t view = trade.memberCount > 0 ? Roll(trade.memberCount) : 0;
        const int32_t memberX = 480 - 40 * trade.memberCount + 80 * view + 30;
        switch (Roll(3)) {
            case 0: {
                std::vector<int32_t> icons;
                for (int32_t i = 0; i < trade.slotCount; ++i) {
                    if (trade.slots[static_cast<size_t>(i)].icon != -1) icons.push_back(trade.slots[static_cast<size_t>(i)].icon);
                }
                const cInterfaceObject* icon =
                    icons.empty() ? nullptr : system.interfaceManager->GetObject(icons[Roll(static_cast<int>(icons.size()))]);
                if (icon != nullptr) Drag(icon->GetX() + 5, icon->GetY() + 5, memberX, MEMBER_VIEW_Y);
                break;
            }
            case 1:
                Drag(memberX, MEMBER_VIEW_Y, CTradeInterface::GRID_X + 40, CTradeInterface::GRID_Y + 40);
                break;
            default:
                ClickWidget(trade.closeId);
                break;
        }
        Frames(10);
    }
    void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        window.InjectEvent(platform::InputEvent::Position(fromX, fromY));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Position(toX, toY));
        Frames(2);
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Frames(3);
    }
    // The game bar's map button, a flag dragged from its source onto the
    // map with a note, and the map closed.
    void PlantAFlag() {
        const CGameInterface* bar = game.GetGameBar();
        if (bar == nullptr) return;
        ClickWidget(bar->mapButtonId);
        if (Automap() == nullptr) return;
        Drag(FLAG_SOURCE_X, FLAG_SOURCE_Y, 180 + Roll(420), 120 + Roll(300));
        if (Automap()->NotedFlag() != nullptr) {
            Type("flag " + std::to_string(++flagsPlanted));
            Type(std::string(1, ENTER));
        }
        Frames(2);
        ClickAt(MAP_CLOSE_X, MAP_CLOSE_Y);
    }

    // The game menu's save under the property's name, when the menu offers
    // it; then its load and the save again. False when no save was made.
    bool SaveLoadAndSaveAgain() {
        CGameInterface* bar = game.GetGameBar();
        if (!InPlay() || Trade() != nullptr || Automap() != nullptr || bar == nullptr) return false;
        ClickWidget(bar->mainButtonId);
        CGamePopupInterface* popup = bar->GetPopupMenu();
        if (popup == nullptr) return false;
        if (Disabled(popup->GetButtonId(CGamePopupInterface::SAVE))) {
            // No save in a fight or a talk: the menu's resume plays on.
            ClickWidget(popup->GetButtonId(CGamePopupInterface::RESUME));
            Frames(2);
            EXPECT_EQ(bar->GetPopupMenu(), nullptr) << "the game menu's resume";
            return false;
        }
        ClickWidget(popup->GetButtonId(CGamePopupInterface::SAVE));
        EXPECT_NE(popup->GetSaveScreen(), nullptr);
        if (popup->GetSaveScreen() == nullptr) return false;
        Type(SAVE_NAME);
        // The frame of the Enter writes the save; what the game held then is
        // what the save must keep.
        const std::string earlier = game.GetLastSaveName();
        CSaveGameInterface& saveScreen = *popup->GetSaveScreen();
        window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(ENTER)));
        Frame();
        // The save of the name the last round made is written over, as the
        // screen's question asks first.
        if (saveScreen.GetOverwriteBox() != nullptr && saveScreen.GetOverwriteBox()->IsActive()) {
            ClickFrameByFrame(saveScreen.GetOverwriteBox()->acceptId, [&] { return game.GetLastSaveName() != earlier; });
        }
        for (int frame = 0; frame < 10 && game.GetLastSaveName() == earlier; ++frame) Frame();
        EXPECT_NE(game.GetLastSaveName(), earlier) << "the save screen saved";
        if (game.GetLastSaveName() == earlier) return false;
        const std::vector<std::string> atTheSave = testsupport::PlayedGameLines(game);
        const std::vector<std::string> sceneryShown = ShownScenery();
        const std::string savePath = SavePath("./savegames", game.GetLastSaveName());
        const std::vector<uint8_t> saved = testsupport::ReadFileBytes(savePath);
        const std::vector<uint8_t> savedStates = testsupport::ReadFileBytes(StatePathOf(savePath));
        EXPECT_FALSE(saved.empty());
        Frames(3);

        // The menu's load, the save's row and accept.
        EXPECT_EQ(bar->GetPopupMenu(), popup);
        EXPECT_EQ(popup->GetSaveScreen(), nullptr) << "the save screen closed";
        ClickWidget(popup->GetButtonId(CGamePopupInterface::LOAD));
        cLoadGameInterface* loadScreen = popup->GetLoadScreen();
        EXPECT_NE(loadScreen, nullptr);
        if (loadScreen == nullptr) return false;
        const std::vector<sSaveListEntry>& entries = loadScreen->GetEntries();
        const auto row = std::find_if(entries.begin(), entries.end(),
                                      [](const sSaveListEntry& entry) { return entry.saveName == SAVE_NAME; });
        EXPECT_TRUE(row != entries.end());
        if (row == entries.end()) return false;
        ClickRow(loadScreen->listId, static_cast<int32_t>(row - entries.begin()));
        loadWatch.asked = false;
        ClickFrameByFrame(loadScreen->acceptId, [&] { return loadWatch.asked; });
        for (const sGameMessage& waiting : queue.GetQueued()) {
            EXPECT_FALSE(waiting.code == GAMEMESSAGE_LOAD_GAME && waiting.recipientType == ADDRESS_GAME)
                << "the frame that asked for the load made it";
        }
        EXPECT_TRUE(loadWatch.asked) << "the load screen asked for the load";
        EXPECT_TRUE(InPlay());
        if (!loadWatch.asked || !InPlay()) return false;

        // The moment the load is done: the game as it was saved, and saved
        // again the same.
        const std::vector<std::string> atTheLoad = testsupport::PlayedGameLines(game);
        EXPECT_EQ(testsupport::FirstDifference(atTheSave, atTheLoad), "") << "what the load brought back";
        const std::vector<sSaveSectionMark> sections = game.GetLoadSections();
        EXPECT_TRUE(game.SaveGame(SAVE_NAME));
        const std::string againPath = SavePath("./savegames", game.GetLastSaveName());
        const std::vector<uint8_t> again = testsupport::ReadFileBytes(againPath);
        const auto differ = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
        EXPECT_TRUE(differ.first == saved.end() && differ.second == again.end())
            << "the save again differs from byte " << differ.first - saved.begin() << " on, in "
            << SectionOf(sections, differ.first - saved.begin()) << " (" << saved.size() << " and " << again.size()
            << " bytes)";
        EXPECT_TRUE(testsupport::ReadFileBytes(StatePathOf(againPath)) == savedStates) << "the object states";

        // The level makes its scenery again as the party stands there: all
        // that the view showed at the save stands again.
        Frames(30);
        const std::vector<std::string> sceneryAfter = testsupport::SceneryLines(*game.GetWorld());
        EXPECT_TRUE(std::includes(sceneryAfter.begin(), sceneryAfter.end(), sceneryShown.begin(), sceneryShown.end()))
            << testsupport::FirstDifference(sceneryShown, sceneryAfter);
        return true;
    }
    void NoteWhatThePlayReached() {
        reachedFight |= GetGameState()->combatState == COMBAT_STATE_COMBAT;
        reachedTalk |= GetGameState()->combatState == COMBAT_STATE_CONVERSATION;
        reachedTrade |= Trade() != nullptr;
    }
    // The scenery whose foot the view shows, sorted.
    std::vector<std::string> ShownScenery() {
        std::vector<std::string> lines;
        for (cRenderedThing* t = game.GetWorld()->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            int32_t x = 0;
            int32_t y = 0;
            if (t->thingType == THING_TYPE_SCENERY && OnScreen(PositionOf(*t), x, y)) {
                lines.push_back(testsupport::SceneryLine(*t));
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // A click whose release does what the condition sees: frame by frame
    // after the release, until the frame that did it is over.
    template <class Done>
    void ClickFrameByFrame(int32_t widgetId, Done done) {
        const cInterfaceObject* widget = system.interfaceManager->GetObject(widgetId);
        ASSERT_NE(widget, nullptr);
        window.InjectEvent(platform::InputEvent::Position(widget->GetX() + widget->GetWidth() / 2,
                                                          widget->GetY() + widget->GetHeight() / 2));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, false));
        for (int frame = 0; frame < 10 && !done(); ++frame) Frame();
    }

    static constexpr uint32_t HURRY_MS = 190;
    std::mt19937 random;
    LoadRequestWatch loadWatch;
    std::vector<Goal> plan;
    int goalIndex = 0;
    int movesOnGoal = 0;
    int flagsPlanted = 0;
    bool reachedFight = false;
    bool reachedTalk = false;
    bool reachedTrade = false;
};

TEST_P(SavePropertyTest, ASaveLoadedAndSavedAgainHoldsTheSameBytesAndTheGameAsItWas) {
    StartNewParty();
    ASSERT_TRUE(InPlay());
    int saves = 0;
    for (int attempt = 0; attempt < SAVE_TRIES && !HasFatalFailure(); ++attempt) {
        const int moves = MOVES_BEFORE_A_SAVE / 2 + Roll(MOVES_BEFORE_A_SAVE);
        for (int move = 0; move < moves && !HasFatalFailure(); ++move) {
            PlayMove();
            NoteWhatThePlayReached();
        }
        // No save in a fight or a talk: the player plays it out first.
        for (int move = 0; move < MOST_MOVES_TO_END_A_FIGHT && GetGameState()->combatState != COMBAT_STATE_NONE &&
                           !HasFatalFailure();
             ++move) {
            PlayMove();
            NoteWhatThePlayReached();
        }
        if (SaveLoadAndSaveAgain()) ++saves;
        if (HasFailure()) break;
    }
    EXPECT_GE(saves, 1) << "the game menu offered a save";
    // What the seed's play reached, for the run's record.
    RecordProperty("saves", saves);
    RecordProperty("fights", reachedFight ? 1 : 0);
    RecordProperty("talks", reachedTalk ? 1 : 0);
    RecordProperty("trades", reachedTrade ? 1 : 0);
    RecordProperty("flags", flagsPlanted);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SavePropertyTest, testing::ValuesIn(Seeds()));

}  // namespace
