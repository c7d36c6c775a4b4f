#include "game/CSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/cSoundSystem.h"
#include "core/SystemTime.h"
#include "ui/cMovieScreen.h"
#include "effects/ParticleEngine.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/display/DisplayDeviceList.h"
#include "platform/gfx/DrawSystem.h"
#include "engine/textures/CBackdropTiles.h"
#include "engine/textures/CTextureManager.h"
#include "core/sGameMessage.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "ui/cInterfaceManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/FastSqrt.h"

namespace {

// The object itself is made without trouble and fails only in Init, so the system already holds it
// when its own Init gives up.
class FailingSoundSystem final : public cSoundSystem {
public:
    bool Init(const char*) override { return false; }
};

// A server that starts on the given try (1 = the first; 0 = never).
class StartingServer final : public cServerObject {
public:
    // Whether this server is up is fixed here through the session state. TestSystem counts the
    // tries and makes a new server for each one.
    StartingServer(bool up) : cServerObject(WITHOUT_ENGINE, 3000, true) { SetSessionState(up ? 0 : SESSION_STATE_FAILED); }
    // Counts the calls in place of the session's own work, so a test can see that the system's
    // tick reached the session.
    int32_t Tick() override {
        ++ticks;
        return 0;
    }
    int ticks = 0;
};

// Keeps the codes of forwarded messages in order and passes nothing on to the real client.
class RecordingClient final : public cClientObject {
public:
    RecordingClient() : cClientObject(WITHOUT_ENGINE) {}
    void ForwardMessage(const sGameMessage& message) override { forwarded.push_back(message.code); }
    std::vector<int32_t> forwarded;
};

// Set the switches before Init or StartServer, since the factories read them when called. The
// tries are counted over the object's whole life and do not restart with each StartServer.
class TestSystem final : public CSystem {
public:
    bool failSound = false;
    int serverUpOnTry = 0;
    int serverTries = 0;

protected:
    std::unique_ptr<cSoundSystem> MakeSoundSystem() override {
        if (failSound) return std::make_unique<FailingSoundSystem>();
        return CSystem::MakeSoundSystem();
    }
    std::unique_ptr<cClientObject> MakeClientObject() override { return std::make_unique<RecordingClient>(); }
    std::unique_ptr<cServerObject> MakeServerObject() override {
        ++serverTries;
        // The count is raised before the comparison and so starts at 1, which is why a
        // serverUpOnTry of 0 matches no try.
        return std::make_unique<StartingServer>(serverTries == serverUpOnTry);
    }
};

// These members are built before a test's own system and destroyed after it, so the window and the
// clock outlast every system that uses them.
class CSystemTest : public ::testing::Test {
protected:
    testsupport::TempDir dir{true};
    platform::ScopedTestClock clock{5000};
    platform::HeadlessWindow window;
};

TEST_F(CSystemTest, InitCreatesTheServicesInOrderAndRefusesASecondInit) {
    testsupport::LogCapture log;
    TestSystem system;
    ASSERT_TRUE(system.Init(&window, false));
    std::vector<std::string> steps;
    for (const std::string& line : log.Lines()) {
        // Keeps just the system's own lines, so other services may log in between, while the order
        // of the steps still has to match exactly.
        if (line.rfind("cSystem::", 0) == 0) steps.push_back(line);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"cSystem::Init: create display\n", "cSystem::Init: create renderer\n",
                                               "cSystem::Init: create input manager\n",
                                               "cSystem::Init: create sound system\n",
                                               "cSystem::Init: create texture manager\n",
                                               "cSystem::Init: returns\n"}));
    ASSERT_TRUE(system.display && system.renderer && system.textureManager && system.backdropTiles);
    EXPECT_FALSE(system.display->IsFullScreen());
    EXPECT_TRUE(IsParticleEngineStarted());
    // The square-root tables are built before anything else (nothing else
    // in this program builds them).
    EXPECT_EQ(FastSqrt(2.0f), std::sqrt(2.0f));
    ASSERT_NE(GetMovieScreen(), nullptr);
    EXPECT_EQ(GetMovieScreen()->GetBackBuffer(), system.display->GetBackBuffer());
    EXPECT_TRUE(system.IsInitialised());
    ASSERT_TRUE(system.soundSystem);
    EXPECT_TRUE(system.soundSystem->IsStarted());
    EXPECT_TRUE(system.interfaceManager && system.interfaceManager->IsActive());
    ASSERT_TRUE(system.markerPartitionManager);
    EXPECT_EQ(system.markerPartitionManager->GetNodeCount(), 600);
    EXPECT_TRUE(system.modelCache);

    cSoundSystem* before = system.soundSystem.get();
    // Cleared so that the empty log below speaks for the second Init alone: it must return before
    // its first step and leave the running services in place.
    log.Clear();
    EXPECT_FALSE(system.Init(&window, true));
    EXPECT_EQ(system.soundSystem.get(), before);
    EXPECT_TRUE(log.Lines().empty());

    system.Shutdown();
    EXPECT_FALSE(system.IsInitialised());
    EXPECT_FALSE(system.soundSystem || system.modelCache || system.interfaceManager ||
                 system.markerPartitionManager || system.display || system.renderer || system.textureManager ||
                 system.backdropTiles);
    // The movie screen and the particle engine are reached through global functions, not through
    // the system's members, so they are checked separately.
    EXPECT_EQ(GetMovieScreen(), nullptr);
    EXPECT_FALSE(IsParticleEngineStarted());
}

