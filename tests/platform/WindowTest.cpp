/*
 * Injects host input events into a window and checks what comes out on three sides: the window's
 * messages, the key state, and the records and focus state of the input devices. The fixture
 * installs its own devices and key state as the process-wide ones, so a window opened in a test
 * feeds them without being handed them. Tests that inject events pump the window or take its
 * messages before they look at the results. The later tests pick a backend through environment
 * variables, which are process-wide too and have to be put back.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MessageBox.h"
#include "platform/window/SdlWindow.h"

namespace {

using platform::InputEvent;
using platform::WindowMessage;
using platform::WindowMessageType;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both setters receive pointers to fixture members, so the globals are valid only while
        // this fixture lives. This has to happen before a test opens its window and injects
        // events.
        platform::SetInputDevices(&devices_);
        platform::SetKeyState(&keys_);
        // Sixteen records match the array in ReadFrame, so one read there can empty a full buffer.
        devices_.Keyboard().SetBufferSize(16);
        devices_.Mouse().SetBufferSize(16);
        devices_.Keyboard().Acquire();
        devices_.Mouse().Acquire();
    }
    void TearDown() override {
        // Clears the globals before devices_ and keys_ are destroyed; otherwise they would point
        // at dead members until the next SetUp.
        platform::SetInputDevices(nullptr);
        platform::SetKeyState(nullptr);
    }

    // Takes every waiting message, as the game's loop does.
    static std::vector<WindowMessage> Drain(platform::Window& window) {
        std::vector<WindowMessage> messages;
        WindowMessage message;
        // Peeking leaves the message in the queue, so RemoveMessage must follow each successful
        // peek or this loop would see the same message without end.
        while (window.PeekMessage(message)) {
            window.RemoveMessage(message);
            messages.push_back(message);
        }
        return messages;
    }

    platform::InputDevices devices_;
    platform::KeyState keys_;
};

// Characters come from two sources. The letter is typed by the Text event, not by its key press,
// while Backspace and Return type 8 and 13 straight from their key events. Five events therefore
// give four messages: 'h', 8, 8 and 13 come from Text, two Backspace presses and Return, and both
// H key events add none.
TEST_F(WindowTest, TypingBecomesCharactersKeyStateAndDeviceRecords) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    window.InjectEvent(InputEvent::Key(platform::SCAN_H, true));
    window.InjectEvent(InputEvent::Text('h'));
    window.InjectEvent(InputEvent::Key(platform::SCAN_H, false));
    window.InjectEvent(InputEvent::Key(platform::SCAN_BACK, true));
    window.InjectEvent(InputEvent::Key(platform::SCAN_BACK, true, true));  // auto-repeat
    window.InjectEvent(InputEvent::Key(platform::SCAN_RETURN, true));

    const auto messages = Drain(window);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].type, WindowMessageType::CHAR);
    EXPECT_EQ(messages[0].param, static_cast<uint32_t>('h'));
    EXPECT_EQ(messages[1].param, 8u);
    EXPECT_EQ(messages[2].param, 8u);  // repeats type again
    EXPECT_EQ(messages[3].param, 13u);

    EXPECT_TRUE(keys_.IsDown(platform::KEY_BACK));
    // H is already up again here, but the press in between is remembered until somebody queries
    // it, so a tap between two polls is not lost.
    EXPECT_EQ(keys_.Query('H'), platform::KeyState::PRESSED_SINCE_QUERY);
    // The four records are H down, H up, Backspace down and Return down. Text events leave no
    // record either.
    EXPECT_EQ(devices_.Keyboard().Pending(), 4u);  // the repeat is not a device event
}

// While Alt is held, key presses and releases arrive as SYSKEYDOWN and SYSKEYUP, and the Text
// event is swallowed. F10 is a system key without Alt, yet holding it does not turn the following
// Tab into one: that Tab arrives as a character.
TEST_F(WindowTest, AltCombinationsAreSystemKeysAndTypeNothing) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    window.InjectEvent(InputEvent::Key(platform::SCAN_LALT, true));
    window.InjectEvent(InputEvent::Key(platform::SCAN_TAB, true));
    window.InjectEvent(InputEvent::Text('x'));
    window.InjectEvent(InputEvent::Key(platform::SCAN_TAB, false));
    window.InjectEvent(InputEvent::Key(platform::SCAN_LALT, false));
    window.InjectEvent(InputEvent::Key(platform::SCAN_F10, true));
    window.InjectEvent(InputEvent::Key(platform::SCAN_TAB, true));

    const auto messages = Drain(window);
    const WindowMessageType expected[] = {WindowMessageType::SYSKEYDOWN, WindowMessageType::SYSKEYDOWN,
                                          WindowMessageType::SYSKEYUP,   WindowMessageType::SYSKEYUP,
                                          WindowMessageType::SYSKEYDOWN, WindowMessageType::CHAR};
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i].type, expected[i]) << i;
    // System key messages carry the scan code, whereas CHAR messages carry the character.
    EXPECT_EQ(messages[1].param, static_cast<uint32_t>(platform::SCAN_TAB));
    EXPECT_EQ(messages[5].param, 9u);  // Tab without Alt types a tab
}

TEST_F(WindowTest, CloseRunsThroughDestroyToQuit) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    std::vector<WindowMessageType> seen;
    // The procedure is entered twice by one dispatch: the default handling of CLOSE destroys the
    // window, and that calls the procedure again with DESTROY before DispatchMessage returns.
    // Without the call to DefaultProcedure the window would stay open.
    window.SetProcedure([&](const WindowMessage& message) {
        seen.push_back(message.type);
        return window.DefaultProcedure(message);
    });
    window.InjectEvent(InputEvent::Of(InputEvent::CLOSE_REQUEST));

    WindowMessage message;
    ASSERT_TRUE(window.PeekMessage(message));
    // Returns the CLOSE that was just peeked, which shows that peeking did not consume it.
    ASSERT_TRUE(window.GetMessage(message));
    EXPECT_EQ(message.type, WindowMessageType::CLOSE);
    window.DispatchMessage(message);
    EXPECT_FALSE(window.IsOpen());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], WindowMessageType::DESTROY);

    // GetMessage returns false for QUIT but still fills in the message. That false is what ends a
    // message loop, and param holds the exit code 0.
    EXPECT_FALSE(window.GetMessage(message));
    EXPECT_EQ(message.type, WindowMessageType::QUIT);
    EXPECT_EQ(message.param, 0u);
    window.Destroy();  // a second destroy sends nothing
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WindowTest, MouseAndFocusReachTheDevices) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    window.InjectEvent(InputEvent::Motion(4, -2));
    window.InjectEvent(InputEvent::Button(0, true));
    window.InjectEvent(InputEvent::Key(platform::SCAN_LSHIFT, true));
    window.PumpEvents();
    // The motion counts as two records, one for each axis, and the button press is the third.
    EXPECT_EQ(devices_.Mouse().Pending(), 3u);
    EXPECT_TRUE(keys_.IsDown(platform::KEY_SHIFT));

    window.InjectEvent(InputEvent::Of(InputEvent::FOCUS_LOST));
    window.PumpEvents();
    // No key-up was injected. Losing the focus releases held keys by itself, because the host may
    // deliver the real release to another window and Shift would otherwise stay down.
    EXPECT_FALSE(keys_.IsDown(platform::KEY_SHIFT));
    // Without the focus a device refuses to be acquired; the reader has to try again once the
    // focus is back.
    EXPECT_FALSE(devices_.Mouse().Acquire());
    window.InjectEvent(InputEvent::Of(InputEvent::FOCUS_GAINED));
    window.PumpEvents();
    EXPECT_TRUE(devices_.Mouse().Acquire());
}

// What the game's input manager reads from the mouse in each frame, as
// "L+" / "L-" for the left button's press and release, "R+" / "R-" for the
// right one's and "x" for a motion across.
std::string ReadFrame(platform::BufferedDevice& mouse) {
    platform::DeviceRecord records[16];
    // Read sets this to the number of records it delivered; entries beyond it are uninitialised.
    size_t count = 0;
    EXPECT_EQ(mouse.Read(records, 16, count), platform::BufferedDevice::READ_OK);
    std::string frame;
    for (size_t i = 0; i < count; ++i) {
        if (!frame.empty()) frame += ' ';
        if (records[i].offset == platform::MOUSE_X) {
            frame += 'x';
            continue;
        }
        // Whatever is neither MOUSE_X nor button 0 prints as the right button, so the events fed
        // to this helper must not contain vertical motion or a third button.
        frame += records[i].offset == platform::MOUSE_BUTTON_0 ? 'L' : 'R';
        frame += (records[i].data & platform::DEVICE_PRESSED) != 0 ? '+' : '-';
    }
    return frame;
}

InputEvent Left(bool down) { return InputEvent::Button(0, down); }
InputEvent Right(bool down) { return InputEvent::Button(1, down); }

// One row of the click table. Element i of pumped is injected before frame i and element i of read
// is what that frame must see, so both lists need the same length.
struct ClickCase {
    const char* name;
    std::vector<std::vector<InputEvent>> pumped;  // the host's events before each frame
    std::vector<std::string> read;                // what each frame reads
};

// A release is held back for one frame if its press has not been read yet, so that a reader
// polling once a frame sees the button down. In the double click, frame 0 reads only "L+"; the
// second press queues behind the held release, giving "L- L+" in frame 1, and the last release
// comes in frame 2. Each button is delayed on its own, and motion passes a waiting release.
TEST_F(WindowTest, AClickShorterThanAFrameIsAPressInOneFrameAndAReleaseInTheNext) {
    const std::vector<ClickCase> cases = {
        {"quick click", {{Left(true), Left(false)}, {}, {}}, {"L+", "L-", ""}},
        {"held across frames", {{Left(true)}, {Left(false)}, {}}, {"L+", "L-", ""}},
        {"released after the press was read", {{Left(true)}, {}, {Left(false)}}, {"L+", "", "L-"}},
        {"double click in one frame", {{Left(true), Left(false), Left(true), Left(false)}, {}, {}, {}},
         {"L+", "L- L+", "L-", ""}},
        {"both buttons tapped together", {{Left(true), Left(false), Right(true), Right(false)}, {}, {}},
         {"L+ R+", "L- R-", ""}},
        {"motion after the click is not held back", {{Left(true), Left(false), InputEvent::Motion(3, 0)}, {}},
         {"L+ x", "L-"}},
        {"a click in the frame after a quick one", {{Left(true), Left(false)}, {Left(true), Left(false)}, {}, {}},
         {"L+", "L- L+", "L-", ""}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is new for each case but the mouse is the fixture's, so a case has to end
        // with its buttons released and read, or the next one would start with leftovers.
        platform::HeadlessWindow window;
        ASSERT_TRUE(window.Open({"test", false}));
        ASSERT_EQ(c.pumped.size(), c.read.size());
        for (size_t frame = 0; frame < c.pumped.size(); ++frame) {
            for (const InputEvent& event : c.pumped[frame]) window.InjectEvent(event);
            window.PumpEvents();
            EXPECT_EQ(ReadFrame(devices_.Mouse()), c.read[frame]) << "frame " << frame;
        }
    }
}

// All four events are handled in one pump, so the release is still waiting when the focus goes.
// Neither the press nor the release may survive, and the next click must start with a plain "L+",
// not with a stale "L-" before it.
TEST_F(WindowTest, LosingTheFocusDropsAHeldBackRelease) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    window.InjectEvent(Left(true));
    window.InjectEvent(Left(false));
    window.InjectEvent(InputEvent::Of(InputEvent::FOCUS_LOST));
    window.InjectEvent(InputEvent::Of(InputEvent::FOCUS_GAINED));
    window.PumpEvents();
    // The loss of focus also ended the acquisition made in SetUp, so the mouse is acquired again
    // before it is read.
    ASSERT_TRUE(devices_.Mouse().Acquire());
    EXPECT_EQ(ReadFrame(devices_.Mouse()), "");
    window.InjectEvent(Left(true));
    window.PumpEvents();
    EXPECT_EQ(ReadFrame(devices_.Mouse()), "L+");
}

TEST_F(WindowTest, ThePointerLeavingAndEnteringTheWindowIsKeptForTheEdgeScroll) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    // The pointer counts as inside until the host says otherwise.
    EXPECT_TRUE(devices_.IsPointerInWindow());
    window.InjectEvent(InputEvent::Position(799, 300));
    window.InjectEvent(InputEvent::Of(InputEvent::POINTER_LEFT));
    window.PumpEvents();
    EXPECT_FALSE(devices_.IsPointerInWindow());
    // Where the pointer went out stays the cursor's place.
    EXPECT_EQ(devices_.Mouse().Pending(), 2u);
    window.InjectEvent(InputEvent::Of(InputEvent::POINTER_ENTERED));
    window.PumpEvents();
    EXPECT_TRUE(devices_.IsPointerInWindow());
}

TEST_F(WindowTest, HeadlessSettingGivesAWindowWithoutDisplay) {
    // The test runner sets ZARN2_VIDEO=headless, as CI does.
    auto window = platform::CreateMainWindow("Zarn 2");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsHeadless());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->NativeHandle(), nullptr);
}

// An explicit wish for a window fails with null when no display is there, while an empty setting
// falls back to a headless one. The setting's letter case does not matter.
TEST_F(WindowTest, VideoSettingChoosesTheBackend) {
    // A video driver that does not exist stands for a machine without a
    // display; "dummy" for one with a display.
    struct Case {
        const char* video;
        const char* driver;
        bool opens;
        bool headless;
    };
    const Case cases[] = {
        {"", "no-such-driver", true, true},        // nobody asked for a window: run headless
        {"window", "no-such-driver", false, false},
        {"fullscreen", "no-such-driver", false, false},
        {"window", "dummy", true, false},
        {"WINDOW", "dummy", true, false},
        {"", "dummy", true, false},
        {"headless", "dummy", true, true},
    };
    for (const Case& c : cases) {
        // The last argument makes setenv overwrite the value left by the previous row. Both
        // variables must be set before CreateMainWindow is called.
        setenv("ZARN2_VIDEO", c.video, 1);
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        auto window = platform::CreateMainWindow("Zarn 2");
        EXPECT_EQ(window != nullptr, c.opens) << c.video << " / " << c.driver;
        if (window) {
            EXPECT_EQ(window->IsHeadless(), c.headless) << c.video << " / " << c.driver;
            window->Destroy();
        }
    }
    // Restores the runner's setting, which the headless test above relies on if it runs later in
    // the same process.
    setenv("ZARN2_VIDEO", "headless", 1);
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(WindowTest, SdlWindowOpensPumpsAndClosesUnderTheDummyDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = platform::CreateSdlWindow();
    ASSERT_TRUE(window->Open({"Zarn 2", false}));
    EXPECT_FALSE(window->IsHeadless());
    EXPECT_NE(window->NativeHandle(), nullptr);
    window->ShowCursor(false);

    window->InjectEvent(InputEvent::Key(platform::SCAN_A, true));
    window->InjectEvent(InputEvent::Text('a'));
    WindowMessage message;
    // Pumping repeatedly neither drops nor needs to deliver the queued character; it waits until
    // GetMessage takes it.
    for (int frame = 0; frame < 3; ++frame) window->PumpEvents();
    ASSERT_TRUE(window->GetMessage(message));
    EXPECT_EQ(message.type, WindowMessageType::CHAR);
    EXPECT_EQ(message.param, static_cast<uint32_t>('a'));

    window->ShowCursor(true);
    window->Destroy();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->GetMessage(message));
    EXPECT_EQ(message.type, WindowMessageType::QUIT);

    // Deleting an open window closes it without calling the procedure.
    auto second = platform::CreateSdlWindow();
    ASSERT_TRUE(second->Open({"Zarn 2", true}));
    int calls = 0;
    // Any call would raise the counter, including the DESTROY that an explicit Destroy sends.
    second->SetProcedure([&](const WindowMessage&) { return ++calls; });
    second.reset();
    EXPECT_EQ(calls, 0);
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(WindowTest, HeadlessMessageBoxWritesToStandardError) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    platform::SetMainWindow(&window);
    ::testing::internal::CaptureStderr();
    platform::ShowMessageBox("Zarn 2", "The install source is missing.");
    const std::string output = ::testing::internal::GetCapturedStderr();
    // The window is a local, so the global pointer is cleared before it goes out of scope.
    platform::SetMainWindow(nullptr);
    EXPECT_EQ(output, "Zarn 2: The install source is missing.\n");
}

}  // namespace
