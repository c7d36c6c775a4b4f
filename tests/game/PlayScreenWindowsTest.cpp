// The play screen's windows reached through the game object's frames on a
// fixture level: the party panel's columns, slider and buttons answer the
// pointer through the window's input, the initiative strip follows a fight,
// and the whole play screen is saved with the screenshot writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cWindowService.h"
#include "gamemaster/CCombatSession.h"
#include "rules/CBrelActor.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "tests/game/ProgramGameFixture.h"
#include "tests/support/SnapshotImage.h"
#include "things/cGroup.h"
#include "tools/forge/demo/DemoWindows.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceDialogBox.h"

namespace {

using testsupport::Line;

constexpr int LEFT = 0;

class PlayScreenWindowsTest : public testsupport::ProgramGameFixture {
protected:
    void WriteMoreContent() override { ASSERT_TRUE(forge::WriteDemoWindows(".")); }
    CPlayerInterface& Panel() { return *game.GetPartyPanel(); }
    cInterfaceManager& Interface() { return *system.interfaceManager; }
    cGroup& Group() { return World().GetGroup(); }
    CBrelActor* Actor(int slot) { return Find<CBrelActor>(Member(slot)); }
    bool Visible(int32_t id) {
        const cInterfaceObject* widget = Interface().GetObject(id);
        return widget != nullptr && widget->IsVisible();
    }
    bool Disabled(int32_t id) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(Interface().GetObject(id));
        return button != nullptr && button->IsDisabled();
    }
    void Press(bool down) {
        window.InjectEvent(platform::InputEvent::Button(LEFT, down));
        Frame();
    }
    // A left click on the widget at the pixel through the window's input;
    // the messages the frames posted.
    std::vector<std::string> ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        testsupport::MessageLog log(queue);
        Press(true);
        Press(false);
        Frame();
        return log.Lines();
    }
    // The middle of member column n.
    int32_t ColumnX(int n) { return Panel().x + 8 + 23 * n + 8; }
    int32_t ColumnY() { return Panel().y + 38; }
    // Drags the slider and lets it go with the pointer at x; the messages
    // posted meanwhile.
    std::vector<std::string> DragSliderTo(int32_t x) {
        const cInterfaceObject* slider = Interface().GetObject(Panel().sliderId);
        EXPECT_NE(slider, nullptr);
        MoveTo(slider->GetX() + 8, slider->GetY() + 5);
        testsupport::MessageLog log(queue);
        Press(true);
        EXPECT_EQ(Panel().dragging, 1);
        MoveTo(x, slider->GetY() + 5);
        MoveTo(x, slider->GetY() + 5);
        Press(false);
        Frame();
        return log.Lines();
    }
    static bool Posted(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    void Fight(int32_t p2, int32_t p3, int32_t p4 = 0, int32_t p5 = 0) {
        queue.PostMessage(ADDRESS_GAME_MASTER, 1, ADDRESS_GAME, 0, GAMEMESSAGE_FIGHT_COMMAND, FIGHT_INITIATIVE_STRIP,
                          p2, p3, p4, p5, 0, 0, false, 0, 0, 0, 0, -1);
    }
};

TEST_F(PlayScreenWindowsTest, ThePlayScreenOpensWithTheBarAndAColumnPerMember) {
    ASSERT_TRUE(game.GetGameBar()->IsActive());
    ASSERT_TRUE(Panel().IsActive());
    EXPECT_EQ(GetGameState()->talkWindow, game.GetTalkWindow());
    ASSERT_EQ(Panel().memberCount, 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(Panel().members[static_cast<size_t>(n)].actorId, Member(n)) << n;
        EXPECT_NE(Panel().members[static_cast<size_t>(n)].fillTexture, -1) << n;
    }
    // The slider marks the group's leader.
    int leaderColumn = -1;
    for (int n = 0; n < 4; ++n) {
        if (Member(n) == Group().GetLeaderId()) leaderColumn = n;
    }
    ASSERT_NE(leaderColumn, -1);
    EXPECT_EQ(Interface().GetObject(Panel().sliderId)->GetX(), Panel().x + 8 + 23 * leaderColumn);
    EXPECT_TRUE(Visible(game.GetGameBar()->mainButtonId));
    // Outside a network game the talk window has nothing on screen.
    EXPECT_EQ(game.GetTalkWindow()->pictureId, -1);
    // Escape with nothing to abort presses the bar's main-menu button here.
    EXPECT_TRUE(Posted(Command(KEYCOMMAND_ABORT), Line(GAMEMESSAGE_BUTTON_PRESSED, 6, game.GetGameBar()->mainButtonId,
                                                       12, 0, {}, false)));
}

