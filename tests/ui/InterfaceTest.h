#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cInputManager.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "engine/display/CD3DDisplay.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/TempDir.h"
#include "tools/forge/font/FontWriter.h"
#include "ui/cInterfaceManager.h"

class cInterfaceMenu;

namespace uitest {

// The display's surfaces and device as the system services of a test.
class DisplayServices final : public cSystemServices {
public:
    explicit DisplayServices(CD3DDisplay& display) : display_(display) {}
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    platform::gfx::DrawSystem* GetDrawSystem() override { return display_.GetDrawSystem(); }
    platform::gfx::Surface* GetBackBuffer() override { return display_.GetBackBuffer(); }
    platform::gfx::RenderDevice* GetRenderDevice() override { return display_.GetDevice(); }

private:
    CD3DDisplay& display_;
};

// Keeps every message posted with the network flag.
class RecordingForwarder final : public cMessageForwarder {
public:
    bool IsServer() const override { return true; }
    int32_t GetLocalPlayerId() const override { return 0; }
    void ForwardMessage(const sGameMessage& message) override { forwarded.push_back(message); }

    std::vector<sGameMessage> forwarded;
};

// A headless screen with everything the interface reads: a display with a
// back buffer and a 3D device, a settable clock, the message queue, the
// input manager, a game state in play, a working folder holding the five
// interface fonts, and an activated interface manager.
class InterfaceTest : public testing::Test {
protected:
    static constexpr uint32_t START_TIME = 10000;

    void SetUp() override;
    void TearDown() override;

    // Every printable character a white block 10 wide and 13 high, the
    // space empty.
    static forge::ForgedFont DefaultFont();
    // Writes the font as all five interface fonts and makes a new manager
    // that loads them.
    void UseFont(const forge::ForgedFont& font);
    void MakeManager();
    cInterfaceManager& Manager() { return *manager_; }

    // Advances the clock and runs one manager update of that many ms.
    void Frame(uint32_t milliseconds = 16);
    // Advances the clock and stamps the system time, without an update.
    void Advance(uint32_t milliseconds);
    void MoveMouse(int32_t x, int32_t y) { input_.SetMousePosition(x, y); }
    // Posts a mouse-button message to the interface as the input manager
    // does (codes 10 to 13).
    void PostMouse(int32_t code);
    void LeftPress(int32_t x, int32_t y);
    void LeftRelease(int32_t x, int32_t y);
    void RightPress(int32_t x, int32_t y);
    void RightRelease(int32_t x, int32_t y);
    // Gives the widget the back buffer, activates and shows it; its id.
    int32_t Show(int32_t id);
    // Takes every due message for the address out of the queue.
    std::vector<sGameMessage> Drain(int32_t type, int32_t id);
    uint16_t Pixel(int32_t x, int32_t y) const;
    // The pop-up menu of the id (null for another widget), and its item
    // texts in order (none without the menu).
    cInterfaceMenu* Menu(int32_t id) const;
    std::vector<std::string> MenuItems(int32_t id) const;
    void FillScreen(uint16_t colour);
    // Writes a 24-bit picture of one colour (0x00RRGGBB) into the folder.
    void WritePicture(const std::string& name, uint32_t width, uint32_t height, uint32_t colour);

    platform::ScopedTestClock clock_{START_TIME};
    testsupport::TempDir folder_{true};
    platform::HeadlessWindow window_;
    platform::gfx::DrawSystem drawSystem_{nullptr};
    CD3DDisplay display_;
    std::unique_ptr<DisplayServices> services_;
    cMessageManager queue_;
    RecordingForwarder forwarder_;
    cInputManager input_;
    testsupport::GameStateScope state_;
    std::unique_ptr<cInterfaceManager> manager_;
};

}  // namespace uitest
