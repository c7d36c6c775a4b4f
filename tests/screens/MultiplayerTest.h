#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cSystemServices.h"
#include "tests/support/ScriptedClient.h"
#include "tests/screens/FrontEndTest.h"

namespace screentest {

using testsupport::ScriptedClient;

// System services that make the joining side a ScriptedClient and the
// hosting side a recording session (or refuse it), and stop them under the
// engine lock as the system object does.
class MultiplayerServices final : public cSystemServices {
public:
    explicit MultiplayerServices(CD3DDisplay& display) : display_(display) {}
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    platform::gfx::DrawSystem* GetDrawSystem() override;
    platform::gfx::Surface* GetBackBuffer() override;
    cSoundSystem* GetSoundSystem() override { return &sound; }
    bool StartClient() override;
    bool StartServer(const char* password) override;
    bool StopNetwork() override;
    cNetworkSession* GetNetworkSession() override;
    bool IsServer() const override { return server; }
    bool IsClient() const override { return client; }
    int32_t GetGamePort() const override { return gamePort; }

    ScriptedClient* Client() const;

    cSoundSystem sound;
    bool serverStarts = true;
    bool server = false;
    bool client = false;
    int32_t gamePort = DEFAULT_GAME_PORT;
    int starts = 0;
    int stops = 0;
    // Set up each new joining side before the screens use it.
    std::function<void(ScriptedClient&)> prepareClient;
    std::unique_ptr<cNetworkObject> session;

private:
    CD3DDisplay& display_;
};

// The front end's fixture with MultiplayerServices installed.
class MultiplayerTest : public FrontEndTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of the manager and the given update until the condition
    // holds (at most about ten seconds of wall time for worker threads).
    template <typename Update, typename Condition>
    bool RunUntil(Update update, Condition condition) {
        for (int round = 0; round < 2000; ++round) {
            if (condition()) return true;
            update();
            Frame();
            SleepForWorker();
        }
        return condition();
    }
    static void SleepForWorker();
    // The caption of a bitmap button.
    std::string Caption(int32_t id);
    // Types into the focused field as the input manager collects it.
    void Type(const std::string& text);
    void PressEnter();

    std::unique_ptr<MultiplayerServices> multiplayer_;
};

}  // namespace screentest
