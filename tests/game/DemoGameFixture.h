#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/DebugLog.h"
#include "core/ShortName.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/Zarn2.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CBrelActor.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/ScreenPoint.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"
#include "world/CWorld.h"

namespace testsupport {

// The real system object (or one of the test's) and game object started on
// the content builder's demo folder, headless, as the shell starts them:
// typed characters and clicks reach the game through its window procedure,
// and each frame dispatches the window's messages first.
template <class System = CSystem>
class DemoGameFixture : public testing::Test {
protected:
    // The length of each fade around a loading picture: two steps of the
    // clock, where the game's own second draws the whole screen a hundred
    // times for each.
    static constexpr uint32_t LOADING_FADE_MS = 20;
    // What the game starts on: the demo's data; a test of the whole demo
    // folder, as the run command plays it, writes that instead.
    virtual bool WriteFolder() { return testsupport::CopyDemoData("."); }
    void SetUp() override {
        ASSERT_TRUE(WriteFolder());
        ASSERT_TRUE(LoadStringTable());
        SetMessageManager(&queue);
        SetSystem(&system);
        window.SetProcedure([this](const platform::WindowMessage& message) { return MainWindowProc(&window, message); });
        ASSERT_TRUE(system.Init(&window, false));
        ASSERT_TRUE(game.Init());
        if (!LoadsDialogues()) game.MarkDialoguesLoaded();
        game.SetLoadingFade(LOADING_FADE_MS);
    }
    // Whether a game started loads the folder's dialogues, as a game out of
    // the menu does.
    virtual bool LoadsDialogues() const { return false; }
    void TearDown() override {
        SetDebugLogObserver({});
        game.Exit();
        SetSystem(nullptr);
        system.Shutdown();
        SetMessageManager(nullptr);
        FreeStringTable();
        ResetShellState();
    }
    void Frame() {
        window.PumpEvents();
        platform::WindowMessage message;
        while (window.PeekMessage(message) && window.GetMessage(message)) window.DispatchMessage(message);
        system.Tick();
        game.Update();
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) Frame();
    }
    // A click of the pointer at the pixel, as the hand makes it.
    void ClickAt(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Frames(2);
    }
    void ClickWidget(int32_t id) {
        const cInterfaceObject* widget = system.interfaceManager->GetObject(id);
        ASSERT_NE(widget, nullptr) << "widget " << id;
        ClickAt(widget->GetX() + widget->GetWidth() / 2, widget->GetY() + widget->GetHeight() / 2);
    }
    // A click on the row of a list, counted from its first shown row.
    void ClickRow(int32_t listId, int32_t row) {
        const auto* list = dynamic_cast<const cInterfaceScrollingBox*>(system.interfaceManager->GetObject(listId));
        ASSERT_NE(list, nullptr) << "list " << listId;
        ClickAt(list->GetX() + 20, list->GetY() + row * list->GetRowHeight() + list->GetRowHeight() / 2);
    }
    // Plays the script from this frame on until it has run out, and a few
    // frames more.
    void PlayScript(const std::string& text) {
        platform::InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(text, error)) << error;
        for (uint32_t frame = 0; frame < 2000 && !script.IsFinished(); ++frame) {
            script.Play(frame, window);
            Frame();
        }
        ASSERT_TRUE(script.IsFinished());
        Frames(3);
    }
    // From the opening movie through the main menu's tutorial button and the
    // level select into the ruins, until play runs there.
    void EnterTheRuins() {
        constexpr int TUTORIAL_X = 608 + 192 / 2;
        constexpr int TUTORIAL_Y = 186 + 65 / 2;
        PlayScript("10 press ESCAPE\n+30 click left " + std::to_string(TUTORIAL_X) + " " + std::to_string(TUTORIAL_Y) +
                   "\n+8 text ruins\n+4 press RETURN\n");
        for (int frame = 0; frame < 200 && !InRuinsPlay(); ++frame) Frame();
        ASSERT_TRUE(InRuinsPlay());
    }
    bool InRuinsPlay() {
        return game.GetWorld() != nullptr && game.GetWorld()->GetLevelId() == forge::DEMO_RUINS_LEVEL &&
               GetGameState()->gameMode == GAME_MODE_PLAY;
    }
    // The merchant who stands by the start, found by his tag; null when he
    // is not on the level.
    CBrelActor* Merchant() {
        for (cRenderedThing* t = game.GetWorld()->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            auto* actor = dynamic_cast<CBrelActor*>(t);
            if (actor != nullptr && t->thingType == THING_TYPE_CREATURE &&
                SameShortName(actor->uniqueTag, forge::DEMO_MERCHANT)) {
                return actor;
            }
        }
        return nullptr;
    }
    bool TradeOpen() { return game.GetTradeWindow() != nullptr && game.GetTradeWindow()->IsOpen(); }
    // A click on the merchant, and Space through the greeting that the first
    // one plays, until his goods show.
    void OpenTheMerchantsGoods() {
        // Where a click on a standing figure takes it, above its feet.
        constexpr float FIGURE_MIDDLE = 40.0f;
        for (int attempt = 0; attempt < 4 && !TradeOpen(); ++attempt) {
            CBrelActor* merchant = Merchant();
            ASSERT_NE(merchant, nullptr) << "the merchant stands by the start";
            Vector3 at;
            merchant->GetPosition(at);
            at.z += FIGURE_MIDDLE;
            int32_t x = 0;
            int32_t y = 0;
            ASSERT_TRUE(testsupport::ScreenPointOf(*game.GetWorld(), at, x, y));
            ClickAt(x, y);
            Frames(10);
            if (!TradeOpen()) PlayScript("0 press SPACE\n");
            Frames(10);
        }
    }

    TempDir dir{true};
    SteppingClock clock{10, 100000};
    cMessageManager queue;
    platform::HeadlessWindow window;
    System system;
    CGame game;
};

}  // namespace testsupport
