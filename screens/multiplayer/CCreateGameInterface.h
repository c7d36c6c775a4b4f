#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CMessageInterface;
class cLoadGameInterface;
struct sGameMessage;

// The create-game screen at (26, 8), on which a player hosts a network game:
// the session name, the player name and the session password (shown
// masked), New, Load and Cancel. New starts the hosting side of the session
// and hands over to the main menu, which opens the lobby; Load (enabled
// while "./mpsaves" holds a save) opens the load screen over the network
// saves, and a save chosen there starts the hosting side the same way and
// tells the lobby which save to load; the load screen's Cancel brings this
// screen back with nothing started. A hosting side that cannot start is
// told in a message box whose exit closes the screen through the
// multiplayer menu. The command line's request to host a saved game fills
// the fields and opens the load screen at the press of Load. The names are
// remembered in "./data/rand/server.dat" (the password never). Game thread
// only.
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
    const cLoadGameInterface* GetLoadScreen() const { return loadScreen_.get(); }

private:
    void MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                    int32_t caption);
    void HandleMessages();
    void HandleButton(const sGameMessage& message);
    void HostNewGame();
    // Starts the hosting side with the fields' names and password and hands
    // over to the main menu; false (the failure shown) when it cannot start.
    bool StartHosting();
    void OpenLoadScreen();
    void CloseLoadScreen();
    void HostSavedGame(uint32_t number);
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
    std::unique_ptr<cLoadGameInterface> loadScreen_;
};
