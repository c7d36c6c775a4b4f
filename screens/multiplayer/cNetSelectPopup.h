#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/multiplayer/NetSelectWindow.h"

struct sGameMessage;

// What the lobby's two list windows, the character list and the player
// list, do alike as pop-ups: while one is up it holds the interface input
// mode, Accept is enabled exactly while a row is chosen, and its answer
// goes to the lobby with GAMEMESSAGE_CLOSE. The lobby reads the answer once
// the window is down. Game thread only.
class cNetSelectPopup {
public:
    cNetSelectPopup(const cNetSelectPopup&) = delete;
    cNetSelectPopup& operator=(const cNetSelectPopup&) = delete;

    bool IsActive() const { return active_ != 0; }
    int32_t GetAnswer() const { return answer_; }
    const sNetSelectWindow& GetWindow() const { return window_; }

protected:
    enum class eNetSelectButton { NONE, ACCEPT, CANCEL };

    cNetSelectPopup(int32_t ownType, int32_t ownId);
    ~cNetSelectPopup() = default;

    // Puts the window with the title and Accept caption up over the rows,
    // the input mode taken over; false (nothing done) while it is up.
    bool Open(int32_t titleText, int32_t acceptText, const std::vector<std::string>& rows);
    // Takes the window down and puts the input mode back; the answer stays.
    // False (nothing done) while it is down.
    bool Close();
    // The next message to the window; false when none is left.
    bool TakeMessage(sGameMessage& message) const;
    // Keeps the answer and tells the lobby.
    void Answer(int32_t answer);
    // Which of the window's two buttons the message is a press of.
    eNetSelectButton PressedButton(const sGameMessage& message) const;
    // The chosen row when it names one of count rows, else -1.
    int32_t SelectedRow(size_t count) const { return SelectedNetRow(window_, count); }
    // Accept enabled exactly while one of count rows is chosen.
    void EnableAcceptForChoice(size_t count);

    sNetSelectWindow window_;

private:
    int32_t ownType_;
    int32_t ownId_;
    int32_t answer_ = -1;
    uint8_t active_ = 0;
    int32_t savedInputMode_ = 0;
};
