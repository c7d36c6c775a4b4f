#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/Zarn2.h"
#include "gamemaster/CGameMaster.h"
#include "platform/config/Config.h"
#include "platform/input/InputEvent.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/cItem.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/support/FixtureLevels.h"
#include "tests/support/MeshModels.h"
#include "tests/support/MessageLog.h"
#include "tests/support/ScreenPoint.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/scene/WsmWriter.h"
#include "ui/CCursorInterface.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace testsupport {

// The real system object and game object playing a fixture level of the
// content builder, headless: the party of four stands at the start point
// with the camera on it. Tests add creatures, monsters, items and piles
// where they want them, put the pointer on them through the window's
// input and read the game's answers.
class PlayLevelFixture : public testing::Test {
protected:
    static constexpr int32_t LEVEL = 32;
    // The creatures' figure of the fixture levels.
    static constexpr int32_t CREATURE_FIGURE = 14;
    // Milliseconds the clock moves on in each sleep of a load's fades.
    static constexpr uint32_t LOAD_FADE_HURRY_MS = 190;
    // The length of the fixture's fades around a loading picture: two
    // steps of the clock, where the game's own second draws the whole
    // screen a hundred times for each.
    static constexpr uint32_t LOADING_FADE_MS = 20;

    void SetUp() override {
        ASSERT_TRUE(WriteFixtureLevels({Level()}));
        WriteMoreContent();
        // A pile shows the model of what it holds.
        for (const char* model : {"goldpile", "pouch", "armor", "gentreasure"}) {
            ASSERT_TRUE(forge::WriteWsm(std::string("data/wsm/") + model + ".wsm", CrateModel()));
        }
        ASSERT_TRUE(LoadStringTable());
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetMessageManager(&queue);
        // As the shell does: the system object is installed before its start,
        // so the interface finds the display for its pictures.
        SetSystem(&system);
        ASSERT_TRUE(system.Init(&window, false));
        ASSERT_TRUE(game.Init());
        if (!LoadsDialogues()) game.MarkDialoguesLoaded();
        game.SetLoadingFade(LOADING_FADE_MS);
        game.SkipIntro();
        Frame();
        BeforeLevelLoad();
        queue.PostMessage(ADDRESS_SINGLE_PLAYER_MENU, -1, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, Level(), 1, 0, 0, 0,
                          0, 0, false, 0, 0, 0, 0, 0);
        for (int frame = 0; frame < 5; ++frame) Frame();
        ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
        ASSERT_EQ(World().GetLevelId(), Level());
        const std::vector<cRenderedThing*> party = OfType(THING_TYPE_PLAYER_CHARACTER);
        ASSERT_EQ(party.size(), 4u);
        for (cRenderedThing* member : party) members.push_back(static_cast<int32_t>(member->id));
    }
    void TearDown() override {
        window.SetProcedure(nullptr);
        game.Exit();
        SetSystem(nullptr);
        system.Shutdown();
        SetMessageManager(nullptr);
        platform::GetConfig().SetValue("platform", "cachethings", "");
        FreeStringTable();
    }

    // Files a test adds to the fixture's data folder before the game starts.
    virtual void WriteMoreContent() {}
    // The level played (a network game plays only the multiplayer maps).
    virtual int32_t Level() const { return LEVEL; }
    // What a test sets up once the game runs and before the level loads (a
    // network session, say).
    virtual void BeforeLevelLoad() {}
    // Whether the new game loads the data folder's dialogues (the content
    // builder's demo project), as a game out of the menu does.
    virtual bool LoadsDialogues() const { return false; }