TEST_F(PlayScreenWindowsTest, ClickingAColumnSelectsTheMemberAndEndsGroupMovement) {
    Group().SetActive(true);
    const std::vector<std::string> posted = ClickAt(ColumnX(2), ColumnY());
    EXPECT_EQ(Things().GetSelectedId(), Member(2));
    EXPECT_FALSE(Group().IsActive());
    EXPECT_TRUE(Visible(Panel().members[2].highlightId));
    EXPECT_FALSE(Visible(Panel().members[0].highlightId));
    // The camera of this machine turns to the member; nothing travels.
    bool focused = false;
    for (const std::string& line : posted) {
        if (line.rfind("6 8:" + std::to_string(Panel().members[2].columnId) + " -> 6:0", 0) == 0) {
            focused = true;
            EXPECT_NE(line.find("local"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(focused);
    // The key command for member four goes through the panel too.
    Command(KEYCOMMAND_PC1 + 3);
    Frame();
    EXPECT_EQ(Things().GetSelectedId(), Member(3));
}

TEST_F(PlayScreenWindowsTest, AColumnClickNamesTheTargetOfAnActionUnderWay) {
    Things().SelectById(Member(0));
    Group().SetActive(true);
    MoveTo(ColumnX(1), ColumnY());
    Press(true);
    // The selected character waits for the target of a spell.
    Actor(0)->pendingAction = 3;
    testsupport::MessageLog log(queue);
    Press(false);
    Frame();
    EXPECT_TRUE(Posted(log.Lines(), Line(GAMEMESSAGE_TARGET, 11, 0, 2, Member(0), {Member(1), 1})));
    EXPECT_EQ(Things().GetSelectedId(), Member(0));
    EXPECT_TRUE(Group().IsActive());
}

TEST_F(PlayScreenWindowsTest, AMemberWithoutAPartyColourHasNoColumnAndEachInfoBoxStandsUnderItsOwnMember) {
    // The second member lost its colour; a fifth joins and the panel is
    // built again.
    Find<cRenderedThing>(Member(1))->tint = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    game.AddToParty(AddActor(THING_TYPE_PLAYER_CHARACTER, "Wren", Vector3(40.0f, 60.0f, 0.0f)), false);
    ASSERT_EQ(game.GetGameMaster()->GetParty().GetMemberCount(), 5);
    ASSERT_EQ(Panel().memberCount, 4);
    const int32_t shown[] = {Member(0), Member(2), Member(3), Member(4)};
    for (int n = 0; n < 4; ++n) {
        const CPlayerInterface::sMember& column = Panel().members[static_cast<size_t>(n)];
        EXPECT_EQ(column.actorId, shown[n]) << n;
        const auto* box = dynamic_cast<const cInterfaceDialogBox*>(Interface().GetObject(column.infoBoxId));
        ASSERT_NE(box, nullptr) << n;
        const std::string name = Find<CBrelActor>(shown[n])->name;
        EXPECT_EQ(std::string(box->GetText()).substr(0, name.size() + 1), name + "\n") << n;
        EXPECT_EQ(box->GetX(), Panel().x + 4 + CPlayerInterface::COLUMN_STEP * n) << n;
    }
    EXPECT_EQ(Panel().members[4].infoBoxId, -1);
    // The pointer over the second column shows the third member's box alone.
    MoveTo(ColumnX(1), ColumnY());
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Visible(Panel().members[static_cast<size_t>(n)].infoBoxId), n == 1) << n;
}

TEST_F(PlayScreenWindowsTest, TheSliderGivesTheLeadToTheNearestColumnAndTheLeftOneAtTheMiddle) {
    // The slider's left edge lands 8 pixels left of the pointer. Halfway
    // between columns 1 and 2 (at 42.5 past the panel's left edge) the left
    // one wins; a pixel further the right one.
    const int32_t middle = Panel().x + 42;
    DragSliderTo(middle + 8);
    EXPECT_EQ(Group().GetLeaderId(), Member(1));
    EXPECT_EQ(Things().GetSelectedId(), Member(1));
    EXPECT_EQ(Interface().GetObject(Panel().sliderId)->GetX(), Panel().x + 8 + 23);
    const std::vector<std::string> posted = DragSliderTo(middle + 9);
    EXPECT_EQ(Group().GetLeaderId(), Member(2));
    // The old leader was told to take up the group's following.
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_ACTION, 11, 0, 2, Member(1), {8})));
}

