#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class Window;

// One event of an input script and the frame it is due in; an event with
// an awaited text is no input but a wait for the program to report it,
// due once the events before it were played, with the frame its line gives.
struct ScriptedEvent {
    uint32_t frame = 0;
    InputEvent event;
    std::string awaited;
    uint32_t lineFrame = 0;
};

// Timed keyboard and mouse input read from a text file, so that tests and
// headless runs can play the game. The events go through the window exactly
// as the host's would (InjectEvent): into the key state, the buffered
// keyboard and mouse and the window's messages. Time counts frames of the
// run, never the wall clock, so a script plays the same on every machine.
//
// One event a line: the frame, the kind, its arguments, separated by blanks.
// A '#' at the start of a line or after a blank starts a comment; empty
// lines are skipped.
//
//   <frame> key <key> down|up      a key goes down or up
//   <frame> press <key>            down in this frame, up in the next
//   <frame> text <characters>      typed characters: the rest of the line,
//                                  UTF-8, comments included
//   <frame> point <x> <y>          the pointer at a screen pixel
//                                  (0 .. 799, 0 .. 599)
//   <frame> move <dx> <dy>         relative motion, as the hand moves the
//                                  mouse (scaled by the game's mouse speed)
//   <frame> button <button> down|up
//   <frame> click <button> [<x> <y>]  the pointer at the pixel (when given),
//                                  the button down in this frame, up in the
//                                  next
//   <frame> wheel <notches>        positive away from the user
//   <frame> focus on|off           the window gains or loses the foreground
//   <frame> close                  the user closes the window
//   <frame> await <text>           from this frame on, and once the events
//                                  before it were played, the script waits
//                                  until the program reports the text (the
//                                  rest of the line) through the script's
//                                  probe; the events after it are due as
//                                  many frames later as the wait took
//
// A frame is a number (frame 0 is the first frame of the run) or +n, n
// frames after the previous line's. Frames never go back. Keys are named as
// in "keymap.txt" ("A", "1", "F1", "SPACE", "RETURN", "LSHIFT", "LMENU" for
// the left Alt, "UP", "NUMPAD7" ...), in any case; buttons are left, right,
// middle or a number 0 .. 4.
class InputScript {
public:
    static constexpr uint32_t MAX_FRAME = 100000000;
    static constexpr size_t MAX_EVENTS = 1000000;
    static constexpr size_t MAX_BYTES = 4u << 20;
    static constexpr int MAX_MOTION = 10000;
    static constexpr int MAX_WHEEL = 100;

    // Reads a script and plays it from its start. On the first bad line the
    // script stays as it was, false is returned and error says where and why
    // ("line 3: unknown key \"FOO\"").
    bool Parse(std::string_view text, std::string& error);
    // Reads the script file; false with the error when it cannot be read or
    // parsed.
    bool Load(std::string_view path, std::string& error);

    // What an await asks of the program: true once the program reported the
    // text. Without a probe an await never ends.
    using AwaitProbe = std::function<bool(std::string_view)>;
    void SetAwaitProbe(AwaitProbe probe) { probe_ = std::move(probe); }

    // Hands every event due by the frame that has not been played yet to the
    // window, in script order; the window's next pump handles them. An await
    // that is due holds the events after it until the probe reports its
    // text. The number of events handed over.
    size_t Play(uint32_t frame, Window& window);
    // True when every event has been played.
    bool IsFinished() const { return next_ >= events_.size(); }
    // Plays the script from its start again.
    void Rewind() {
        next_ = 0;
        delay_ = 0;
    }

    // The events in the order they are played.
    const std::vector<ScriptedEvent>& Events() const { return events_; }

private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    // Frames the awaits met so far took.
    uint32_t delay_ = 0;
    AwaitProbe probe_;
};

}  // namespace platform
