#pragma once

#include <cstdint>

// The question with which the host of a lobby settles a slot after looking
// at its character: is the character of the one name, brought by the player
// of the other, accepted? The lobby owns it, gives it the two names and
// activates it; either button records the answer and posts
// GAMEMESSAGE_CLOSE from (26, 11) to the lobby (26, 3), which reads the
// answer and deactivates the box. Game thread only.
class CLobbyConfirmInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 11;
    static constexpr int32_t NAME_SIZE = 32;

    CLobbyConfirmInterface();
    ~CLobbyConfirmInterface();
    CLobbyConfirmInterface(const CLobbyConfirmInterface&) = delete;
    CLobbyConfirmInterface& operator=(const CLobbyConfirmInterface&) = delete;

    // The names the question shows, each cut to NAME_SIZE - 1 characters;
    // an open box keeps the question it was opened with.
    void SetNames(const char* player, const char* character);
    // Shows the picture, the question and the two buttons; nothing while
    // active.
    void Activate();
    // Takes the box's messages: a press of accept or cancel answers; any
    // other message is dropped. Nothing while inactive.
    void Update();
    // Removes the box; nothing while inactive.
    void Deactivate();

    bool IsActive() const { return active != 0; }
    // 1 after accept, 0 after cancel.
    uint8_t GetAnswer() const { return answer; }
    int32_t GetAcceptId() const { return acceptId; }
    int32_t GetCancelId() const { return cancelId; }
    int32_t GetTextId() const { return textId; }

private:
    void Answer(uint8_t value);

    uint8_t active = 0;
    char playerName[NAME_SIZE] = {};
    char characterName[NAME_SIZE] = {};
    uint8_t answer = 0;
    int32_t acceptId = -1;
    int32_t cancelId = -1;
    int32_t backgroundId = -1;
    int32_t textId = -1;
};
