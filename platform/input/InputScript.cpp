/*
 * Parses a text script of timed input into a list of events and plays that list into a window
 * frame by frame. Parse feeds each line to a ScriptParser, which checks it and appends one or more
 * events, then sorts them by frame and replaces the old script only if every line was good. Play
 * walks the list with next_ and stops at the first event that is not yet due or at an await whose
 * text has not been reported. Each await that ends sets delay_, which shifts the due frame of the
 * events behind it.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/KeyNames.h"
#include "platform/input/TypedText.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

constexpr int SCREEN_LAST_X = 799;
constexpr int SCREEN_LAST_Y = 599;
constexpr int LAST_BUTTON = 4;

// Carriage return counts as a blank so that lines ending in CR LF parse like those ending in LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads the words of one line; the rest of the line stays available for
// the typed text.
class LineWords {
public:
    explicit LineWords(std::string_view line) : line_(line) {}

    bool Next(std::string_view& word) {
        SkipBlanks();
        // A '#' ends the line only where a word would start; inside a word, as in a#b, it is an
        // ordinary character.
        if (at_ >= line_.size() || line_[at_] == '#') return false;
        const size_t start = at_;
        while (at_ < line_.size() && !IsBlank(line_[at_])) ++at_;
        word = line_.substr(start, at_ - start);
        return true;
    }
    // True when only blanks and a comment are left.
    bool AtEnd() {
        SkipBlanks();
        return at_ >= line_.size() || line_[at_] == '#';
    }
    // The rest after the one blank that ends the previous word.
    std::string_view Rest() const {
        // Only one blank is skipped, so further ones belong to the text: "5 text  hi" yields " hi"
        // with its leading space. A word that ends the line leaves an empty rest.
        const size_t start = at_ < line_.size() ? at_ + 1 : line_.size();
        std::string_view rest = line_.substr(start);
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        return rest;
    }

private:
    void SkipBlanks() {
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    }

    std::string_view line_;
    size_t at_ = 0;
};

std::string Upper(std::string_view word) {
    std::string upper(word);
    // The lambda takes an unsigned char because toupper is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Accepts a word only if all of it is a decimal number within low and high, so "12a" fails because
// parsing stops before the end. from_chars takes a leading minus but no plus, and reports a number
// too large for int as an error. On failure value keeps what it had.
bool ParseInt(std::string_view word, int low, int high, int& value) {
    int parsed = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return false;
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// The parse of one script; the first error ends it.
class ScriptParser {
public:
    explicit ScriptParser(std::vector<ScriptedEvent>& events) : events_(events) {}

    // Returns true for a line that was accepted or has nothing in it, and false with the reason in
    // what. Events may already have been appended when a line fails, for example on surplus words,
    // so the caller must discard the whole list then.
    bool ParseLine(std::string_view line, std::string& what) {
        LineWords words(line);
        std::string_view frameWord;
        if (!words.Next(frameWord)) return true;  // empty or a comment
        if (!ParseFrame(frameWord, what)) return false;
        std::string_view kind;
        if (!words.Next(kind)) return Fail(what, "an event kind must follow the frame");
        const std::string name = Upper(kind);
        // Text and await take the raw rest of the line, so they branch off before the check for
        // surplus words, and a '#' in them is kept.
        if (name == "TEXT") return ParseText(words.Rest(), what);
        if (name == "AWAIT") return ParseAwait(words.Rest(), what);
        if (!ParseEvent(name, kind, words, what)) return false;
        if (!words.AtEnd()) return Fail(what, "more words than the event takes");
        return true;
    }

private:
    bool ParseFrame(std::string_view word, std::string& what) {
        // Next never returns an empty word, so front() is valid. A lone "+" leaves nothing to
        // parse and is rejected by ParseInt.
        const bool relative = word.front() == '+';
        if (relative) word.remove_prefix(1);
        int value = 0;
        if (!ParseInt(word, 0, static_cast<int>(InputScript::MAX_FRAME), value)) {
            return Fail(what, "the frame must be a number from 0 to 100000000, or +n");
        }
        // Relative frames count from the previous line's frame, not from the release a press adds
        // one frame later: after "10 press A", "+2" means frame 12. Before the first line frame_
        // is 0, so "+5" there is frame 5.
        const uint64_t frame = relative ? uint64_t{frame_} + static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        if (frame > InputScript::MAX_FRAME) return Fail(what, "the frame lies beyond 100000000");
        if (frame < frame_) return Fail(what, "the frame lies before the previous line's");
        frame_ = static_cast<uint32_t>(frame);
        return true;
    }

    bool ParseEvent(const std::string& kind, std::string_view written, LineWords& words, std::string& what) {
        if (kind == "KEY") {
            int scanCode = 0;
            bool down = false;
            // The && chain stops at the first failing step, so what holds the reason for that step
            // and no event is added after it.
            return Key(words, scanCode, what) && UpDown(words, down, what) &&
                   Add(frame_, InputEvent::Key(scanCode, down), what);
        }
        if (kind == "PRESS") {
            int scanCode = 0;
            // The release is due one frame later but is appended at once, so the list is not in
            // frame order until Parse sorts it.
            return Key(words, scanCode, what) && Add(frame_, InputEvent::Key(scanCode, true), what) &&
                   Add(frame_ + 1, InputEvent::Key(scanCode, false), what);
        }
        if (kind == "POINT") {
            int x = 0;
            int y = 0;
            return Point(words, x, y, what) && Add(frame_, InputEvent::Position(x, y), what);
        }
        if (kind == "MOVE") {
            int dx = 0;
            int dy = 0;
            if (!Number(words, -InputScript::MAX_MOTION, InputScript::MAX_MOTION, dx, "a motion", what) ||
                !Number(words, -InputScript::MAX_MOTION, InputScript::MAX_MOTION, dy, "a motion", what)) {
                return false;
            }
            return Add(frame_, InputEvent::Motion(dx, dy), what);
        }
        if (kind == "BUTTON") {
            int button = 0;
            bool down = false;
            return Button(words, button, what) && UpDown(words, down, what) &&
                   Add(frame_, InputEvent::Button(button, down), what);
        }
        if (kind == "CLICK") {
            int button = 0;
            if (!Button(words, button, what)) return false;
            // The position is optional, but once any word follows the button both coordinates are
            // required. The pointer event is added first so that the button goes down at the new
            // place.
            if (!words.AtEnd()) {
                int x = 0;
                int y = 0;
                if (!Point(words, x, y, what) || !Add(frame_, InputEvent::Position(x, y), what)) return false;
            }
            return Add(frame_, InputEvent::Button(button, true), what) &&
                   Add(frame_ + 1, InputEvent::Button(button, false), what);
        }
        if (kind == "WHEEL") {
            int notches = 0;
            return Number(words, -InputScript::MAX_WHEEL, InputScript::MAX_WHEEL, notches, "the notches", what) &&
                   Add(frame_, InputEvent::Wheel(notches), what);
        }
        if (kind == "FOCUS") {
            std::string_view word;
            const std::string state = words.Next(word) ? Upper(word) : std::string();
            if (state != "ON" && state != "OFF") return Fail(what, "focus takes on or off");
            return Add(frame_, InputEvent::Of(state == "ON" ? InputEvent::FOCUS_GAINED : InputEvent::FOCUS_LOST),
                       what);
        }
        if (kind == "CLOSE") return Add(frame_, InputEvent::Of(InputEvent::CLOSE_REQUEST), what);
        return Fail(what, "unknown event kind \"" + std::string(written) + "\"");
    }

    bool ParseText(std::string_view rest, std::string& what) {
        const std::string bytes = TypedTextToBytes(rest);
        if (bytes.empty()) return Fail(what, "text needs characters the game can type");
        // Each converted byte becomes an event of its own, all due in the same frame; the stable
        // sort in Parse keeps them in typing order.
        for (char c : bytes) {
            if (!Add(frame_, InputEvent::Text(static_cast<uint8_t>(c)), what)) return false;
        }
        return true;
    }

    bool ParseAwait(std::string_view rest, std::string& what) {
        if (rest.empty()) return Fail(what, "await needs the text it waits for");
        if (events_.size() >= InputScript::MAX_EVENTS) return Fail(what, "more than 1000000 events");
        ScriptedEvent wait;
        wait.lineFrame = frame_;
        // The await must sort behind everything added so far, including a release due in the next
        // frame. After "10 press A", an await on frame 10 gets frame 11, while lineFrame stays 10
        // for working out the delay.
        wait.frame = std::max(frame_, lastFrame_);
        wait.awaited = std::string(rest);
        events_.push_back(std::move(wait));
        return true;
    }

    bool Key(LineWords& words, int& scanCode, std::string& what) {
        std::string_view word;
        if (!words.Next(word)) return Fail(what, "a key name is missing");
        scanCode = ScanCodeFromName(Upper(word));
        if (scanCode <= SCAN_NONE) return Fail(what, "unknown key \"" + std::string(word) + "\"");
        return true;
    }

    bool Button(LineWords& words, int& button, std::string& what) {
        std::string_view word;
        if (!words.Next(word)) return Fail(what, "a button is missing");
        const std::string name = Upper(word);
        if (name == "LEFT") button = 0;
        else if (name == "RIGHT") button = 1;
        else if (name == "MIDDLE") button = 2;
        else if (!ParseInt(word, 0, LAST_BUTTON, button)) return Fail(what, "unknown button \"" + std::string(word) + "\"");
        return true;
    }

    bool UpDown(LineWords& words, bool& down, std::string& what) {
        std::string_view word;
        const std::string state = words.Next(word) ? Upper(word) : std::string();
        if (state != "DOWN" && state != "UP") return Fail(what, "down or up is missing");
        down = state == "DOWN";
        return true;
    }

    bool Point(LineWords& words, int& x, int& y, std::string& what) {
        return Number(words, 0, SCREEN_LAST_X, x, "x (0 to 799)", what) &&
               Number(words, 0, SCREEN_LAST_Y, y, "y (0 to 599)", what);
    }

    bool Number(LineWords& words, int low, int high, int& value, const char* name, std::string& what) {
        std::string_view word;
        if (!words.Next(word) || !ParseInt(word, low, high, value)) {
            return Fail(what, std::string(name) + " must be a number from " + std::to_string(low) + " to " +
                                  std::to_string(high));
        }
        return true;
    }

    bool Add(uint32_t frame, const InputEvent& event, std::string& what) {
        if (events_.size() >= InputScript::MAX_EVENTS) return Fail(what, "more than 1000000 events");
        // The empty awaited text is what marks this entry as input for Play; ParseAwait refuses an
        // empty text for the same reason.
        events_.push_back({frame, event, {}, frame});
        lastFrame_ = std::max(lastFrame_, frame);
        return true;
    }

    // Always returns false, so a caller can store the reason and leave in a single return
    // statement.
    static bool Fail(std::string& what, std::string text) {
        what = std::move(text);
        return false;
    }

    std::vector<ScriptedEvent>& events_;
    uint32_t frame_ = 0;
    // The latest frame an event so far is due in.
    uint32_t lastFrame_ = 0;
};

}  // namespace

// Works on a local list, so a failed parse leaves the current events, position and delay
// untouched. An empty text is a valid script with no events, and the await probe is kept either
// way.
bool InputScript::Parse(std::string_view text, std::string& error) {
    if (text.size() > MAX_BYTES) {
        error = "the script is larger than 4 MiB";
        return false;
    }
    std::vector<ScriptedEvent> events;
    ScriptParser parser(events);
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line need not end in a newline; start then moves past the end of the text and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        std::string what;
        if (!parser.ParseLine(text.substr(start, end - start), what)) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        }
        start = end + 1;
    }
    // An event that a press or a click releases in the next frame waits for
    // the events of that frame that come before it in the script.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    events_ = std::move(events);
    next_ = 0;
    delay_ = 0;
    return true;
}

bool InputScript::Load(std::string_view path, std::string& error) {
    // The size is checked before reading so that an oversized file is never loaded into memory; a
    // negative size is treated as unreadable.
    const int64_t size = FileSize(path);
    if (size > static_cast<int64_t>(MAX_BYTES)) {
        error = "the script is larger than 4 MiB";
        return false;
    }
    std::string text;
    if (size < 0 || !ReadWholeFile(path, text)) {
        error = "the file cannot be read";
        return false;
    }
    return Parse(text, error);
}

size_t InputScript::Play(uint32_t frame, Window& window) {
    size_t played = 0;
    // The sum is made in 64 bits so that a large delay cannot wrap and make an event due too
    // early. If frames were skipped, all events that fell due meanwhile are handed over in this
    // one call.
    while (next_ < events_.size() && uint64_t{events_[next_].frame} + delay_ <= frame) {
        const ScriptedEvent& due = events_[next_];
        if (!due.awaited.empty()) {
            // Leaving without advancing next_ means the same await is asked again on the next
            // call.
            if (!probe_ || !probe_(due.awaited)) break;
            // This replaces the delay rather than adding to it, since the difference between run
            // frame and script frame already includes earlier waits. An await written on frame 10
            // that ends in frame 40 gives 30, so an event written on frame 15 plays in frame 45.
            // It cannot go below zero, because the await was due no earlier than its line's frame.
            delay_ = frame - due.lineFrame;
        } else {
            window.InjectEvent(due.event);
            ++played;
        }
        ++next_;
    }
    return played;
}

}  // namespace platform
