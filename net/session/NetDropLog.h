#pragma once

#include <cstdint>

// Lines about dropped messages, at most LINES_PER_SECOND in any second of
// system time: a peer that floods refused messages cannot flood the log.
// The lines held back are counted and told with the next line let through.
class cNetDropLog {
public:
    static constexpr uint32_t LINES_PER_SECOND = 8;
    static constexpr uint32_t WINDOW_MS = 1000;

    // Whether a line may be written at system time now; when lines were
    // held back since the last one, held tells how many (else 0).
    bool MayLog(uint32_t now, uint32_t& held);

private:
    uint32_t windowStart_ = 0;
    uint32_t linesInWindow_ = 0;
    uint32_t held_ = 0;
    bool started_ = false;
};
