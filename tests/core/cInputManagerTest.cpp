/*
 * Feeds injected events to the input manager and checks the messages it posts, the mouse position
 * and the typed text. Events enter through a headless window; Frame first dispatches the window
 * messages, which bring characters to OnChar, and then calls Poll, which handles the recorded
 * buttons, keys and motion. Posts land in the message queue, where Drain collects them by
 * receiver. The queue and the devices are installed through process-wide pointers, so they must be
 * set before Init and cleared after Shutdown. The input mode decides who receives a post and
 * whether characters are collected.
 */
#include "core/cInputManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageManager.h"
#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

using platform::InputEvent;

// Only the code and the first parameter of a message are compared. The defaulted equality lets
// whole lists be checked at once, including their order.
struct Posted {
    int32_t code;
    int32_t p1;
    bool operator==(const Posted&) const = default;
};

// Counts the messages handed on with the network flag.
class RecordingForwarder final : public cMessageForwarder {
public:
    bool IsServer() const override { return true; }
    int32_t GetLocalPlayerId() const override { return 0; }
    void ForwardMessage(const sGameMessage& message) override { forwarded.push_back(message.code); }
    std::vector<int32_t> forwarded;
};

class cInputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file must exist before Init, which reads the key bindings from it. Each line holds a
        // key and a command separated by a tab; keys not listed here, such as Q, have no command.
        ASSERT_TRUE(forge::WriteTextFile("keymap.txt",
                                         "F1\tSHOW_HELP\r\nSPACE\tDIALOG_CONTINUE\r\nTAB\tNEXT_CHAR\r\n"));
        StampSystemTime();
        // Queue and devices are installed before Init, which prepares the devices and gives each
        // one a buffer of 1500 events.
        SetMessageManager(&queue_);
        platform::SetInputDevices(&devices_);
        ASSERT_TRUE(window_.Open({"test", false}));
        ASSERT_TRUE(input_.Init(&window_));
        // The window's procedure hands typed characters to the input manager.
        window_.SetProcedure([this](const platform::WindowMessage& message) {
            // Typed text reaches the input manager only through this branch. Without it, OnChar
            // would never be called and the text buffer would stay empty.
            if (message.type == platform::WindowMessageType::CHAR) return input_.OnChar(message.param);
            return window_.DefaultProcedure(message);
        });
    }
    void TearDown() override {
        // Shutdown comes first, while the devices and the queue are still installed. The pointers
        // are then cleared, because the objects they point to are members that end with the test.
        input_.Shutdown();
        platform::SetInputDevices(nullptr);
        SetMessageManager(nullptr);
    }

    // Delivers the injected events as the frame loop does: window messages
    // are dispatched, then the input manager polls.
    void Frame() {
        platform::WindowMessage message;
        while (window_.PeekMessage(message)) {
            // PeekMessage leaves the message in the window's queue, so it is the removal that lets
            // this loop come to an end.
            window_.RemoveMessage(message);
            window_.DispatchMessage(message);
        }
        input_.Poll();
    }

    std::vector<Posted> Drain(int32_t type, int32_t id) {
        std::vector<Posted> posted;
        sGameMessage message;
        // GetMessage returns the code of the message it took out, or 0 when none matches, which
        // ends the loop. Each message must also name the input manager with id 0 as its sender.
        while (queue_.GetMessage(message, type, id) != 0) {
            EXPECT_EQ(message.senderType, ADDRESS_INPUT_MANAGER);
            EXPECT_EQ(message.senderId, 0);
            posted.push_back({message.code, message.p1});
        }
        return posted;
    }

    void Click(int button) {
        // Press and release are injected together, but the release is posted only by the poll
        // after the one that posts the press. Tests that expect button-up messages therefore call
        // Frame twice.
        window_.InjectEvent(InputEvent::Button(button, true));
        window_.InjectEvent(InputEvent::Button(button, false));
    }
    void Tap(int scanCode) {
        window_.InjectEvent(InputEvent::Key(scanCode, true));
        window_.InjectEvent(InputEvent::Key(scanCode, false));
    }
    void Type(const std::string& text) {
        // Text goes in as characters, not as key presses. The cast keeps a character above 127
        // from becoming a negative number where char is signed.
        for (char c : text) window_.InjectEvent(InputEvent::Text(static_cast<uint8_t>(c)));
    }

    // Members are destroyed in reverse order, so the input manager goes first and the temporary
    // folder and the test clock last. Keep this order, as the manager works with the window, the
    // devices and the queue.
    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{5000};
    cMessageManager queue_;
    platform::InputDevices devices_;
    platform::HeadlessWindow window_;
    cInputManager input_;
};