TEST_F(PlayScreenWindowsTest, ADropOnAFallenMemberPutsTheSliderBackButStillTellsTheLeader) {
    const int32_t leader = Group().GetLeaderId();
    const int32_t before = Interface().GetObject(Panel().sliderId)->GetX();
    Actor(3)->hitPoints = 0;
    Actor(3)->tempHitPoints = 0;
    const std::vector<std::string> posted = DragSliderTo(ColumnX(3));
    EXPECT_EQ(Group().GetLeaderId(), leader);
    EXPECT_EQ(Interface().GetObject(Panel().sliderId)->GetX(), before);
    EXPECT_EQ(Panel().dragging, 0);
    EXPECT_TRUE(Posted(posted, Line(GAMEMESSAGE_ACTION, 11, 0, 2, leader, {8})));
}

// The controls are taken from the player in the middle of a slider drag
// (a movie, or a conversation): the panel drops the slider itself, with the
// network flag as every drop of the panel's, and the drag ends.
TEST_F(PlayScreenWindowsTest, ADragCutShortByDisabledControlsIsDroppedByThePanel) {
    const cInterfaceObject* slider = Interface().GetObject(Panel().sliderId);
    ASSERT_NE(slider, nullptr);
    MoveTo(slider->GetX() + 8, slider->GetY() + 5);
    Press(true);
    ASSERT_EQ(Panel().dragging, 1);
    testsupport::MessageLog log(queue);
    GetGameState()->combatState = COMBAT_STATE_CONVERSATION;
    Frame();
    EXPECT_TRUE(Posted(log.Lines(), Line(GAMEMESSAGE_OBJECT_DROP, 11, 0, 11, 0, {})));
    Frame();
    EXPECT_EQ(Panel().dragging, 0);
    GetGameState()->combatState = COMBAT_STATE_NONE;
    Press(false);
}

