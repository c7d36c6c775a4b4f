/*
 * Parses text scripts of timed input events and plays them into a window, frame by frame. Parse
 * turns each line into events with frame numbers, and Play hands over those due by the given frame
 * and returns how many there were. An await line holds back what follows until a probe supplied by
 * the test reports its text. The first tests compare the parsed events in a short form; the
 * fixture at the end follows played events on to key state, device records and window messages.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

using platform::InputEvent;
using platform::InputScript;
using platform::ScriptedEvent;

// An event as the test tables write it: frame, type and the one or two
// numbers that type carries (key: scan code and 1 for down; text: the byte;
// motion and position: x and y; buttons: the button; wheel: the notches).
struct Expected {
    uint32_t frame;
    InputEvent::Type type;
    int a;
    int b;
};

// Reduces an event to the fields its type uses, so that a table row can be compared with it. Types
// without numbers, such as focus and close, fall to the default and get two zeros.
Expected Describe(const ScriptedEvent& scripted) {
    const InputEvent& e = scripted.event;
    switch (e.type) {
        case InputEvent::KEY_DOWN: return {scripted.frame, e.type, e.scanCode, 1};
        case InputEvent::KEY_UP: return {scripted.frame, e.type, e.scanCode, 0};
        case InputEvent::TEXT: return {scripted.frame, e.type, e.character, 0};
        case InputEvent::MOUSE_MOTION:
        // A position travels in the same two fields as a motion, but as an absolute pixel: "point
        // 799 599" gives dx 799 and dy 599.
        case InputEvent::MOUSE_POSITION: return {scripted.frame, e.type, e.dx, e.dy};
        case InputEvent::MOUSE_BUTTON_DOWN:
        case InputEvent::MOUSE_BUTTON_UP: return {scripted.frame, e.type, e.button, 0};
        case InputEvent::MOUSE_WHEEL: return {scripted.frame, e.type, e.wheel, 0};
        default: return {scripted.frame, e.type, 0, 0};
    }
}

// GoogleTest compares whole vectors of Expected and needs this operator for their elements.
bool operator==(const Expected& x, const Expected& y) {
    return x.frame == y.frame && x.type == y.type && x.a == y.a && x.b == y.b;
}

// Lets a failed comparison print readable events: a key press in frame 3 shows as its frame, type
// number, scan code and 1.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << "{" << e.frame << " " << static_cast<int>(e.type) << " " << e.a << " " << e.b << "}";
}

std::vector<Expected> Described(const InputScript& script) {
    std::vector<Expected> described;
    for (const ScriptedEvent& e : script.Events()) described.push_back(Describe(e));
    return described;
}

TEST(InputScriptTest, EachLineBecomesItsEventsInFrameOrder) {
    struct Case {
        const char* text;
        std::vector<Expected> events;
    };
    // One line can make several events. "2 click left 400 300" gives the position and the press in
    // frame 2 and the release in frame 3. The limit of 100000000 holds for the frame that is
    // written, so the release of a press in that last frame may still lie at 100000001.
    const Case cases[] = {
        {"0 key A down\n3 key a up\n", {{0, InputEvent::KEY_DOWN, platform::SCAN_A, 1},
                                        {3, InputEvent::KEY_UP, platform::SCAN_A, 0}}},
        // Names as in the key map, in any case.
        {"1 key lmenu down\n1 KEY Numpad7 down\n1 key 1 down\n",
         {{1, InputEvent::KEY_DOWN, platform::SCAN_LALT, 1},
          {1, InputEvent::KEY_DOWN, platform::SCAN_NUMPAD7, 1},
          {1, InputEvent::KEY_DOWN, platform::SCAN_1, 1}}},
        // A press is let go in the next frame, after that frame's earlier lines.
        {"4 press F1\n5 press SPACE\n", {{4, InputEvent::KEY_DOWN, platform::SCAN_F1, 1},
                                          {5, InputEvent::KEY_UP, platform::SCAN_F1, 0},
                                          {5, InputEvent::KEY_DOWN, platform::SCAN_SPACE, 1},
                                          {6, InputEvent::KEY_UP, platform::SCAN_SPACE, 0}}},
        // Relative frames count from the previous line.
        {"10 point 0 0\n+5 point 799 599\n+0 move -3 12\n", {{10, InputEvent::MOUSE_POSITION, 0, 0},
                                                            {15, InputEvent::MOUSE_POSITION, 799, 599},
                                                            {15, InputEvent::MOUSE_MOTION, -3, 12}}},
        {"2 click left 400 300\n", {{2, InputEvent::MOUSE_POSITION, 400, 300},
                                    {2, InputEvent::MOUSE_BUTTON_DOWN, 0, 0},
                                    {3, InputEvent::MOUSE_BUTTON_UP, 0, 0}}},
        {"2 click Right\n7 button middle down\n7 button 4 up\n", {{2, InputEvent::MOUSE_BUTTON_DOWN, 1, 0},
                                                                 {3, InputEvent::MOUSE_BUTTON_UP, 1, 0},
                                                                 {7, InputEvent::MOUSE_BUTTON_DOWN, 2, 0},
                                                                 {7, InputEvent::MOUSE_BUTTON_UP, 4, 0}}},
        {"0 wheel -2\n0 focus off\n0 focus ON\n0 close\n", {{0, InputEvent::MOUSE_WHEEL, -2, 0},
                                                           {0, InputEvent::FOCUS_LOST, 0, 0},
                                                           {0, InputEvent::FOCUS_GAINED, 0, 0},
                                                           {0, InputEvent::CLOSE_REQUEST, 0, 0}}},
        // The text is the rest of the line, '#' and blanks included, in
        // the game's character set.
        {"6 text a #\xc3\xa9\r\n", {{6, InputEvent::TEXT, 'a', 0},
                                    {6, InputEvent::TEXT, ' ', 0},
                                    {6, InputEvent::TEXT, '#', 0},
                                    {6, InputEvent::TEXT, 0xe9, 0}}},
        // Comments, blank lines and CR LF line ends.
        {"# a walk\r\n\r\n   \n8 press W   # forward\r\n\t# done\n", {{8, InputEvent::KEY_DOWN, platform::SCAN_W, 1},
                                                                       {9, InputEvent::KEY_UP, platform::SCAN_W, 0}}},
        {"100000000 press A\n", {{100000000, InputEvent::KEY_DOWN, platform::SCAN_A, 1},
                                 {100000001, InputEvent::KEY_UP, platform::SCAN_A, 0}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(c.text, error)) << error;
        EXPECT_EQ(Described(script), c.events);
        // Nothing has been played yet, so a script counts as finished here only if it has no
        // events.
        EXPECT_EQ(script.IsFinished(), c.events.empty());
    }
}

// Parse is all or nothing: when one line is refused, the events of the good lines before it are
// not taken over either.
TEST(InputScriptTest, ABadLineIsNamedAndLeavesTheScriptAsItWas) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Numbers are checked before they could wrap: 4294967297 would be 1 in 32 bits, yet it is
    // refused. Relative frames meet the same limit, as 99999999 + 2 is 100000001. The case with an
    // embedded zero byte gives its length of 14, since the string would otherwise end at that
    // byte.
    const Case cases[] = {
        {"key A down\n", "line 1: the frame must be a number from 0 to 100000000, or +n"},
        {"-1 key A down\n", "line 1: the frame must be a number from 0 to 100000000, or +n"},
        {"+ key A down\n", "line 1: the frame must be a number from 0 to 100000000, or +n"},
        {"4294967297 close\n", "line 1: the frame must be a number from 0 to 100000000, or +n"},
        {"100000001 close\n", "line 1: the frame must be a number from 0 to 100000000, or +n"},
        {"99999999 close\n+2 close\n", "line 2: the frame lies beyond 100000000"},
        {"5 close\n4 close\n", "line 2: the frame lies before the previous line's"},
        {"0x10 close\n", "line 1: the frame must be a number from 0 to 100000000, or +n"},
        {"5\n", "line 1: an event kind must follow the frame"},
        {"5 # nothing\n", "line 1: an event kind must follow the frame"},
        {"5 jump\n", "line 1: unknown event kind \"jump\""},
        {"5 key\n", "line 1: a key name is missing"},
        {"5 key NONE down\n", "line 1: unknown key \"NONE\""},
        {"5 key F16 down\n", "line 1: unknown key \"F16\""},
        {"5 key A sideways\n", "line 1: down or up is missing"},
        {"5 key A\n", "line 1: down or up is missing"},
        {"5 key A down now\n", "line 1: more words than the event takes"},
        {"5 press\n", "line 1: a key name is missing"},
        {"5 point 800 0\n", "line 1: x (0 to 799) must be a number from 0 to 799"},
        {"5 point 0 -1\n", "line 1: y (0 to 599) must be a number from 0 to 599"},
        {"5 point 10\n", "line 1: y (0 to 599) must be a number from 0 to 599"},
        {"5 point 1.5 2\n", "line 1: x (0 to 799) must be a number from 0 to 799"},
        {"5 move 10001 0\n", "line 1: a motion must be a number from -10000 to 10000"},
        {"5 move 0 -2147483649\n", "line 1: a motion must be a number from -10000 to 10000"},
        {"5 button 5 down\n", "line 1: unknown button \"5\""},
        {"5 button left\n", "line 1: down or up is missing"},
        {"5 click\n", "line 1: a button is missing"},
        {"5 click left 10\n", "line 1: y (0 to 599) must be a number from 0 to 599"},
        {"5 wheel 101\n", "line 1: the notches must be a number from -100 to 100"},
        {"5 focus\n", "line 1: focus takes on or off"},
        {"5 close now\n", "line 1: more words than the event takes"},
        {"5 text\n", "line 1: text needs characters the game can type"},
        {"5 await\n", "line 1: await needs the text it waits for"},
        {"5 text \x01\x02\n", "line 1: text needs characters the game can type"},
        {std::string("5 key A \0down\n", 14), "line 1: down or up is missing"},
        {std::string(InputScript::MAX_BYTES + 1, '#'), "the script is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        // The last case is longer than 4 MiB, so only its first 40 characters go into the trace.
        SCOPED_TRACE(c.text.substr(0, 40));
        InputScript script;
        std::string error;
        // Gives the script two events, A down in frame 0 and up in frame 1, that the failing parse
        // must leave in place.
        ASSERT_TRUE(script.Parse("0 press A\n", error));
        const std::vector<Expected> before = Described(script);
        EXPECT_FALSE(script.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Described(script), before);
    }
}

TEST(InputScriptTest, AnAwaitHoldsTheEventsAfterItUntilTheProgramReportsItsText) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 click left 10 20\n2 await NETWORK: state 17\n+3 press A\n+2 await joined # lobby\n"
                             "+1 press B\n",
                             error))
        << error;
    std::vector<std::string> reported;
    std::vector<std::string> asked;
    // Answers whether a reported line contains the awaited text. It holds the lists by reference,
    // so lines added between two calls of Play are seen at the next question.
    script.SetAwaitProbe([&](std::string_view text) {
        asked.emplace_back(text);
        for (const std::string& line : reported) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    });
    platform::HeadlessWindow window;
    // The click's release comes before the wait; nothing after it plays
    // until the text is reported.
    std::vector<size_t> played;
    for (uint32_t frame = 0; frame < 12; ++frame) {
        // The wait stands at script frame 2 and is met in frame 9, so what follows moves by 7: the
        // press of A, written for frame 5, is due in frame 12. That is why frame 9 itself still
        // plays nothing.
        if (frame == 9) reported.push_back("NETWORK: state 17");
        played.push_back(script.Play(frame, window));
    }
    EXPECT_EQ(played, (std::vector<size_t>{0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(asked.front(), "NETWORK: state 17");
    // Met in frame 9: the A three frames later, then the second wait, whose
    // text (a comment included) was never reported.
    EXPECT_EQ(script.Play(12, window), 1u);
    EXPECT_EQ(script.Play(13, window), 1u);
    // The second wait stands two frames after the press of A, so it is reached in frame 14 and
    // holds the press of B from then on.
    for (uint32_t frame = 14; frame < 40; ++frame) EXPECT_EQ(script.Play(frame, window), 0u) << frame;
    EXPECT_EQ(asked.back(), "joined # lobby");
    EXPECT_FALSE(script.IsFinished());
    // The awaited text may stand anywhere in the reported line. This wait, at script frame 7, is
    // met in frame 40, so B, written for frame 8, goes down in frame 41 and up in frame 42.
    reported.push_back("player Bob joined # lobby");
    EXPECT_EQ(script.Play(40, window), 0u);
    EXPECT_EQ(script.Play(41, window), 1u);
    EXPECT_EQ(script.Play(42, window), 1u);
    EXPECT_TRUE(script.IsFinished());
    // Without a probe a wait never ends.
    InputScript unwatched;
    // No probe is set on this script, so the press behind the wait stays held back however many
    // frames pass.
    ASSERT_TRUE(unwatched.Parse("0 await anything\n1 press A\n", error));
    for (uint32_t frame = 0; frame < 5; ++frame) EXPECT_EQ(unwatched.Play(frame, window), 0u);
    EXPECT_FALSE(unwatched.IsFinished());
}

TEST(InputScriptTest, TheEventCountIsBounded) {
    // A line of 1000 typed characters makes 1000 events: a thousand lines
    // fill the script, one event more does not fit.
    const std::string line = "0 text " + std::string(1000, 'x') + "\n";
    std::string text;
    for (int k = 0; k < 1000; ++k) text += line;
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, error)) << error;
    // 1000 lines of 1000 characters give exactly the 1000000 events allowed. At 1008 bytes a line
    // the text stays well below the size limit, so it is the event count that is tested.
    EXPECT_EQ(script.Events().size(), InputScript::MAX_EVENTS);
    // The line is valid in itself and lies in the same frame as the others; it fails only for
    // being event 1000001.
    text += "0 close\n";
    EXPECT_FALSE(script.Parse(text, error));
    EXPECT_EQ(error, "line 1001: more than 1000000 events");
}

TEST(InputScriptTest, LoadReadsTheFileAndNamesWhatIsWrong) {
    testsupport::TempDir dir;
    ASSERT_TRUE(forge::WriteTextFile(dir.File("walk.txt"), "3 click left 10 20\n"));
    ASSERT_TRUE(forge::WriteTextFile(dir.File("bad.txt"), "3 click left 10 20\n4 jump\n"));
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(dir.File("walk.txt"), error)) << error;
    // The click makes three events: position, press and release.
    EXPECT_EQ(script.Events().size(), 3u);
    EXPECT_FALSE(script.Load(dir.File("bad.txt"), error));
    EXPECT_EQ(error, "line 2: unknown event kind \"jump\"");
    EXPECT_FALSE(script.Load(dir.File("missing.txt"), error));
    EXPECT_EQ(error, "the file cannot be read");
    // A directory is reported in the same way as a missing file.
    EXPECT_FALSE(script.Load(dir.Path(), error));
    EXPECT_EQ(error, "the file cannot be read");
    // Three failed loads later the script still has the events of the one that succeeded.
    EXPECT_EQ(script.Events().size(), 3u);
}

// The script's events take the road of the host's: the key state, the
// buffered devices and the window's messages, each in its frame.
class InputScriptPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Play is given only the window, so the devices and the key state have to be installed
        // here for the events to reach the fixture's own.
        platform::SetInputDevices(&devices);
        platform::SetKeyState(&keys);
        for (platform::BufferedDevice* device : {&devices.Keyboard(), &devices.Mouse()}) {
            device->SetBufferSize(32);
            // A device that is not acquired keeps no records, and the reads in the test would find
            // nothing.
            device->Acquire();
        }
        ASSERT_TRUE(window.Open({"test", false}));
    }
    void TearDown() override {
        // The installed pointers lead to members of this fixture and must be cleared before those
        // are destroyed.
        platform::SetInputDevices(nullptr);
        platform::SetKeyState(nullptr);
    }
    // Takes up to 32 records, the size of the buffer, and expects READ_OK, so an overflow or a
    // lost device fails the test. One call need not empty the device: a mouse release can wait for
    // the next read.
    std::vector<platform::DeviceRecord> Read(platform::BufferedDevice& device) {
        std::vector<platform::DeviceRecord> records(32);
        size_t count = 0;
        EXPECT_EQ(device.Read(records.data(), records.size(), count), platform::BufferedDevice::READ_OK);
        records.resize(count);
        return records;
    }
    std::vector<platform::WindowMessage> Messages() {
        std::vector<platform::WindowMessage> messages;
        platform::WindowMessage message;
        // Peeking comes first and removal second for each message, until the queue is empty. Calls
        // that ignore the returned list serve to clear the queue, so that later counts hold new
        // messages only.
        while (window.PeekMessage(message)) {
            window.RemoveMessage(message);
            messages.push_back(message);
        }
        return messages;
    }

    platform::InputDevices devices;
    platform::KeyState keys;
    platform::HeadlessWindow window;
};

TEST_F(InputScriptPlayTest, EachFrameHandsOverTheEventsDueByThen) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("1 press RETURN\n1 text ok\n3 click right 700 500\n3 wheel 1\n9 close\n", error))
        << error;

    EXPECT_EQ(script.Play(0, window), 0u);
    EXPECT_TRUE(Messages().empty());

    // Frame 1: Return goes down and types its character, then the text.
    EXPECT_EQ(script.Play(1, window), 3u);
    const std::vector<platform::WindowMessage> typed = Messages();
    ASSERT_EQ(typed.size(), 3u);
    // The script has no text event for this 13; it comes from the Return key going down. The three
    // messages thus match the three events played: one key and two characters.
    EXPECT_EQ(typed[0].param, 13u);
    EXPECT_EQ(typed[1].param, static_cast<uint32_t>('o'));
    EXPECT_EQ(typed[2].param, static_cast<uint32_t>('k'));
    EXPECT_TRUE(keys.IsDown(platform::KEY_RETURN));
    std::vector<platform::DeviceRecord> keyRecords = Read(devices.Keyboard());
    // Typed text leaves no record in the keyboard device, so the key press is the only one.
    ASSERT_EQ(keyRecords.size(), 1u);
    EXPECT_EQ(keyRecords[0].offset, static_cast<uint32_t>(platform::SCAN_RETURN));
    EXPECT_EQ(keyRecords[0].data, platform::DEVICE_PRESSED);

    // Frame 2 lets it go; a second play of the same frame hands over nothing.
    EXPECT_EQ(script.Play(2, window), 1u);
    EXPECT_EQ(script.Play(2, window), 0u);
    Messages();
    EXPECT_FALSE(keys.IsDown(platform::KEY_RETURN));
    keyRecords = Read(devices.Keyboard());
    ASSERT_EQ(keyRecords.size(), 1u);
    EXPECT_EQ(keyRecords[0].data, 0u);

    // A late play hands over everything due, in order: the pointer's pixel
    // (one record for each axis), the button, the wheel and the release,
    // which the mouse gives at the read after the one of the press.
    EXPECT_EQ(script.Play(8, window), 4u);
    Messages();
    std::vector<platform::DeviceRecord> mouse = Read(devices.Mouse());
    // Four events were played and the first read also gives four records, but not one for one: the
    // position makes two, the press and the wheel one each, and the release is still to come.
    ASSERT_EQ(mouse.size(), 4u);
    const std::vector<platform::DeviceRecord> release = Read(devices.Mouse());
    ASSERT_EQ(release.size(), 1u);
    mouse.push_back(release[0]);
    EXPECT_EQ(mouse[0].offset, platform::MOUSE_POSITION_X);
    EXPECT_EQ(mouse[0].data, 700u);
    EXPECT_EQ(mouse[1].offset, platform::MOUSE_POSITION_Y);
    EXPECT_EQ(mouse[1].data, 500u);
    EXPECT_EQ(mouse[2].offset, platform::MOUSE_BUTTON_0 + 1);
    EXPECT_EQ(mouse[2].data, platform::DEVICE_PRESSED);
    EXPECT_EQ(mouse[3].offset, platform::MOUSE_WHEEL);
    EXPECT_EQ(mouse[4].offset, platform::MOUSE_BUTTON_0 + 1);
    EXPECT_EQ(mouse[4].data, 0u);
    // The sequence goes on rising across the two reads, so records fetched later can still be put
    // in order with earlier ones.
    for (size_t k = 1; k < mouse.size(); ++k) EXPECT_GT(mouse[k].sequence, mouse[k - 1].sequence);
    EXPECT_FALSE(script.IsFinished());

    // The close request reaches the window as the user's would.
    EXPECT_EQ(script.Play(9, window), 1u);
    const std::vector<platform::WindowMessage> closing = Messages();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].type, platform::WindowMessageType::CLOSE);
    EXPECT_TRUE(script.IsFinished());

    // Rewound, it plays again from its start.
    script.Rewind();
    // The caller supplies the frame number, so after a rewind it has to count from the start again
    // as well; frame 1 then yields the same three events as before.
    EXPECT_EQ(script.Play(1, window), 3u);
}

}  // namespace
