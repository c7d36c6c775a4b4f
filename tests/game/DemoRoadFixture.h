#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "platform/config/Config.h"
#include "platform/input/ScanCodes.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/DemoNewPartyScript.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/ScreenPoint.h"
#include "things/cActorList.h"
#include "ui/cInterfaceScrollingDM.h"
#include "world/CWorld.h"

namespace testsupport {

// The whole demo folder (its levels included) played by the game object
// installed as the program's, as the shell installs it, on a fixed seed of
// the shared generator: a new party of four ready-made characters starts
// the ruins, and the test plays on with the pointer and the keys.
class DemoRoadFixture : public DemoGameFixture<> {
protected:
    static constexpr const char* SEED = "61";
    // The play area between the bars, where a click reaches the world.
    static constexpr int32_t PLAY_TOP = 60;
    static constexpr int32_t PLAY_BOTTOM = 500;
    static constexpr int32_t PLAY_LEFT = 30;
    static constexpr int32_t PLAY_RIGHT = 770;

    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    void SetUp() override {
        platform::GetConfig().SetValue("platform", "seed", SEED);
        SetGame(&game);
        DemoGameFixture<>::SetUp();
    }
    void TearDown() override {
        DemoGameFixture<>::TearDown();
        SetGame(nullptr);
        platform::GetConfig().SetValue("platform", "seed", "");
    }

    // Single player, New, four ready-made characters, Start, and the first
    // frames on the ruins.
    void StartNewParty() {
        PlayScript(DEMO_NEW_PARTY_SCRIPT);
        for (int frame = 0; frame < 600 && GetGameState()->gameMode != GAME_MODE_PLAY; ++frame) Frame();
        ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
        Frames(50);
    }
    CPlayerCharacter* Member(int slot) {
        const CParty& party = game.GetGameMaster()->GetParty();
        return dynamic_cast<CPlayerCharacter*>(Thing(party.GetMember(slot)));
    }
    cRenderedThing* Thing(int32_t id) {
        return id < 0 ? nullptr : game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(id));
    }
    static Vector3 PositionOf(const cRenderedThing& thing) {
        Vector3 at;
        thing.GetPosition(at);
        return at;
    }

    void MoveTo(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
    }
    void RightClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        window.InjectEvent(platform::InputEvent::Button(1, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(1, false));
        Frames(2);
    }
    void Press(int scanCode) {
        window.InjectEvent(platform::InputEvent::Key(scanCode, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Key(scanCode, false));
        Frames(2);
    }
    void Hold(int scanCode, int frames) {
        window.InjectEvent(platform::InputEvent::Key(scanCode, true));
        Frames(frames);
        window.InjectEvent(platform::InputEvent::Key(scanCode, false));
        Frames(2);
    }
    // Where the view shows the point, when inside the play area.
    bool OnScreen(const Vector3& point, int32_t& x, int32_t& y) {
        return ScreenPointOf(*game.GetWorld(), point, x, y) && x >= PLAY_LEFT && x <= PLAY_RIGHT && y >= PLAY_TOP &&
               y <= PLAY_BOTTOM;
    }
    // Scrolls the view with the arrow keys, as a player does, until it shows
    // the point well inside the play area, or as far toward it as the view
    // goes; false when the point is not in the play area then.
    bool ScrollToShow(const Vector3& point) {
        int32_t lastX = -1;
        int32_t lastY = -1;
        for (int step = 0; step < 60; ++step) {
            int32_t x = 0;
            int32_t y = 0;
            const bool known = ScreenPointOf(*game.GetWorld(), point, x, y);
            if (known && x >= PLAY_LEFT + 60 && x <= PLAY_RIGHT - 60 && y >= PLAY_TOP + 40 && y <= PLAY_BOTTOM - 40) {
                return true;
            }
            if (known && x == lastX && y == lastY) break;
            lastX = known ? x : -1;
            lastY = known ? y : -1;
            if (!known) {
                const Vector3 centre = CentreGround();
                x = point.x > centre.x ? PLAY_RIGHT : PLAY_LEFT;
                y = point.y > centre.y ? PLAY_TOP : PLAY_BOTTOM;
            }
            if (x > PLAY_RIGHT - 60) Hold(platform::SCAN_RIGHT, 4);
            if (x < PLAY_LEFT + 60) Hold(platform::SCAN_LEFT, 4);
            if (y < PLAY_TOP + 40) Hold(platform::SCAN_UP, 4);
            if (y > PLAY_BOTTOM - 40) Hold(platform::SCAN_DOWN, 4);
        }
        int32_t x = 0;
        int32_t y = 0;
        return OnScreen(point, x, y);
    }
    Vector3 CentreGround() {
        Vector3 ground;
        game.GetWorld()->ScreenToGround(ground, 400, 300);
        return ground;
    }
    // A click on the point of the world, scrolled into view first.
    bool ClickWorld(const Vector3& point) {
        if (!ScrollToShow(point)) return false;
        int32_t x = 0;
        int32_t y = 0;
        if (!OnScreen(point, x, y)) return false;
        ClickAt(x, y);
        return true;
    }
    bool RightClickWorld(const Vector3& point) {
        if (!ScrollToShow(point)) return false;
        int32_t x = 0;
        int32_t y = 0;
        if (!OnScreen(point, x, y)) return false;
        RightClickAt(x, y);
        return true;
    }
    // The pointer rests on the point a moment, as it does on its way across
    // the screen.
    bool HoverWorld(const Vector3& point) {
        int32_t x = 0;
        int32_t y = 0;
        if (!OnScreen(point, x, y)) return false;
        MoveTo(x, y);
        Frames(5);
        return true;
    }
    // Plays frames until the condition holds; false when it never does. The
    // message panel is watched on the way.
    template <class Condition>
    bool FramesUntil(int most, Condition condition) {
        for (int frame = 0; frame < most; ++frame) {
            if (condition()) return true;
            WatchedFrame();
        }
        return condition();
    }
    void WatchedFrames(int count) {
        for (int frame = 0; frame < count; ++frame) WatchedFrame();
    }
    void WatchedFrame() {
        Frame();
        for (const std::string& line : PanelLines()) {
            if (std::find(panelSeen.begin(), panelSeen.end(), line) == panelSeen.end()) panelSeen.push_back(line);
        }
        for (const auto& [text, most] : panelMost) {
            panelMost[text] = std::max(most, CountPanelLines(text));
        }
    }
    // From now on, the most lines holding the text that the panel shows at
    // once.
    void WatchPanelFor(const std::string& text) { panelMost[text] = 0; }
    bool PanelShowed(const std::string& text) const {
        return std::any_of(panelSeen.begin(), panelSeen.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // The lines of the message panel at the bottom of the play screen.
    std::vector<std::string> PanelLines() {
        std::vector<std::string> lines;
        const auto* panel = dynamic_cast<const cInterfaceScrollingDM*>(
            system.interfaceManager->GetObject(system.interfaceManager->GetMessagePanelId()));
        if (panel == nullptr) return lines;
        for (int32_t n = 0; n < panel->GetLineCount(); ++n) lines.push_back(panel->GetLine(n));
        return lines;
    }
    // Every line the panel showed while frames were watched, in order.
    std::vector<std::string> panelSeen;
    std::map<std::string, int> panelMost;

    int CountPanelLines(const std::string& text) {
        const std::vector<std::string> lines = PanelLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

}  // namespace testsupport