    void Frame() {
        window.PumpEvents();
        if (shellProcedure_) {
            platform::WindowMessage message;
            while (window.RemoveMessage(message)) window.DispatchMessage(message);
        }
        system.Tick();
        game.Update();
    }
    // As the shell does: typed characters reach the input manager through
    // the window's own procedure, to which each frame from now on hands the
    // window's messages first.
    void UseShellWindowProcedure() {
        window.SetProcedure([this](const platform::WindowMessage& message) {
            return MainWindowProc(&window, message);
        });
        shellProcedure_ = true;
    }
    CWorld& World() { return *game.GetWorld(); }
    // The id of the party member in the slot.
    int32_t Member(int slot) { return game.GetGameMaster()->GetParty().GetMember(slot); }
    // The party member of the place, and the party named Aldo, Bea, Cato
    // and Dara (the fixture's members have no names of their own).
    CPlayerCharacter& Character(size_t place) {
        return *dynamic_cast<CPlayerCharacter*>(Things().FindById(static_cast<ThingId>(members[place])));
    }
    void NameParty() {
        const char* names[] = {"Aldo", "Bea", "Cato", "Dara"};
        for (size_t k = 0; k < members.size() && k < 4; ++k) Character(k).SetKindName(names[k]);
    }
    cActorList& Things() { return World().GetActorList(); }
    std::vector<cRenderedThing*> OfType(int32_t type) {
        std::vector<cRenderedThing*> things;
        for (cRenderedThing* t = Things().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == type) things.push_back(t);
        }
        return things;
    }
    template <class Thing>
    Thing* Find(int32_t id) {
        return dynamic_cast<Thing*>(Things().FindById(static_cast<ThingId>(id)));
    }

    // A rules actor of the type with the creatures' figure, standing at the
    // point; its id.
    int32_t AddActor(int32_t type, const char* name, const Vector3& at, int32_t hitPoints = 10) {
        auto actor = std::make_unique<CBrelActor>();
        EXPECT_TRUE(actor->Spawn(name, type, CREATURE_FIGURE, &World(), at));
        actor->hitPoints = hitPoints;
        return Add(std::move(actor));
    }
    // An interactive item of the kind with the creatures' figure.
    int32_t AddItem(int32_t kind, const Vector3& at) {
        auto item = std::make_unique<cItem>();
        EXPECT_TRUE(item->Spawn("door", THING_TYPE_INTERACTIVE_ITEM, CREATURE_FIGURE, &World(), at));
        item->interactiveType = kind;
        item->hitPoints = 10;
        return Add(std::move(item));
    }
    int32_t AddPile(const Vector3& at) {
        auto pile = std::make_unique<CTreasure>();
        EXPECT_TRUE(pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", &World(), at));
        return Add(std::move(pile));
    }
    int32_t Add(std::unique_ptr<cRenderedThing> thing) {
        cRenderedThing* added = thing.get();
        EXPECT_TRUE(Things().Add(std::move(thing)));
        return static_cast<int32_t>(added->id);
    }

    // The screen pixel of a world point; false off the screen.
    bool ScreenOf(const Vector3& point, int32_t& x, int32_t& y) { return ScreenPointOf(World(), point, x, y); }
    // The pixel over the middle of a thing.
    bool ScreenOfThing(int32_t id, int32_t& x, int32_t& y) {
        const cRenderedThing* thing = Things().FindById(static_cast<ThingId>(id));
        if (thing == nullptr) return false;
        Vector3 at;
        thing->GetPosition(at);
        at.z += FIXTURE_FIGURE_HEIGHT / 2.0f;
        return ScreenOf(at, x, y);
    }
    // Where the pick ray through the pixel meets the level.
    bool GroundAt(int32_t x, int32_t y, Vector3& point) {
        Vector3 ray[2] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f)};
        World().ScreenToRay(x, y, ray);
        return World().GetLevel().IntersectRay(ray, point);
    }

    // The pointer goes to the pixel through the window and a frame runs.
    void MoveTo(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
    }
    // The pointer goes to the pixel through the window, as the hand or an
    // input script puts it there; the input manager reads it.
    void PointAt(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        window.PumpEvents();
        GetInputManager().Poll();
    }
    // A click of the button at the pixel: the input manager posts the press
    // and, at its next poll, the release to the game, whose hub hands them
    // to the mouse handler. The messages the handling posted.
    std::vector<std::string> Click(int button, int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        window.InjectEvent(platform::InputEvent::Button(button, true));
        window.InjectEvent(platform::InputEvent::Button(button, false));
        window.PumpEvents();
        GetInputManager().Poll();
        GetInputManager().Poll();
        // What the interface manager was told stays in its own queue.
        sGameMessage dropped;
        while (queue.GetMessage(dropped, ADDRESS_INTERFACE, -1) != 0) {
        }
        MessageLog log(queue);
        game.HandleMessage();
        return log.Lines();
    }
    // A click of the left button at the pixel as a hand makes it, through
    // the game's frames: the pointer goes there, the button goes down in
    // the next frame and up in the one after.
    void ClickInFrames(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Frame();
    }
    // Drags the trade window's icon of the item from near its corner and
    // lets it go at the point, through the window's input and the game's
    // frames.
    void DragTradeItemTo(int32_t itemId, int32_t x, int32_t y) {
        CTradeInterface* trade = game.GetTradeWindow();
        ASSERT_NE(trade, nullptr);
        const int32_t slot = trade->FindSlotByItem(itemId);
        ASSERT_NE(slot, -1) << "item " << itemId << " has no icon on the grid";
        const cInterfaceObject* icon = system.interfaceManager->GetObject(trade->slots[static_cast<size_t>(slot)].icon);
        ASSERT_NE(icon, nullptr);
        window.InjectEvent(platform::InputEvent::Position(icon->GetX() + 10, icon->GetY() + 10));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Frame();
    }
    // A key command of the key map through the keyboard.
    std::vector<std::string> Command(int32_t command) {
        MessageLog log(queue);
        queue.PostMessage(ADDRESS_INPUT_MANAGER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_KEY_COMMAND, command, 0, 0, 0, 0, 0,
                          0, true, 0, 0, 0, 0, -1);
        log.Clear();
        game.HandleMessage();
        return log.Lines();
    }
    int32_t CursorSlot() { return system.interfaceManager->GetCursor()->GetCursorType(); }
    // Saves the game under the name and loads the save again through the
    // load screen's request, its fades hurried by the clock; the game plays
    // again afterwards.
    void SaveAndLoadGame(const char* name) {
        ASSERT_TRUE(game.SaveFile(name, &World(), nullptr, 0));
        uint32_t number = 0;
        ASSERT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
        clock.observer = [this](int) { clock.Sleep(LOAD_FADE_HURRY_MS); };
        queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME,
                          static_cast<int32_t>(number), 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        game.HandleMessage();
        clock.observer = nullptr;
        ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    }

    TempDir dir{true};
    SteppingClock clock{10, 100000};
    cMessageManager queue;
    platform::HeadlessWindow window;
    CSystem system;
    CGame game;
    std::vector<int32_t> members;

private:
    bool shellProcedure_ = false;
};

// A transcript line as MessageLog writes it.
inline std::string Line(int32_t code, int32_t senderType, int32_t senderId, int32_t recipientType,
                        int32_t recipientId, std::vector<int32_t> params, bool network = true) {
    params.resize(9, 0);
    std::string text = std::to_string(code) + " " + std::to_string(senderType) + ":" + std::to_string(senderId) +
                       " -> " + std::to_string(recipientType) + ":" + std::to_string(recipientId) + " [";
    for (size_t k = 0; k < params.size(); ++k) text += (k == 0 ? "" : " ") + std::to_string(params[k]);
    return text + "] +0 " + (network ? "net" : "local");
}

}  // namespace testsupport
