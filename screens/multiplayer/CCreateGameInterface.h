#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CMessageInterface;
struct sGameMessage;

// The create-game screen at (26, 8), on which a player hosts a network game:
// the session name, the player name and the session password (shown
// masked), New, Load and Cancel. New starts the hosting side of the session
// and hands over to the main menu, which opens the lobby; a hosting side
// that cannot start is told in a message box whose exit closes the screen
// through the multiplayer menu. The names are remembered in
// "./data/rand/server.dat" (the password never). Game thread only.
class CCreateGameInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 8;
    enum Button { NEW = 0, LOAD, CANCEL, BUTTON_COUNT };
    enum Field { SESSION_NAME = 0, PLAYER_NAME, PASSWORD, FIELD_COUNT };
    static constexpr const char* ENTRY_FILE = "./data/rand/server.dat";
    static constexpr const char* SAVE_FOLDER = "./mpsaves";
    // The text shown when the hosting side cannot start.
    static constexpr int32_t TEXT_HOST_FAILED = 508;

    CCreateGameInterface();
    ~CCreateGameInterface();
    CCreateGameInterface(const CCreateGameInterface&) = delete;
    CCreateGameInterface& operator=(const CCreateGameInterface&) = delete;

    // Builds the screen and reads the remembered names; nothing while
    // active.
    void Activate();
    // Once a frame while active: the messages, the failure box, then the
    // focused field's editing and the state of New.
    void Update();
    // Removes the screen; nothing while inactive.
    void Deactivate();
    // On: editing stops, the buttons are disabled and the fields hidden.
    void SetBusy(bool busy);

    bool IsActive() const { return active_ != 0; }
    bool IsBusy() const { return busy_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    int32_t GetFieldId(int32_t field) const;
    int32_t GetFocusedField() const { return focusedField_; }
    const CMessageInterface* GetMessageBox() const { return messageBox_.get(); }

private:
    void MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                    int32_t caption);
    void HandleMessages();
    void HandleButton(const sGameMessage& message);
    void HostNewGame();
    void ShowFailure();

    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1};
    uint8_t active_ = 0;
    uint8_t busy_ = 0;
    int32_t savedInputMode_ = 0;
    int32_t artId_ = -1;
    int32_t titleId_ = -1;
    std::array<int32_t, FIELD_COUNT> labelIds_{-1, -1, -1};
    std::array<int32_t, FIELD_COUNT> fieldIds_{-1, -1, -1};
    int32_t focusedField_ = -1;
    std::unique_ptr<CMessageInterface> messageBox_;
};
