/*
 * Limits log lines per window, which opens at the first call after the previous one expired;
 * unsigned subtraction survives clock wraparound.
 */
#include "net/session/NetDropLog.h"

bool cNetDropLog::MayLog(uint32_t now, uint32_t& held) {
    held = 0;
    if (!started_ || now - windowStart_ >= WINDOW_MS) {
        started_ = true;
        windowStart_ = now;
        linesInWindow_ = 0;
    }
    if (linesInWindow_ >= LINES_PER_SECOND) {
        ++held_;
        return false;
    }
    ++linesInWindow_;
    held = held_;
    held_ = 0;
    return true;
}
