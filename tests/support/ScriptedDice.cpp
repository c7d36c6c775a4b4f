/*
 * Serves queued draws in order and swaps itself in as the dice source. Each object restores the
 * source it replaced, so nested scripts must end in reverse order.
 */
#include "tests/support/ScriptedDice.h"

namespace testsupport {

ScriptedDice::ScriptedDice(std::initializer_list<int32_t> draws) : draws_(draws), former_(SetDiceSource(this)) {}

ScriptedDice::~ScriptedDice() { SetDiceSource(former_); }

int32_t ScriptedDice::Next() {
    ++drawn_;
    if (draws_.empty()) {
        ++overruns_;
        return 0;
    }
    const int32_t draw = draws_.front();
    draws_.pop_front();
    return draw;
}

}  // namespace testsupport
