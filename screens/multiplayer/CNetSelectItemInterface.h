#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/multiplayer/cNetSelectPopup.h"

class CConfirmationInterface;

// The pop-up window at (26, 5) in which a player picks which of this
// machine's own characters in the world goes into a lobby slot. A character
// that was sent to the session or read from the multiplayer roster is
// marked: its row ends with the marker text. Choosing a plain character
// whose marked copy is listed asks first, then brings the copy up to date
// with the plain character's state under the copy's id; the copy is
// replaced only once that state was written and read back. The lobby
// creates the window once, activates it for a slot, updates it once a frame
// and, on its GAMEMESSAGE_CLOSE, deactivates it and reads the answer: the
// chosen character's id, or -1. Game thread only.
class CNetSelectItemInterface : public cNetSelectPopup {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 5;
    // The rows' texts are kept to this many characters.
    static constexpr size_t ROW_SIZE = 127;

    // The id of the marked copy that a confirmed replacement overwrites, -1
    // for none.
    static int32_t PendingReplaceId;

    CNetSelectItemInterface();
    ~CNetSelectItemInterface();

    // Builds the window over the world's characters as they are now;
    // nothing while active.
    void Activate();
    // Once a frame while active: the messages, then Accept enabled exactly
    // while a row is chosen (or the open question).
    void Update();
    // Removes the window and its rows and puts the input mode back; the
    // answer stays. Nothing while inactive.
    void Deactivate();

    const std::vector<std::string>& GetLines() const { return lines_; }
    const CConfirmationInterface* GetConfirmationBox() const { return confirmation_.get(); }

private:
    void BuildList();
    void HandleMessages();
    void Accept();
    void Replace();
    void CloseQuestion();
    void SetDimmed(bool dimmed);

    std::vector<std::string> lines_;
    std::vector<std::string> names_;
    std::vector<uint32_t> ids_;
    std::unique_ptr<CConfirmationInterface> confirmation_;
};