// Group movement switched off by the group button: each member walks
// alone, the set-formation button is offered again, and the leader stands
// selected with its ring.
TEST_F(PlayScreenWindowsTest, TheGroupButtonsSwitchToWalkingAloneSelectsTheLeaderWithItsRing) {
    Group().SetActive(true);
    const int32_t leader = Group().GetLeaderId();
    const int32_t other = Member(0) == leader ? Member(1) : Member(0);
    const cInterfaceObject* button = Interface().GetObject(Panel().groupButtonId);
    ASSERT_NE(button, nullptr);
    MoveTo(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
    Things().SelectById(other);
    Find<cRenderedThing>(leader)->ringShown = 0;
    testsupport::MessageLog log(queue);
    Press(true);
    Press(false);
    // The panel took the press in this frame; the group manager has not
    // yet had its message.
    EXPECT_TRUE(Posted(log.Lines(), Line(GAMEMESSAGE_GROUP_MODE, 11, 0, 3, 0, {0})));
    EXPECT_EQ(Things().GetSelectedId(), leader);
    EXPECT_EQ(Find<cRenderedThing>(leader)->ringShown, 1);
    EXPECT_FALSE(Disabled(Panel().setFormationId));
    Frame();
}

// A column's click selects the member and shows its ring.
TEST_F(PlayScreenWindowsTest, AClickedColumnsMemberShowsItsRing) {
    Find<cRenderedThing>(Member(2))->ringShown = 0;
    ClickAt(ColumnX(2), ColumnY());
    EXPECT_EQ(Things().GetSelectedId(), Member(2));
    EXPECT_EQ(Find<cRenderedThing>(Member(2))->ringShown, 1);
}

// The game object names a new leader (another machine's choice): the
// slider moves to its column, the group follows it from where it stands,
// this machine selects its own member, and the camera here turns to it
// without a word to any other machine.
TEST_F(PlayScreenWindowsTest, SetLeaderMovesTheSliderTheGroupTheSelectionAndThisMachinesCamera) {
    struct Case {
        int slot;
        bool ownMember;
        bool networkCombat;
    };
    for (const Case c : {Case{2, true, false}, Case{3, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE(c.slot);
        const int32_t before = Things().GetSelectedId();
        Find<cRenderedThing>(Member(c.slot))->localControl = c.ownMember ? 1 : 0;
        if (c.networkCombat) {
            GetGameState()->networkGame = 1;
            GetGameState()->combatState = COMBAT_STATE_COMBAT;
        }
        const Vector3 anchorBefore = Group().GetDestination();
        testsupport::MessageLog log(queue);
        Panel().SetLeader(Member(c.slot));
        EXPECT_EQ(Group().GetLeaderId(), Member(c.slot));
        EXPECT_EQ(Interface().GetObject(Panel().sliderId)->GetX(), Panel().x + 8 + 23 * c.slot);
        EXPECT_EQ(Things().GetSelectedId(), c.ownMember ? Member(c.slot) : before);
        Vector3 at;
        Find<cRenderedThing>(Member(c.slot))->GetPosition(at);
        const Vector3 anchor = Group().GetDestination();
        if (c.networkCombat) {
            EXPECT_EQ(anchor.x, anchorBefore.x) << "a network fight keeps the group's anchor";
        } else {
            EXPECT_FLOAT_EQ(anchor.x, at.x);
            EXPECT_FLOAT_EQ(anchor.y, at.y);
        }
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{Line(GAMEMESSAGE_CAMERA_FOCUS, 8,
                                                 Panel().members[static_cast<size_t>(c.slot)].columnId, 6, 0,
                                                 {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                                                  static_cast<int32_t>(at.z)},
                                                 false)}));
        Find<cRenderedThing>(Member(c.slot))->localControl = 1;
        GetGameState()->networkGame = 0;
        GetGameState()->combatState = COMBAT_STATE_NONE;
    }
}

TEST_F(PlayScreenWindowsTest, ADropWhileTheSliderIsLockedWaitsForALaterFrame) {
    // A network game where this machine controls no member locks the slider.
    GetGameState()->networkGame = 1;
    Frame();
    ASSERT_EQ(Panel().sliderLocked, 1);
    Panel().dragging = 1;
    queue.PostMessage(ADDRESS_PARTY_PANEL, 0, ADDRESS_PARTY_PANEL, 0, GAMEMESSAGE_OBJECT_DROP, 0, 0, 0, 0, 0, 0, 0,
                      false, 0, 0, 0, 0, -1);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        // Handled once a frame: one drop waits for the next.
        int waiting = 0;
        for (const sGameMessage& m : queue.GetQueued()) {
            if (m.recipientType == ADDRESS_PARTY_PANEL && m.code == GAMEMESSAGE_OBJECT_DROP) ++waiting;
        }
        EXPECT_EQ(waiting, 1) << frame;
        EXPECT_EQ(Panel().dragging, 1) << frame;
    }
    // Unlocked at the end of one frame, the drop lands in the next.
    GetGameState()->networkGame = 0;
    Frame();
    Frame();
    EXPECT_EQ(Panel().dragging, 0);
}

TEST_F(PlayScreenWindowsTest, WithoutAQuestLogConversationItsButtonOnlyStopsTheParty) {
    CGameInterface& bar = *game.GetGameBar();
    const cInterfaceObject* button = Interface().GetObject(bar.questLogButtonId);
    ASSERT_NE(button, nullptr);
    ClickAt(button->GetX() + 20, button->GetY() + 20);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_TRUE(bar.IsShown());
    EXPECT_TRUE(Panel().IsShown());
}

