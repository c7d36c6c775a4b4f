#pragma once

#include <cstdint>

namespace platform::gfx {
class Surface;
}

// A notice with one exit button, lent to the multiplayer screens, the
// session and the save screen. Show (with PollExit once a frame) answers the
// owner with the reply code when the exit button is pressed, and first ends
// a session that has not started a level yet, or any session this machine
// hosts. Activate (with Update once a frame) answers every button press
// with the accept code. While open it keeps the input mode at 1 and puts
// back the mode it found when it closes.
class CMessageInterface {
public:
    static constexpr int32_t OWN_ID = 4;
    static constexpr int32_t OWN_TYPE = 26;

    CMessageInterface();
    ~CMessageInterface();
    CMessageInterface(const CMessageInterface&) = delete;
    CMessageInterface& operator=(const CMessageInterface&) = delete;

    // Opens the notice and resets the owner to the main menu (19, -1) and the
    // reply code to 43; nothing while active.
    void Show(const char* text);
    // Opens the notice with the owner and code the caller wrote.
    void Activate(const char* text);
    // The exit button in slot; its caption is string number caption.
    void AddButton(int32_t slot, const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t caption, int32_t font);
    // The per-frame companion of Show.
    void PollExit();
    // The per-frame companion of Activate.
    void Update();
    void Deactivate();
    bool IsActive() const { return active != 0; }

    int32_t ownId = OWN_ID;
    int32_t ownType = OWN_TYPE;
    int32_t ownerId = -1;
    int32_t ownerType = 19;
    int32_t replyCode = 43;
    // Whether the exit of Show ends the session first as described above;
    // the session's own notice, polled from the session's frame, leaves
    // that to the answer.
    uint8_t stopsSession = 1;
    uint8_t active = 0;
    int32_t savedInputMode = 0;
    // A picture the opener hands over; released when the notice closes.
    platform::gfx::Surface* temporarySurface = nullptr;
    int32_t buttonIds[1] = {-1};
    int32_t textId = -1;
    int32_t pictureId = -1;

private:
    void Open(const char* text, bool resetOwner);
    void KeepInputMode();
};
