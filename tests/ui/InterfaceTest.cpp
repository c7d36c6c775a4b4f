/*
 * Builds the world an interface test runs in: a display, a message queue, an input manager, a
 * clock the test moves by hand and one interface manager, registered globally for the widgets to
 * find. SetUp ends by writing fonts and making the manager. A test then adds widgets, activates
 * them with Show, posts mouse input, runs Frame and reads the outcome from the queue or the back
 * buffer. Mouse helpers only queue messages, so a press and its release each need a Frame of their
 * own.
 */
#include "tests/ui/InterfaceTest.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "engine/display/DisplayDeviceList.h"
#include "platform/gfx/Surface.h"
#include "tests/support/Surfaces.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "ui/cInterfaceMenu.h"

namespace uitest {

forge::ForgedFont InterfaceTest::DefaultFont() {
    std::vector<forge::GlyphCell> cells;
    for (int c = 32; c <= 126; ++c) cells.push_back(forge::GlyphCell{static_cast<char>(c), 10, 13});
    // Each glyph but the space is one solid block, so a pixel test may probe anywhere in a
    // character: text at (20, 20) already shows its colour at (25, 25).
    return forge::BuildFont(cells, [](char c, int32_t, int32_t) -> uint32_t { return c == ' ' ? 0 : 0xFFFFFF; });
}

void InterfaceTest::SetUp() {
    StampSystemTime();
    SetDisplayDrawSystem(&drawSystem_);
    const platform::gfx::DeviceId hardware = drawSystem_.Devices(0)[0].id;
    ASSERT_EQ(display_.Initialize(&window_, nullptr, &hardware, nullptr, DISPLAY_BACK_BUFFER | DISPLAY_DEPTH_BUFFER),
              0u);
    services_ = std::make_unique<DisplayServices>(display_);
    SetSystemServices(services_.get());
    SetMessageManager(&queue_);
    queue_.SetForwarder(&forwarder_);
    SetInputManager(&input_);
    state_.state.gameMode = GAME_MODE_PLAY;
    UseFont(DefaultFont());
}

void InterfaceTest::TearDown() {
    // The test framework runs TearDown even after a fatal failure in SetUp, when there may be no
    // manager yet.
    if (manager_ != nullptr) SetInterfaceManager(nullptr);
    manager_.reset();
    SetInputManager(nullptr);
    queue_.SetForwarder(nullptr);
    SetMessageManager(nullptr);
    SetSystemServices(nullptr);
    display_.ReleaseAll();
    SetDisplayDrawSystem(nullptr);
}

void InterfaceTest::UseFont(const forge::ForgedFont& font) {
    // The fonts must be on disk before MakeManager, whose LoadFonts reads them. Widget ids from
    // the previous manager are void afterwards.
    for (int i = 0; i < cInterfaceManager::INTERFACE_FONT_COUNT; ++i) {
        ASSERT_TRUE(forge::WriteFont("data/fonts/font" + std::to_string(i), font));
    }
    MakeManager();
}

void InterfaceTest::MakeManager() {
    if (manager_ != nullptr) SetInterfaceManager(nullptr);
    // Destroys the old manager before the new one is constructed, so two never exist at once.
    manager_.reset();
    manager_ = std::make_unique<cInterfaceManager>();
    SetInterfaceManager(manager_.get());
    manager_->LoadFonts();
    manager_->SetDestSurface(display_.GetBackBuffer());
    ASSERT_TRUE(manager_->Activate(display_.GetDrawSystem()));
}

void InterfaceTest::Advance(uint32_t milliseconds) {
    clock_->Advance(milliseconds);
    StampSystemTime();
}

void InterfaceTest::Frame(uint32_t milliseconds) {
    // The clock moves first, so Update sees a system time that already includes the elapsed
    // milliseconds.
    Advance(milliseconds);
    manager_->Update(static_cast<float>(milliseconds));
}

void InterfaceTest::PostMouse(int32_t code) {
    // The message carries no coordinates, which is why the callers move the mouse first.
    queue_.PostMessage(ADDRESS_INPUT_MANAGER, 0, ADDRESS_INTERFACE, -1, code, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0,
                       0);
}

void InterfaceTest::LeftPress(int32_t x, int32_t y) {
    MoveMouse(x, y);
    PostMouse(GAMEMESSAGE_LBUTTON_DOWN);
}

void InterfaceTest::LeftRelease(int32_t x, int32_t y) {
    MoveMouse(x, y);
    PostMouse(GAMEMESSAGE_LBUTTON_UP);
}

void InterfaceTest::RightPress(int32_t x, int32_t y) {
    MoveMouse(x, y);
    PostMouse(GAMEMESSAGE_RBUTTON_DOWN);
}

void InterfaceTest::RightRelease(int32_t x, int32_t y) {
    MoveMouse(x, y);
    PostMouse(GAMEMESSAGE_RBUTTON_UP);
}

int32_t InterfaceTest::Show(int32_t id) {
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(manager_->SetObjectDestSurface(id, manager_->GetDestSurface()));
    EXPECT_TRUE(manager_->ActivateObject(id, manager_->GetDrawSystem()));
    EXPECT_TRUE(manager_->ShowObject(id, true));
    return id;
}

std::vector<sGameMessage> InterfaceTest::Drain(int32_t type, int32_t id) {
    std::vector<sGameMessage> taken;
    sGameMessage message;
    while (queue_.GetMessage(message, type, id) != 0) taken.push_back(message);
    return taken;
}

cInterfaceMenu* InterfaceTest::Menu(int32_t id) const {
    return dynamic_cast<cInterfaceMenu*>(manager_->GetObject(id));
}

std::vector<std::string> InterfaceTest::MenuItems(int32_t id) const {
    std::vector<std::string> items;
    const cInterfaceMenu* menu = Menu(id);
    // An id that is not a menu gives an empty list, just like a menu without items.
    for (int32_t n = 0; menu != nullptr && n < menu->GetItemCount(); ++n) items.push_back(menu->GetItemText(n));
    return items;
}

uint16_t InterfaceTest::Pixel(int32_t x, int32_t y) const {
    return testsupport::SurfaceWord(*display_.GetBackBuffer(), static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

void InterfaceTest::FillScreen(uint16_t colour) {
    platform::gfx::BltFx fx;
    // The colour is a raw 16-bit pixel word, as Pixel returns it.
    fx.fillColor = colour;
    display_.GetBackBuffer()->Blt(nullptr, nullptr, nullptr, platform::gfx::BLT_COLOR_FILL, &fx);
}

void InterfaceTest::WritePicture(const std::string& name, uint32_t width, uint32_t height, uint32_t colour) {
    // The colour here is 24-bit: 0x404040 reads back from a 5-6-5 screen as 0x4208.
    ASSERT_TRUE(forge::WriteFile(name, forge::BuildBmp24(width, height, std::vector<uint32_t>(width * height, colour))));
}

}  // namespace uitest
