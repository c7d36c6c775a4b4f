#pragma once

#include <cstdint>

#include "net/session/cSessionWindows.h"
#include "screens/ingame/CMessageInterface.h"

// The session's notice as the play screen's message box at (26, 4), whose
// exit only answers: the answer ends the game, which stops the session.
class cMessageNotice final : public cSessionNotice {
public:
    void Show(const char* text, int32_t replyType, int32_t replyId, int32_t replyCode) override;
    void Poll() override { box_.PollExit(); }
    bool IsShown() const override { return box_.IsActive(); }
    const CMessageInterface& GetBox() const { return box_; }

private:
    CMessageInterface box_;
};