TEST_F(cInputManagerTest, StartsWithTheDocumentedValues) {
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    // The pointer starts in the middle of its range of 0 to 800 by 0 to 600.
    EXPECT_EQ(input_.GetMouseX(), 400);
    EXPECT_EQ(input_.GetMouseY(), 300);
    EXPECT_FLOAT_EQ(input_.GetMouseSpeed(), 2.0f);
    // Entry is on from the start, even in play mode. Characters are still collected only in text
    // mode, so both conditions have to hold.
    EXPECT_TRUE(input_.IsTextEntryOn());
    EXPECT_EQ(input_.GetTextLength(), 0);
    EXPECT_EQ(devices_.Keyboard().GetBufferSize(), 1500u);
    EXPECT_EQ(devices_.Mouse().GetBufferSize(), 1500u);
}

TEST_F(cInputManagerTest, RoutesButtonsAndKeyCommandsByInputMode) {
    const Posted leftDown{GAMEMESSAGE_LBUTTON_DOWN, 0}, leftUp{GAMEMESSAGE_LBUTTON_UP, 0};
    const Posted rightDown{GAMEMESSAGE_RBUTTON_DOWN, 0}, rightUp{GAMEMESSAGE_RBUTTON_UP, 0};
    const Posted help{GAMEMESSAGE_KEY_COMMAND, KEYCOMMAND_SHOW_HELP};
    const Posted keyContinue{GAMEMESSAGE_KEY_COMMAND, KEYCOMMAND_DIALOG_CONTINUE};
    const Posted dialogContinue{GAMEMESSAGE_DIALOG_CONTINUE, 0};
    struct Case {
        int32_t mode;
        std::vector<Posted> interface, game, conversation;
    };
    // In play mode the game gets presses, key commands and releases, and the interface gets the
    // left release as well. In conversation mode the space key turns into a dialog message of its
    // own, while F1 remains a key command. Modes 0 and 7 match no known mode, and everything that
    // happens in them is dropped.
    const Case cases[] = {
        {INPUTMODE_INTERFACE, {leftDown, rightDown, leftUp, rightUp}, {}, {}},
        {INPUTMODE_CONVERSATION, {leftDown, rightDown, leftUp, rightUp}, {}, {help, dialogContinue}},
        {INPUTMODE_PLAY, {leftUp}, {leftDown, rightDown, help, keyContinue, leftUp, rightUp}, {}},
        {INPUTMODE_TEXT, {leftDown, rightDown, leftUp, rightUp}, {}, {}},
        {0, {}, {}, {}},
        {7, {}, {}, {}},
    };
    for (const Case& c : cases) {
        input_.SetInputMode(c.mode);
        Click(0);
        Click(1);
        Click(2);                        // the middle button is not used
        Tap(platform::SCAN_F1);
        Tap(platform::SCAN_Q);           // unbound
        Tap(platform::SCAN_SPACE);
        // This frame posts both presses and the key commands, and the next one the releases. That
        // is why leftUp and rightUp stand last in the game's list, behind the two commands.
        Frame();
        Frame();  // the clicks' releases
        EXPECT_EQ(Drain(ADDRESS_INTERFACE, -1), c.interface) << "mode " << c.mode;
        EXPECT_EQ(Drain(ADDRESS_GAME, 0), c.game) << "mode " << c.mode;
        EXPECT_EQ(Drain(ADDRESS_CONVERSATION, 0), c.conversation) << "mode " << c.mode;
        // An empty queue shows that nothing went to a fourth receiver, and that the next mode
        // starts without leftovers.
        EXPECT_EQ(queue_.GetCount(), 0) << "mode " << c.mode;
    }
}

