#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/multiplayer/cNetSelectPopup.h"

// The pop-up window at (26, 9) in which the host picks which machine of the
// session owns a lobby slot: this machine's player first, then the players
// of the session's table in table order. The rows follow players joining
// and leaving while the window is open, the chosen player staying chosen,
// so that a row always names the record the lobby maps it to. The lobby
// creates the window once, activates it for a slot, updates it once a frame
// and, on its GAMEMESSAGE_CLOSE, deactivates it and reads the answer: 0 for
// this machine, i for player record i - 1, -1 for none. Game thread only.
class CNetSelectItem2Interface : public cNetSelectPopup {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 9;

    CNetSelectItem2Interface();
    ~CNetSelectItem2Interface();

    // Builds the window over the session's players; nothing while active.
    void Activate();
    // Once a frame while active: the rows follow the session, the messages,
    // then Accept enabled exactly while a row is chosen.
    void Update();
    // Removes the window and puts the input mode back; the answer stays.
    // Nothing while inactive.
    void Deactivate();

    const std::vector<std::string>& GetNames() const { return names_; }

private:
    // The rows as the session has them now.
    static std::vector<std::string> CollectNames();
    void BuildNames();
    void FollowSession();
    void HandleMessages();

    int32_t builtRowCount_ = -1;
    std::vector<std::string> names_;
};