// A failed Init does not clean up after itself. What was made so far stays until Shutdown, which
// therefore has to be called after a failure too.
TEST_F(CSystemTest, FailedSoundSystemFailsInitAndShutdownReleasesWhatWasMade) {
    TestSystem system;
    system.failSound = true;
    EXPECT_FALSE(system.Init(&window, true));
    EXPECT_FALSE(system.IsInitialised());
    EXPECT_TRUE(system.soundSystem);  // left for the shutdown
    system.Shutdown();
    EXPECT_FALSE(system.soundSystem);
    EXPECT_FALSE(system.display);
    EXPECT_FALSE(system.renderer);
    EXPECT_EQ(GetMovieScreen(), nullptr);
}

// The second call covers repeated shutdown, and the empty log shows that neither call went through
// any logged step.
TEST_F(CSystemTest, ShutdownWithoutInitIsHarmless) {
    TestSystem system;
    testsupport::LogCapture log;
    system.Shutdown();
    system.Shutdown();
    EXPECT_FALSE(system.IsInitialised());
    EXPECT_FALSE(system.display);
    EXPECT_FALSE(system.networkObject);
    EXPECT_TRUE(log.Lines().empty());
    // The object is as new: it still starts.
    ASSERT_TRUE(system.Init(&window, false));
    EXPECT_TRUE(system.IsInitialised());
    system.Shutdown();
    EXPECT_FALSE(system.IsInitialised());
}