TEST_F(cInputManagerTest, EveryPostCarriesTheNetworkFlag) {
    RecordingForwarder forwarder;
    queue_.SetForwarder(&forwarder);
    Click(0);
    Tap(platform::SCAN_TAB);
    Frame();
    Frame();
    // The forwarder is local to this test while the queue lives on in the fixture, so it is taken
    // out before it goes away.
    queue_.SetForwarder(nullptr);
    // One click gives two button-up entries, because in play mode the left release is posted once
    // to the game and once to the interface.
    const std::vector<int32_t> expected = {GAMEMESSAGE_LBUTTON_DOWN, GAMEMESSAGE_KEY_COMMAND, GAMEMESSAGE_LBUTTON_UP,
                                           GAMEMESSAGE_LBUTTON_UP};
    EXPECT_EQ(forwarder.forwarded, expected);
}

TEST_F(cInputManagerTest, MouseMotionIsScaledTruncatedAndClamped) {
    struct Step {
        float speed;
        int dx, dy;
        int x, y;  // position after the step
    };
    // Each step starts where the one before it ended, the first at 400, 300. It is the scaled
    // motion that is cut, not the sum: in the second step 290 - 1.5 would be 288.5, but -1.5 is
    // cut to -1 first and gives 289.
    const Step steps[] = {
        {2.0f, 10, -5, 420, 290},     // the default factor doubles the motion
        {0.5f, 3, -3, 421, 289},      // 1.5 and -1.5 truncate toward zero
        {2.0f, -1000, 0, 0, 289},     // far left stays at 0
        {1.0f, 5000, 5000, 800, 600}, // the right and bottom ends are 800 and 600
        {1.0f, -1, -1, 799, 599},
    };
    for (const Step& step : steps) {
        input_.SetMouseSpeed(step.speed);
        window_.InjectEvent(InputEvent::Motion(step.dx, step.dy));
        Frame();
        EXPECT_EQ(input_.GetMouseX(), step.x) << step.dx;
        EXPECT_EQ(input_.GetMouseY(), step.y) << step.dy;
    }
    // A wheel event only clamps a position set from outside.
    input_.SetMousePosition(900, -20);
    window_.InjectEvent(InputEvent::Wheel(1));
    Frame();
    EXPECT_EQ(input_.GetMouseX(), 800);
    EXPECT_EQ(input_.GetMouseY(), 0);
}

TEST_F(cInputManagerTest, APointerPutAtAPixelIsTakenAsItIsWhateverTheSpeed) {
    struct Step {
        InputEvent event;
        int x, y;
    };
    // A position given directly is limited to real pixels, at most 799 and 599, whereas motion can
    // carry the pointer to 800 and 600. After 17, 583 the motion of 3, -3 doubles to 6, -6 and
    // ends at 23, 577.
    const Step steps[] = {
        {InputEvent::Position(17, 583), 17, 583},
        {InputEvent::Motion(3, -3), 23, 577},  // the hand moves on from there at the speed
        {InputEvent::Position(0, 0), 0, 0},
        {InputEvent::Position(5000, -70), 799, 0},  // the device keeps the pixel on the screen
        {InputEvent::Position(-1, 100000), 0, 599},
    };
    // With a factor other than 1, a position wrongly treated as motion would miss its pixel.
    input_.SetMouseSpeed(2.0f);
    for (const Step& step : steps) {
        window_.InjectEvent(step.event);
        Frame();
        EXPECT_EQ(input_.GetMouseX(), step.x) << step.event.dx;
        EXPECT_EQ(input_.GetMouseY(), step.y) << step.event.dy;
    }
}

TEST_F(cInputManagerTest, UnreasonableSpeedFactorsCannotOverflowThePosition) {
    // The factor comes from the settings file; a damaged value moves the
    // cursor to the edge in the direction of the motion, or not at all.
    struct Case {
        float speed;
        int x, y;
    };
    // 1000 * 1e30 is far outside the range of int, and converting such a float is undefined in
    // C++, so the limits have to be applied before the conversion. A negative factor turns the
    // direction round: right becomes left and ends at 0, up becomes down and ends at 600. NaN has
    // no direction, so the pointer stays at 400, 300.
    const Case cases[] = {
        {1e30f, 800, 0},
        {-1e30f, 0, 600},
        {std::numeric_limits<float>::quiet_NaN(), 400, 300},
        {std::numeric_limits<float>::infinity(), 800, 0},
    };
    for (const Case& c : cases) {
        // The pointer returns to the middle for each case, since from an edge a missing movement
        // couldn't be told from a clamped one.
        input_.SetMousePosition(400, 300);
        input_.SetMouseSpeed(c.speed);
        window_.InjectEvent(InputEvent::Motion(1000, -1000));
        Frame();
        EXPECT_EQ(input_.GetMouseX(), c.x) << c.speed;
        EXPECT_EQ(input_.GetMouseY(), c.y) << c.speed;
    }
}

