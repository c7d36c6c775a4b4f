/*
 * Builds a game environment afresh for each test, in two layers. The lower one copies the demo
 * data, fills a system object and publishes it and the queue through global setters; the upper one
 * adds an interface manager that records messages and initialises the game object on top. TearDown
 * undoes the layers in the opposite order, so a derived fixture calls its base's SetUp first and
 * its base's TearDown last. The helpers that add or find actors work on the game's world and need
 * that SetUp done.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundSystem.h"
#include "core/StringTable.h"
#include "core/DebugLog.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/textures/CBackdropTiles.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CBrelActor.h"
#include "rules/CGameEffect.h"
#include "rules/CParty.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/TempDir.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoData.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace testsupport {

// A system object with a headless display and the demo data folder, the
// string table and a game queue installed; the game object is the test's.
class CGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
        ASSERT_TRUE(LoadStringTable());
        system.soundSystem = std::make_unique<cSoundSystem>();
        // The worlds need a display and the backdrop streamer.
        SetDisplayDrawSystem(&drawSystem);
        system.display = std::make_unique<CD3DDisplay>();
        ASSERT_EQ(system.display->Initialize(&displayWindow, nullptr, &drawSystem.Devices(0)[0].id, nullptr, 6), 0u);
        BackdropDevice backdrop;
        // These three handles are read from the display, so the streamer can be built only after
        // Initialize has succeeded.
        backdrop.drawSystem = system.display->GetDrawSystem();
        backdrop.device = system.display->GetDevice();
        backdrop.depthBuffer = system.display->GetDepthBuffer();
        system.backdropTiles = std::make_unique<CBackdropTiles>(backdrop);
        SetSystem(&system);
        SetMessageManager(&queue);
        SetDebugLogging(false);
    }
    void TearDown() override {
        // The globals point at members of this fixture and must be cleared before those members
        // are destroyed.
        SetMessageManager(nullptr);
        SetSystem(nullptr);
        // The streamer was built on the display's device, so it is released first.
        system.backdropTiles.reset();
        system.display.reset();
        SetDisplayDrawSystem(nullptr);
        SetDebugLogging(false);
        FreeStringTable();
    }
    void WriteCheats(const std::string& text) { ASSERT_TRUE(forge::WriteTextFile(dir.File("data/cheats.txt"), text)); }
    // CheatLines(2, 1) gives eight lines: the third is "nonsense 1", the others a demo keyword
    // followed by " 1". A wrongLine outside 0 to 7, such as -1, leaves every keyword in place.
    std::string CheatLines(int wrongLine, int value) {
        std::string text;
        for (int line = 0; line < 8; ++line) {
            text += (line == wrongLine ? std::string("nonsense") : std::string(forge::DemoCheatKeyword(line))) + " " +
                    std::to_string(value) + "\n";
        }
        return text;
    }

    testsupport::TempDir dir{true};
    platform::ScopedTestClock clock{1000};
    cMessageManager queue;
    platform::gfx::DrawSystem drawSystem{nullptr};
    platform::HeadlessWindow displayWindow;
    // Declared last, so destroyed first, while the window and draw system its display was
    // initialised with still exist.
    CSystem system;
};

// Keeps the lines the message panel was asked to show.
class RecordingInterface final : public cInterfaceManager {
public:
    int32_t ShowMessage(const char* text, int32_t, int32_t, float, float, float, float, bool, bool) override {
        shown.emplace_back(text);
        return -1;
    }
    std::vector<std::string> shown;
};

class CGamePartyTest : public CGameTest {
protected:
    void SetUp() override {
        CGameTest::SetUp();
        auto recording = std::make_unique<RecordingInterface>();
        // The system takes ownership below; this plain pointer lets tests read the recorded lines
        // and dangles once TearDown resets the manager.
        interface = recording.get();
        system.interfaceManager = std::move(recording);
        ASSERT_TRUE(game.Init());
    }
    void TearDown() override {
        // The game member outlives TearDown, so it is shut down here, while the system, queue and
        // interface manager are still installed.
        game.Exit();
        system.interfaceManager.reset();
        CGameTest::TearDown();
    }
    // Adds a character of the type at the position; returns its id.
    int32_t AddActor(const char* name, int32_t type, float x, float y) {
        auto actor = std::make_unique<cActor>();
        actor->thingType = type;
        actor->SetKindName(name);
        actor->SetPosition(Vector3(x, y, 0.0f));
        cActor* added = actor.get();
        EXPECT_TRUE(game.GetWorld()->GetActorList().Add(std::move(actor)));
        return static_cast<int32_t>(added->id);
    }
    // Adds a rules actor of the type at the position, carrying the effects.
    int32_t AddRulesActor(int32_t type, float x, std::initializer_list<int16_t> effects = {}) {
        auto actor = std::make_unique<CBrelActor>();
        actor->thingType = type;
        actor->SetPosition(Vector3(x, 0.0f, 0.0f));
        size_t slot = 0;
        // Slots fill from 0 in list order: {5, 9} puts effect 5 in slot 0 and 9 in slot 1. The
        // list must not be longer than the actor's slots.
        for (int16_t effect : effects) actor->gameEffects[slot++] = std::make_unique<CGameEffect>(effect);
        CBrelActor* added = actor.get();
        EXPECT_TRUE(game.GetWorld()->GetActorList().Add(std::move(actor)));
        return static_cast<int32_t>(added->id);
    }
    // Null for an id made by AddActor, whose object is a plain cActor and fails the cast.
    CBrelActor* RulesActor(int32_t id) {
        return dynamic_cast<CBrelActor*>(game.GetWorld()->GetActorList().FindById(static_cast<uint32_t>(id)));
    }
    cActor* Actor(int32_t id) {
        return dynamic_cast<cActor*>(game.GetWorld()->GetActorList().FindById(static_cast<uint32_t>(id)));
    }
    CParty& Party() { return game.GetGameMaster()->GetParty(); }

    CGame game;
    RecordingInterface* interface = nullptr;
};

}  // namespace testsupport