TEST_F(CSystemTest, AFailedDisplayFailsInitBeforeAnyOtherService) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(platform::gfx::MachineDesc& machine);
    };
    const Case cases[] = {
        {"no video memory for the screen", [](platform::gfx::MachineDesc& m) { m.videoMemoryBytes = 1000; }},
        {"no 3D device", [](platform::gfx::MachineDesc& m) { m.devices = {{}}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round changes a fresh default machine, so the first case's small video memory does
        // not carry over into the second.
        platform::gfx::MachineDesc machine = platform::gfx::MachineDesc::Default();
        c.change(machine);
        platform::gfx::DrawSystem drawSystem(nullptr, machine);
        // The display code now points at a local object, so the pointer has to be set back to null
        // before the round ends. The checks in between are all EXPECT, which lets the reset run
        // even when one fails.
        SetDisplayDrawSystem(&drawSystem);
        TestSystem system;
        testsupport::LogCapture log;
        EXPECT_FALSE(system.Init(&window, false));
        EXPECT_FALSE(system.IsInitialised());
        EXPECT_TRUE(log.Contains("cSystem::Init: create display\n"));
        EXPECT_FALSE(log.Contains("cSystem::Init: create renderer\n"));
        EXPECT_FALSE(system.renderer);
        EXPECT_FALSE(system.soundSystem);
        EXPECT_FALSE(system.textureManager);
        system.Shutdown();
        EXPECT_FALSE(system.display);
        SetDisplayDrawSystem(nullptr);
    }
}

TEST_F(CSystemTest, TickStampsTheSystemTimeAndStepsTheSession) {
    TestSystem system;
    // The time is already stamped on construction, from the clock's start at 5000; the tick then
    // brings it to 5000 + 16.
    EXPECT_EQ(system.systemTime, 5000u);
    system.serverUpOnTry = 1;
    ASSERT_TRUE(system.StartServer(""));
    clock->Advance(16);
    system.Tick();
    EXPECT_EQ(system.systemTime, 5016u);
    EXPECT_EQ(GetSystemTime(), 5016u);
    EXPECT_EQ(static_cast<StartingServer*>(system.networkObject.get())->ticks, 1);
}

// There is a first try and up to three retries, each after one line and a wait of 3000. Success on
// the second try costs one wait, on the fourth three, 9000 in all. A server that never starts
// costs the same 9000, as nothing is printed or waited for after the last failure.
TEST_F(CSystemTest, ServerRetriesWithOneLineAndWaitEach) {
    struct Case {
        int upOnTry;
        bool started;
        int lines;
        uint64_t slept;
    };
    for (const Case& c : {Case{1, true, 0, 0}, Case{2, true, 1, 3000}, Case{4, true, 3, 9000},
                          Case{0, false, 3, 9000}}) {
        // A clock for each round, so the slept time counts from zero and leaves out the rounds
        // before.
        platform::ScopedTestClock local(0);
        testsupport::LogCapture log;
        TestSystem system;
        system.serverUpOnTry = c.upOnTry;
        EXPECT_EQ(system.StartServer("secret"), c.started) << c.upOnTry;
        int lines = 0;
        // The comparison adds 1 for a matching line and 0 for any other.
        for (const std::string& line : log.Lines()) lines += line == "Server Init Failed....trying again\n";
        EXPECT_EQ(lines, c.lines) << c.upOnTry;
        EXPECT_EQ(local->Slept(), c.slept) << c.upOnTry;
        if (c.started) {
            EXPECT_TRUE(system.IsServer());
            EXPECT_EQ(system.networkObject->GetSessionPassword(), "secret");
            EXPECT_EQ(GetObjectStateManager().GetSlotSize(), clOBJECTSTATEMGR::SESSION_SLOT_SIZE);
        } else {
            // No half-started session is left behind after the last retry.
            EXPECT_FALSE(system.networkObject);
            EXPECT_FALSE(system.IsServer());
            EXPECT_EQ(GetObjectStateManager().GetSlotSize(), clOBJECTSTATEMGR::SLOT_SIZE);
        }
        // Puts the global slot size back, which the failing round at the end relies on when it
        // expects the normal size.
        system.StopNetwork();
    }
}

TEST_F(CSystemTest, OneSessionAtATime) {
    TestSystem system;
    ASSERT_TRUE(system.StartClient());
    EXPECT_EQ(GetObjectStateManager().GetSlotSize(), clOBJECTSTATEMGR::SESSION_SLOT_SIZE);
    EXPECT_FALSE(system.StartServer(""));
    EXPECT_FALSE(system.StartClient());
    EXPECT_TRUE(system.IsClient());
    EXPECT_TRUE(system.StopNetwork());
    EXPECT_FALSE(system.IsClient() || system.IsServer());
    EXPECT_EQ(GetObjectStateManager().GetSlotSize(), clOBJECTSTATEMGR::SLOT_SIZE);
    // With no session left there is nothing to stop, and the result says so.
    EXPECT_FALSE(system.StopNetwork());
    // The first try can still be the one that succeeds, because the StartServer refused above made
    // no server and so left the count at 0.
    system.serverUpOnTry = 1;
    EXPECT_TRUE(system.StartServer(""));
    system.StopNetwork();
}

TEST_F(CSystemTest, NetworkMessagesGoToTheSessionOnly) {
    TestSystem system;
    sGameMessage message;
    message.code = 20;
    // Without a session the message is refused and reported as not sent, not kept for later: the
    // client started next receives the code once, from the second call.
    EXPECT_FALSE(system.SendNetworkMessage(message));
    ASSERT_TRUE(system.StartClient());
    EXPECT_TRUE(system.SendNetworkMessage(message));
    EXPECT_EQ(static_cast<RecordingClient*>(system.networkObject.get())->forwarded, std::vector<int32_t>{20});
    system.StopNetwork();
}

}  // namespace