TEST_F(cInputManagerTest, ModifierBytesFollowTheirKeys) {
    // The presses and releases lie in different frames, so the held state has to survive from one
    // poll to the next. A key on one side of the keyboard is enough for each of the three.
    window_.InjectEvent(InputEvent::Key(platform::SCAN_LCONTROL, true));
    window_.InjectEvent(InputEvent::Key(platform::SCAN_RSHIFT, true));
    window_.InjectEvent(InputEvent::Key(platform::SCAN_LALT, true));
    Frame();
    EXPECT_TRUE(input_.IsControlHeld());
    EXPECT_TRUE(input_.IsShiftHeld());
    EXPECT_TRUE(input_.IsAltHeld());
    window_.InjectEvent(InputEvent::Key(platform::SCAN_LCONTROL, false));
    window_.InjectEvent(InputEvent::Key(platform::SCAN_RSHIFT, false));
    window_.InjectEvent(InputEvent::Key(platform::SCAN_LALT, false));
    Frame();
    EXPECT_FALSE(input_.IsControlHeld());
    EXPECT_FALSE(input_.IsShiftHeld());
    EXPECT_FALSE(input_.IsAltHeld());
}

TEST_F(cInputManagerTest, TypedTextKeepsAtMost255Characters) {
    input_.SetInputMode(INPUTMODE_TEXT);
    Type(std::string(254, 'a') + "bc");
    Frame();
    EXPECT_EQ(input_.GetTextLength(), 255);
    EXPECT_EQ(std::string(input_.GetText()), std::string(254, 'a') + "b");  // the 256th is dropped

    // The buffer is full, so z finds room only if Backspace has removed the b before z arrives.
    // The zero at index 255 stays in place, which means the buffer needs 256 bytes for 255
    // characters.
    window_.InjectEvent(InputEvent::Key(platform::SCAN_BACK, true));
    Type("z");
    Frame();
    EXPECT_EQ(input_.GetTextLength(), 255);
    EXPECT_EQ(input_.GetText()[254], 'z');
    EXPECT_EQ(input_.GetText()[255], '\0');
}