TEST_F(PlayScreenWindowsTest, TheMainButtonOpensThePopUpMenuAndResumeClosesIt) {
    CGameInterface& bar = *game.GetGameBar();
    const cInterfaceObject* button = Interface().GetObject(bar.mainButtonId);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(bar.IsPopupMenuOpen());
    ClickAt(button->GetX() + 10, button->GetY() + 10);
    ASSERT_TRUE(bar.IsPopupMenuOpen());
    ASSERT_NE(bar.GetPopupMenu(), nullptr);
    // The simulation asks through the window service as the game bar answers.
    EXPECT_TRUE(GetWindowService().IsPopupMenuOpen());
    const cInterfaceObject* resume =
        Interface().GetObject(bar.GetPopupMenu()->GetButtonId(CGamePopupInterface::RESUME));
    ASSERT_NE(resume, nullptr);
    ClickAt(resume->GetX() + 10, resume->GetY() + 10);
    Frame();
    EXPECT_FALSE(bar.IsPopupMenuOpen());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

TEST_F(PlayScreenWindowsTest, TheRestButtonShownFollowsTheRestState) {
    struct Case {
        const char* what;
        uint8_t allowed;
        int32_t count;
        int32_t entry;
        uint8_t network;
        int32_t playState;
        int shown;  // 0 red, 1 yellow, 2 green
    };
    const Case cases[] = {
        {"no rest marker", 0, 0, -1, 0, COMBAT_STATE_NONE, 0},
        {"a clear list", 1, 2, -1, 0, COMBAT_STATE_NONE, 2},
        {"no list at all", 1, -1, -1, 0, COMBAT_STATE_NONE, 1},
        {"no list in a network game", 1, -1, -1, 1, COMBAT_STATE_NONE, 2},
        {"an encounter may interrupt", 1, 2, 5, 0, COMBAT_STATE_NONE, 1},
        {"an encounter in a network game", 1, 2, 5, 1, COMBAT_STATE_NONE, 0},
        {"a clear list in combat", 1, 2, -1, 0, COMBAT_STATE_COMBAT, 0},
        {"a hostile count", 1, 1000, -1, 0, COMBAT_STATE_NONE, 2},
    };
    CGameMaster& master = *game.GetGameMaster();
    for (const Case& c : cases) {
        master.restAllowed = c.allowed;
        master.restEncounterCount = c.count;
        master.restEncountersA.fill(-1);
        master.restEncountersA[1] = c.entry;
        GetGameState()->networkGame = c.network;
        GetGameState()->combatState = c.playState;
        Frame();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Visible(Panel().restButtonIds[static_cast<size_t>(k)]), k == c.shown) << c.what << " " << k;
        }
    }
    GetGameState()->networkGame = 0;
    GetGameState()->combatState = COMBAT_STATE_NONE;
}

TEST_F(PlayScreenWindowsTest, RestAsksTheGameMasterOnlyWhileExploringAndAlwaysStopsTheParty) {
    game.GetGameMaster()->restAllowed = 1;
    game.GetGameMaster()->restEncounterCount = 0;
    Frame();
    const int32_t restX = Panel().x + 150;
    const int32_t restY = Panel().y + 50;
    EXPECT_TRUE(Posted(ClickAt(restX, restY), Line(GAMEMESSAGE_REST, 11, 0, 14, 0, {})));
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    Frame();
    const std::vector<std::string> posted = ClickAt(restX, restY);
    for (const std::string& line : posted) EXPECT_NE(line.rfind("47 11:0 -> 14:0", 0), 0u) << line;
    GetGameState()->combatState = COMBAT_STATE_NONE;
}

TEST_F(PlayScreenWindowsTest, DuringAConversationTheControlsAreDisabledAndTheGroupPictureStands) {
    GetGameState()->combatState = COMBAT_STATE_CONVERSATION;
    Frame();
    for (int32_t id : Panel().restButtonIds) EXPECT_TRUE(Disabled(id));
    EXPECT_TRUE(Disabled(Panel().setFormationId));
    EXPECT_TRUE(Disabled(Panel().restoreId));
    EXPECT_FALSE(Visible(Panel().groupButtonId));
    EXPECT_TRUE(Visible(Group().IsActive() ? Panel().groupPictureId : Panel().individualPictureId));
    for (int n = 0; n < 4; ++n) EXPECT_FALSE(Visible(Panel().members[static_cast<size_t>(n)].columnId)) << n;
    EXPECT_EQ(Panel().sliderLocked, 1);
    // A column click meanwhile finds no hot spot: the selection stays.
    const int32_t selected = Things().GetSelectedId();
    ClickAt(ColumnX(2), ColumnY());
    EXPECT_EQ(Things().GetSelectedId(), selected);
    GetGameState()->combatState = COMBAT_STATE_NONE;
    Frame();
    EXPECT_FALSE(Disabled(Panel().restoreId));
    EXPECT_TRUE(Visible(Panel().groupButtonId));
}

