#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/multiplayer/cScreenThread.h"

class CMessageInterface;
struct sGameMessage;

// The server select screen at (26, 1), on which a player joins a network
// game: the hosts a search of the local network found with their ping
// times, the player name, the session password (shown masked) and the
// host's address, Connect and Cancel. A search thread looks for hosts and
// pings them; a join thread connects and follows the join. They report
// through the words of ServerSelectShared; this screen's frame reads them,
// rebuilds the list and posts what a finished join tells the main menu. A
// join never overlaps the search: Connect waits for its end. The player
// name is remembered in "./data/rand/client.dat" (the password never).
// Game thread only.
class CServerSelectInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 1;
    enum Button { CONNECT = 0, CANCEL, BUTTON_COUNT };
    enum Field { PLAYER_NAME = 0, PASSWORD, ADDRESS, FIELD_COUNT };
    static constexpr const char* ENTRY_FILE = "./data/rand/client.dat";
    // A join that neither ends nor fails within this time after its connect
    // fails with the no-answer text.
    static constexpr uint32_t JOIN_LIMIT_MS = 30000;

    CServerSelectInterface();
    ~CServerSelectInterface();
    CServerSelectInterface(const CServerSelectInterface&) = delete;
    CServerSelectInterface& operator=(const CServerSelectInterface&) = delete;

    // Builds the screen, reads the remembered entries and, with the joining
    // side created, starts the search; nothing while active.
    void Activate();
    // Once a frame while active.
    void Update();
    // Joins the threads (each within its time limit) and removes the
    // screen; a joining side that did not join is stopped. Nothing while
    // inactive.
    void Deactivate();
    // On: editing stops, the screen is darkened and the buttons disabled.
    void SetBusy(bool busy);
    // The failure box with the text; its exit closes the screen through the
    // multiplayer menu.
    void ShowError(int32_t text);

    bool IsActive() const { return active_ != 0; }
    bool IsBusy() const { return busy_ != 0; }
    bool IsJoining() const { return joining_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    int32_t GetFieldId(int32_t field) const;
    int32_t GetFocusedField() const { return focusedField_; }
    int32_t GetListId() const { return listId_; }
    int32_t GetDarkenAreaId() const { return darkenAreaId_; }
    const std::vector<std::string>& GetRows() const { return rows_; }
    const CMessageInterface* GetMessageBox() const { return messageBox_.get(); }
    // The join's time limit (tests shorten it).
    void SetJoinLimit(uint32_t milliseconds) { joinLimitMs_ = milliseconds; }

private:
    void MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t width,
                    int32_t caption);
    void BuildServerList();
    void RebuildKeepingSelection();
    void HandleMessages();
    void HandleButton(const sGameMessage& message);
    void FollowJoin();
    void FollowSelection();
    void Connect();
    void Cancel();
    int32_t SelectedRow() const;

    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1};
    int32_t savedInputMode_ = 0;
    uint8_t joining_ = 0;
    uint8_t active_ = 0;
    uint8_t busy_ = 0;
    // The join succeeded: the session goes on into the lobby.
    uint8_t joined_ = 0;
    int32_t artId_ = -1;
    int32_t darkenAreaId_ = -1;
    int32_t titleId_ = -1;
    std::array<int32_t, FIELD_COUNT> labelIds_{-1, -1, -1};
    std::array<int32_t, FIELD_COUNT> fieldIds_{-1, -1, -1};
    int32_t listId_ = -1;
    int32_t focusedField_ = -1;
    int32_t lastSelection_ = -1;
    int32_t lastSeenCount_ = -1;
    std::vector<std::string> rows_;
    // The address of each server row, in row order.
    std::vector<std::string> rowAddresses_;
    uint32_t joinLimitMs_ = JOIN_LIMIT_MS;
    cScreenThread searchThread_;
    cScreenThread joinThread_;
    std::unique_ptr<CMessageInterface> messageBox_;
};
