#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSoundSystem.h"
#include "core/cSystemServices.h"
#include "screens/frontend/cFrontEndHost.h"
#include "tests/ui/InterfaceTest.h"

namespace screentest {

// The display and a sound system as the system services of a test.
class FrontEndServices final : public cSystemServices {
public:
    explicit FrontEndServices(CD3DDisplay& display) : display_(display) {}
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    platform::gfx::DrawSystem* GetDrawSystem() override { return display_.GetDrawSystem(); }
    platform::gfx::Surface* GetBackBuffer() override { return display_.GetBackBuffer(); }
    platform::gfx::RenderDevice* GetRenderDevice() override { return display_.GetDevice(); }
    cSoundSystem* GetSoundSystem() override { return &sound; }
    bool IsServer() const override { return server; }
    bool IsClient() const override { return client; }
    cNetworkSession* GetNetworkSession() override { return session; }

    cSoundSystem sound;
    bool server = false;
    bool client = false;
    cNetworkSession* session = nullptr;

private:
    CD3DDisplay& display_;
};

// Counts what the screens ask of the game object.
class RecordingHost final : public cFrontEndHost {
public:
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    void RestartFrameClock() override { ++frameClockRestarts; }
    void RequestQuit() override { ++quits; }
    int32_t GetMovieStatus(int32_t index) const override {
        return index >= 0 && index < 15 ? status[static_cast<size_t>(index)] : 0;
    }
    bool SaveGame(const char* name) override {
        savedNames.emplace_back(name != nullptr ? name : "");
        return saveSucceeds;
    }
    int pauses = 0;
    int resumes = 0;
    int frameClockRestarts = 0;
    int quits = 0;
    std::array<int32_t, 15> status{};
    std::vector<std::string> savedNames;
    bool saveSucceeds = true;
};

// The headless interface of the toolkit's tests with the demo folder's
// front-end pictures, texts and sounds, a sound system and a recording
// front-end host.
class FrontEndTest : public uitest::InterfaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A left click through the interface manager: the press and the release
    // each routed by a frame of the manager.
    void Click(int32_t x, int32_t y);
    // Clicks the middle of the widget.
    void ClickWidget(int32_t id);
    // A click on the row of a list, as the player chooses a line.
    void ClickRow(int32_t listId, int32_t row);
    // Every message due for the address, taken out of the queue.
    std::vector<sGameMessage> Take(int32_t type, int32_t id) { return Drain(type, id); }
    int32_t WidgetCount() { return Manager().GetWidgetCount(); }

    std::unique_ptr<FrontEndServices> frontEndServices_;
    RecordingHost host_;
};

}  // namespace screentest
