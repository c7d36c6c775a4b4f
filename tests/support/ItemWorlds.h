#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "gamemaster/CGameMaster.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/time/TestClock.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/cThingRelations.h"
#include "world/CWorld.h"

class CBrelActor;
class cInterfaceManager;
class cItem;

namespace testsupport {

// The play around interactive items: a scratch working folder, a settable
// clock, a game state in play with the main world, a game master, a message
// queue, an input manager, recording system services, a string table whose
// text n reads "T<n>", the level's item names and the log captured. Items
// the test places are spawned from figure files written for their models.
// The fixture stands in as the game object's relations: tests say whether
// this machine drives the game and see which trade windows were closed.
class ItemWorld : public cThingRelations {
public:
    ItemWorld();
    ~ItemWorld() override;
    ItemWorld(const ItemWorld&) = delete;
    ItemWorld& operator=(const ItemWorld&) = delete;

    bool AreEnemies(int32_t, int32_t) const override { return false; }
    bool IsLocalControl() const override { return localControl; }
    void CloseTradeWindowOf(int32_t holderId) override { closedTradeWindows.push_back(holderId); }

    // The level's item names, one per line.
    void SetItemNames(const std::vector<std::string>& names);
    // Writes a figure file (and its clip bank) for the model id.
    void WriteFigureOf(int32_t model);
    // Spawns the item with the model at the point and enters it in the
    // registry; null (a test failure) when either fails.
    template <class Item>
    Item* Place(std::unique_ptr<Item> item, int32_t model, const Vector3& at = Vector3(0.0f, 0.0f, 0.0f)) {
        Item* raw = item.get();
        return Enter(std::move(item), model, at) ? raw : nullptr;
    }
    // A rules actor of the type at the point, in the registry; a player
    // character also joins the game master's party.
    CBrelActor* AddActor(int32_t type, const Vector3& at);
    // Every message waiting for the address, in delivery order.
    std::vector<sGameMessage> Take(int32_t type, int32_t id);
    // The codes of the messages waiting for the address.
    std::vector<int32_t> Codes(int32_t type, int32_t id);
    // An interface manager with fonts and the bubble pictures, installed for
    // the fixture's lifetime.
    cInterfaceManager& Interface();
    void Advance(uint32_t milliseconds);

    TempDir dir{true};
    platform::ScopedTestClock clock{100000};
    GameStateScope game;
    RecordingServices services;
    LogCapture log;
    cMessageManager queue;
    cInputManager input;
    CGameMaster master;
    figuretest::RecordingTextures textures;
    CWorld world;
    bool localControl = true;
    std::vector<int32_t> closedTradeWindows;

private:
    bool Enter(std::unique_ptr<cItem> item, int32_t model, const Vector3& at);

    platform::gfx::DrawSystem drawSystem_{nullptr};
    std::unique_ptr<cInterfaceManager> interface_;
};

}  // namespace testsupport