TEST_F(PlayScreenWindowsTest, APausedNetworkClientsPanelDropsEveryInput) {
    GetGameState()->networkGame = 1;
    system.clientFlag = 1;
    GetGameState()->waitingForServer = 1;
    const int32_t selected = Things().GetSelectedId();
    const int32_t other = Member(0) == selected ? Member(1) : Member(0);
    queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_PARTY_PANEL, 0, GAMEMESSAGE_PARTY_CHANGED, other, 0, 0, 0, 0, 0, 0,
                      false, 0, 0, 0, 0, -1);
    queue.PostMessage(ADDRESS_PARTY_PANEL, 0, ADDRESS_PARTY_PANEL, 0, GAMEMESSAGE_OBJECT_DROP, 0, 0, 0, 0, 0, 0, 0,
                      false, 0, 0, 0, 0, -1);
    testsupport::MessageLog log(queue);
    Frame();
    EXPECT_EQ(Things().GetSelectedId(), selected);
    EXPECT_FALSE(Posted(log.Lines(), Line(GAMEMESSAGE_ACTION, 11, 0, 2, Group().GetLeaderId(), {8})));
    sGameMessage left;
    EXPECT_EQ(queue.GetMessage(left, ADDRESS_PARTY_PANEL, 0), 0);
    system.clientFlag = 0;
    GetGameState()->waitingForServer = 0;
    GetGameState()->networkGame = 0;
}

TEST_F(PlayScreenWindowsTest, AFightShowsItsTurnOrderAndThePlayScreenIsSavedAsAScreenshot) {
    // Two more members make the party of six.
    for (int k = 0; k < 2; ++k) {
        const int32_t id = AddActor(THING_TYPE_PLAYER_CHARACTER, k == 0 ? "Wren" : "Odo", Vector3(40.0f * k, 60.0f, 0.0f));
        game.AddToParty(id, false);
    }
    ASSERT_EQ(game.GetGameMaster()->GetParty().GetMemberCount(), 6);
    EXPECT_EQ(Panel().memberCount, 6);
    // A fight announces its order: the six members and a monster.
    Fight(0, -1, 7);
    for (int slot = 0; slot < 6; ++slot) {
        Fight(0, slot, Member(slot), static_cast<int32_t>(CParty().slotColours[static_cast<size_t>(slot)]));
    }
    Fight(0, 6, 999, 0x11223344);
    Fight(1, -1);
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    Frame();
    const CInitiativeInterface* strip = game.GetInitiativeStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->IsActive());
    EXPECT_EQ(strip->slotCount, 7);
    EXPECT_EQ(strip->current, 1);
    // A turn index out of the strip (a peer can send one) changes nothing.
    Fight(1, 40);
    Frame();
    EXPECT_EQ(strip->current, 1);
    Actor(0)->hitPoints = 1;
    for (int frame = 0; frame < 3; ++frame) Frame();

    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game.TakeSnapshot());
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    // The bar's panel, the party panel's panel and each strip slot show
    // their pictures; each member's tube shows its colour.
    const auto notBlack = [&](uint32_t x, uint32_t y) { return (image.Pixel(x, y) & 0x7FFF) != 0; };
    EXPECT_TRUE(notBlack(60, 590));
    EXPECT_TRUE(notBlack(Panel().x + 200, Panel().y + 75));
    for (int slot = 0; slot < 7; ++slot) EXPECT_TRUE(notBlack(3 + 24 * (slot + 1) + 12, 30)) << slot;
    // The blue member's fill (column 0) is mostly blue.
    const uint16_t fill = image.Pixel(static_cast<uint32_t>(Panel().x + 16), static_cast<uint32_t>(Panel().y + 42));
    EXPECT_GT(testsupport::Blue1555(fill), testsupport::Red1555(fill)) << std::hex << fill;
}

}  // namespace