TEST_F(cInputManagerTest, BackspaceEnterAndTextEntryRestart) {
    input_.SetInputMode(INPUTMODE_TEXT);
    // Everything up to the next Frame is handled in the order of injection. The first Backspace
    // finds an empty buffer and the second removes the y. If keys were applied after all
    // characters, both would remove one and only h would be left.
    window_.InjectEvent(InputEvent::Key(platform::SCAN_BACK, true));  // nothing to remove
    Type("hey");
    window_.InjectEvent(InputEvent::Key(platform::SCAN_BACK, true));
    Frame();
    EXPECT_STREQ(input_.GetText(), "he");

    // Enter reports the text and switches entry off, but keeps the buffer, so that the receiver of
    // the message can still read he. The x comes behind it in the same frame and is already
    // ignored.
    window_.InjectEvent(InputEvent::Key(platform::SCAN_RETURN, true));
    Type("x");  // text entry is off after Enter
    Frame();
    EXPECT_STREQ(input_.GetText(), "he");
    EXPECT_FALSE(input_.IsTextEntryOn());
    EXPECT_EQ(Drain(ADDRESS_INTERFACE, -1), (std::vector<Posted>{{GAMEMESSAGE_TEXT_ENTERED, 0}}));

    // An edit box asks for text: the next poll empties the buffer and
    // switches entry on again.
    queue_.PostMessage(ADDRESS_INTERFACE, 5, ADDRESS_INPUT_MANAGER, 0, GAMEMESSAGE_TEXT_ENTERED, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    // The same code is a report when the input manager sends it and a request when it receives it.
    // Poll handles the request after the window messages have been dispatched, so new text may
    // only be typed once this frame is over.
    Frame();
    EXPECT_TRUE(input_.IsTextEntryOn());
    EXPECT_EQ(input_.GetTextLength(), 0);
    Type("ok");
    Frame();
    EXPECT_STREQ(input_.GetText(), "ok");
}

TEST_F(cInputManagerTest, EscapeTypesNothing) {
    input_.SetInputMode(INPUTMODE_TEXT);
    Type("ab");
    Tap(platform::SCAN_ESCAPE);
    // Escape is injected both as a key and as character 27, and neither may leave a trace in the
    // text. Unlike Enter, it doesn't switch entry off.
    window_.InjectEvent(InputEvent::Text(27));
    Type("c");
    Frame();
    EXPECT_STREQ(input_.GetText(), "abc");
    EXPECT_TRUE(input_.IsTextEntryOn());
}

TEST_F(cInputManagerTest, AKeyHeldWithControlIsNoKeyCommand) {
    const Posted help{GAMEMESSAGE_KEY_COMMAND, KEYCOMMAND_SHOW_HELP};
    input_.SetInputMode(INPUTMODE_PLAY);
    for (const int control : {platform::SCAN_LCONTROL, platform::SCAN_RCONTROL}) {
        // Control is pressed and released within a single frame, so at the end of the poll it is
        // no longer held. F1 is suppressed only if the Control state is followed event by event.
        window_.InjectEvent(InputEvent::Key(control, true));
        Tap(platform::SCAN_F1);
        window_.InjectEvent(InputEvent::Key(control, false));
        Frame();
        EXPECT_TRUE(Drain(ADDRESS_GAME, 0).empty()) << "Control (scan code " << control << ") and F1";
    }
    // Without Control the key is its command again; Shift changes nothing.
    window_.InjectEvent(InputEvent::Key(platform::SCAN_LSHIFT, true));
    Tap(platform::SCAN_F1);
    window_.InjectEvent(InputEvent::Key(platform::SCAN_LSHIFT, false));
    Tap(platform::SCAN_F1);
    Frame();
    // Two commands are expected: one from the F1 pressed with Shift and one from the F1 pressed
    // alone.
    EXPECT_EQ(Drain(ADDRESS_GAME, 0), (std::vector<Posted>{help, help}));
}

TEST_F(cInputManagerTest, AMessageWithoutCodeDoesNotHoldBackTheTextRequestBehindIt) {
    input_.SetInputMode(INPUTMODE_TEXT);
    window_.InjectEvent(InputEvent::Key(platform::SCAN_RETURN, true));
    Frame();
    ASSERT_FALSE(input_.IsTextEntryOn());
    // Enter has posted its own report to the interface. It is taken out here so that the count at
    // the end covers only the two messages posted below.
    Drain(ADDRESS_INTERFACE, -1);
    queue_.PostMessage(ADDRESS_INTERFACE, 5, ADDRESS_INPUT_MANAGER, 0, GAMEMESSAGE_NONE, 0, 0, 0, 0, 0, 0, 0, false,
                       0, 0, 0, 0, -1);
    queue_.PostMessage(ADDRESS_INTERFACE, 5, ADDRESS_INPUT_MANAGER, 0, GAMEMESSAGE_TEXT_ENTERED, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    // A loop that stopped at the first message without a code would leave the request waiting
    // behind it. The poll has to take both out, which the empty queue confirms.
    Frame();
    EXPECT_TRUE(input_.IsTextEntryOn());
    EXPECT_EQ(queue_.GetCount(), 0);
}

TEST_F(cInputManagerTest, CharactersOutsideTextModeAreNotCollected) {
    for (int32_t mode : {INPUTMODE_INTERFACE, INPUTMODE_CONVERSATION, INPUTMODE_PLAY}) {
        input_.SetInputMode(mode);
        Type("abc");
        // Enter has no effect on text entry in these modes either: entry stays on and nothing is
        // reported to the interface, as the check after the loop shows.
        window_.InjectEvent(InputEvent::Key(platform::SCAN_RETURN, true));
        Frame();
        EXPECT_EQ(input_.GetTextLength(), 0) << mode;
        EXPECT_TRUE(input_.IsTextEntryOn()) << mode;
    }
    EXPECT_TRUE(Drain(ADDRESS_INTERFACE, -1).empty());
}

TEST_F(cInputManagerTest, SetTextAndTruncateKeepTheBufferTerminated) {
    input_.SetText(std::string(400, 'q'));
    EXPECT_EQ(input_.GetTextLength(), 255);
    EXPECT_EQ(input_.GetText()[255], '\0');
    // Truncating only shortens: 150 cuts the text, while the later 300 lies beyond its end and
    // changes nothing.
    input_.TruncateText(150);
    EXPECT_EQ(std::string(input_.GetText()), std::string(150, 'q'));
    input_.TruncateText(300);
    EXPECT_EQ(input_.GetTextLength(), 150);
}

TEST_F(cInputManagerTest, OverflowDropsThatPollsEventsOfTheDevice) {
    // More key events than the buffer holds, and one click.
    for (int i = 0; i < 800; ++i) Tap(platform::SCAN_F1);
    // 800 taps make 1600 key events for a buffer of 1500. Not even the ones that fitted are used:
    // no key command at all arrives from this poll.
    Click(0);
    Frame();
    Frame();
    // The two messages are the left press and the left release, and the interface gets only the
    // release, as usual in play mode.
    EXPECT_TRUE(Drain(ADDRESS_GAME, 0).size() == 2u);  // the mouse was not affected
    EXPECT_TRUE(Drain(ADDRESS_INTERFACE, -1).size() == 1u);

    // The loss is limited to the one poll, and the next key press works again without anything
    // being reset.
    Tap(platform::SCAN_F1);
    Frame();
    EXPECT_EQ(Drain(ADDRESS_GAME, 0), (std::vector<Posted>{{GAMEMESSAGE_KEY_COMMAND, KEYCOMMAND_SHOW_HELP}}));
}

TEST_F(cInputManagerTest, DevicesLostWithTheForegroundAreTakenAgain) {
    window_.InjectEvent(InputEvent::Of(InputEvent::FOCUS_LOST));
    Tap(platform::SCAN_F1);  // in the background: never recorded
    Frame();
    EXPECT_TRUE(Drain(ADDRESS_GAME, 0).empty());

    window_.InjectEvent(InputEvent::Of(InputEvent::FOCUS_GAINED));
    Frame();  // the poll takes the devices again
    Tap(platform::SCAN_F1);
    Frame();
    // Exactly one command arrives, so the tap made in the background wasn't kept and delivered
    // late.
    EXPECT_EQ(Drain(ADDRESS_GAME, 0), (std::vector<Posted>{{GAMEMESSAGE_KEY_COMMAND, KEYCOMMAND_SHOW_HELP}}));
}

TEST(cInputManagerStartTest, WithoutKeyMapOnlyTheMouseWorks) {
    // This test does without the fixture, because the fixture would write a keymap.txt. The fresh
    // folder has none.
    testsupport::TempDir dir(true);
    testsupport::LogCapture log;
    platform::InputDevices devices;
    platform::SetInputDevices(&devices);
    cMessageManager queue;
    SetMessageManager(&queue);
    cInputManager input;
    // A missing key map is logged but doesn't make Init fail, and neither does the missing window.
    EXPECT_TRUE(input.Init(nullptr));
    EXPECT_TRUE(log.Contains("Could not open keymap definition file.\n"));
    // Without a window there is nothing to inject events into, so they are recorded in the devices
    // directly.
    devices.RecordKey(platform::SCAN_F1, true);
    devices.RecordMouseButton(0, true);
    input.Poll();
    sGameMessage message;
    // In the default play mode the press goes to the game. F1 has no binding and posts nothing, so
    // the second call finds the queue empty for that receiver.
    EXPECT_EQ(queue.GetMessage(message, ADDRESS_GAME, 0), GAMEMESSAGE_LBUTTON_DOWN);
    EXPECT_EQ(queue.GetMessage(message, ADDRESS_GAME, 0), 0);
    input.Shutdown();
    SetMessageManager(nullptr);
    platform::SetInputDevices(nullptr);
}

}  // namespace
