#pragma once

#include <cstdint>
#include <memory>

// A notice the session shows of its own accord, such as the end of the game
// the host closed: a box with a text and an exit button that the player
// dismisses. Its exit answers with the reply code; it never stops the
// session itself, since the session polls it from its own frame (the answer
// closes the game, which stops the session).
class cSessionNotice {
public:
    virtual ~cSessionNotice() = default;
    // Opens the box with the text, whose exit posts the reply code to the
    // address; nothing while it is shown.
    virtual void Show(const char* text, int32_t replyType, int32_t replyId, int32_t replyCode) = 0;
    // Once a frame while shown.
    virtual void Poll() = 0;
    virtual bool IsShown() const = 0;
};

// What the session asks of the windows, which it does not link: the notice
// box and the closing of the windows over play. The application installs
// them at start-up; while none is installed, nothing is shown or closed and
// the gap is said once in the debug log.
class cSessionWindows {
public:
    virtual ~cSessionWindows() = default;
    virtual std::unique_ptr<cSessionNotice> MakeNotice() = 0;
    virtual void CloseInterfaces() = 0;
};

// Installs the windows (not owned); null removes them.
void SetSessionWindows(cSessionWindows* windows);
cSessionWindows* GetSessionWindows();
// A new notice box, null (logged once) while no windows are installed.
std::unique_ptr<cSessionNotice> MakeSessionNotice();
// Closes the windows over play; nothing (logged once) while none are
// installed.
void CloseSessionInterfaces();
