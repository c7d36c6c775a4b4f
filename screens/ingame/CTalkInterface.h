#pragma once

#include <cstdint>

// The chat window of a network game's play screen: a picture at the bottom
// of the screen with a one-line chat entry and restore and minimise buttons,
// on address (32, 0). While the mouse is over it the keyboard types into the
// chat line; Enter sends the line, prefixed by the player's name, to every
// player through the session. Outside a network game it has no widgets and
// does nothing. While activated it is the game state's talk window, through
// which other windows show and hide it (ShowTalkWindow).
class CTalkInterface {
public:
    static constexpr int32_t OWN_TYPE = 32;
    static constexpr int32_t RESTORED_Y = 510;
    static constexpr int32_t MINIMISED_Y = 585;
    // The longest chat line kept.
    static constexpr int32_t MAX_LINE = 150;

    CTalkInterface();
    ~CTalkInterface();
    CTalkInterface(const CTalkInterface&) = delete;
    CTalkInterface& operator=(const CTalkInterface&) = delete;

    void Activate();
    void Deactivate();
    // Once a frame.
    void Update();
    void HandleMessages();
    void Show(bool show);
    // False while x or y of the window is negative or it is inactive.
    bool Contains(int32_t px, int32_t py) const;
    bool IsActive() const { return active != 0; }
    bool IsShown() const { return shown != 0; }

    int32_t ownId = 0;
    int32_t ownType = OWN_TYPE;
    uint8_t active = 0;
    uint8_t hover = 0;
    uint8_t shown = 1;
    int32_t x = 208;
    int32_t y = RESTORED_Y;
    int32_t width = -1;
    int32_t height = -1;
    int32_t restoreId = -1;
    int32_t minimiseId = -1;
    int32_t pictureId = -1;
    int32_t editBoxId = -1;
    uint8_t minimised = 0;

private:
    void Rebuild(int32_t top, bool minimise);
    void UpdateHover();
    void FollowKeyboard();
    // Copies the chat line into the typed-text buffer and gives it the focus.
    void TakeFocus();
};

// Shows or hides the talk window held in the game state; nothing when none
// is held.
void ShowTalkWindow(bool shown);
