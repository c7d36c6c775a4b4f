#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class cSoundPackage;

// The credits at (30, 2): a full-screen picture with a title, a close
// button, the credits music and the 323 credit lines of the string table
// (1133 onwards) scrolling up through a window at 30 pixels a second, with
// two logos that appear at marked lines. A line's first character gives
// its kind: "*r,g,b,text" in a colour, "#" and "@" show the first and the
// second logo at the line, "%" and "$" hide them again; any other line is
// white text. The scroll starts again from the bottom after the last line.
// Opened from the game-options menu, which steps aside while it is up; it
// suspends the main menu's music. Its queue is emptied every frame. Game
// thread only.
class CCreditsInterface {
public:
    static constexpr int32_t ADDRESS_ID = 2;
    static constexpr int32_t FIRST_TEXT = 1133;
    static constexpr int32_t LINE_COUNT = 323;
    static constexpr int32_t MAX_LINES_SHOWN = 24;
    static constexpr int32_t LINE_HEIGHT = 15;
    static constexpr float START_Y = 460.0f;
    static constexpr float PIXELS_PER_SECOND = 30.0f;
    // The scroll window.
    static constexpr int32_t WINDOW_TOP = 165;
    static constexpr int32_t WINDOW_BOTTOM = 460;

    // What a credit line shows: its text (without the kind's marks) and
    // colour, and what it does to the logos.
    enum class LineKind { TEXT, SHOW_FIRST_LOGO, SHOW_SECOND_LOGO, HIDE_FIRST_LOGO, HIDE_SECOND_LOGO };
    struct sCreditLine {
        LineKind kind = LineKind::TEXT;
        std::array<char, 1024> text{};
        int32_t red = 255;
        int32_t green = 255;
        int32_t blue = 255;
    };
    // Reads a line of the string table by its first character; colour
    // numbers are kept to 0-255.
    static sCreditLine ReadCreditLine(std::string_view line);

    CCreditsInterface();
    ~CCreditsInterface();
    CCreditsInterface(const CCreditsInterface&) = delete;
    CCreditsInterface& operator=(const CCreditsInterface&) = delete;

    void Activate();
    // Restores the routing mode, stops the music, removes every widget and
    // gives the main menu its music back.
    void Deactivate();
    // The scroll by the time since the last update, then the queue emptied.
    void Update();
    // Moves the lines up by the elapsed milliseconds and lays them out.
    void Scroll(uint32_t elapsed);

    bool IsActive() const { return active_ != 0; }
    int32_t GetCloseButtonId() const { return closeId_; }
    int32_t GetLineCountShown() const { return lineCount_; }
    // The widget of the n-th line now shown; -1 outside.
    int32_t GetLineId(int32_t n) const;
    float GetScrollPosition() const { return scrollPosition_; }
    int32_t GetFirstLine() const { return firstLine_; }
    int32_t GetFirstLogoId() const { return firstLogoId_; }
    int32_t GetSecondLogoId() const { return secondLogoId_; }
    cSoundPackage* GetSoundPackage() const { return soundPackage_; }
    int32_t GetMusicSlot() const { return musicSlot_; }

private:
    void AddLogos();
    void RemoveLogos();
    void RemoveLines();
    void LayOutLine(int32_t number, int32_t y);

    int32_t active_ = 0;
    int32_t savedRoutingMode_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    int32_t closeId_ = -1;
    std::array<int32_t, MAX_LINES_SHOWN> lineIds_{};
    int32_t lineCount_ = 0;
    float scrollPosition_ = START_Y;
    int32_t firstLine_ = 0;
    uint32_t lastTime_ = 0;
    int32_t firstLogoId_ = -1;
    int32_t secondLogoId_ = -1;
    cSoundPackage* soundPackage_ = nullptr;
    int32_t musicSlot_ = -1;
};
