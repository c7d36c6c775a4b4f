#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/cMessageManager.h"
#include "net/session/cClientObject.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LogCapture.h"

namespace sessiontest {

// A joiner inside the test: the real joining side on this process's engine,
// with a message queue of its own, ticked as the game ticks it. It plays an
// honest machine or, by what the test sends through it, a hostile one.
class EngineJoiner {
public:
    EngineJoiner();
    ~EngineJoiner();
    EngineJoiner(const EngineJoiner&) = delete;
    EngineJoiner& operator=(const EngineJoiner&) = delete;

    cClientObject& operator*() { return *joiner_; }
    cClientObject* operator->() { return joiner_.get(); }
    // One frame: the system time stamped, the session ticked.
    void Tick();
    // Ticks until the session is in the state: false after the seconds.
    bool AwaitState(int32_t state, int seconds);
    cMessageManager& Queue() { return queue_; }
    // The joiner's log lines so far.
    std::string Log() const;
    bool Logged(const std::string& text) const { return log_.Contains(text); }

private:
    testsupport::LogCapture log_;
    cMessageManager queue_;
    std::unique_ptr<cClientObject> joiner_;
};

// Ticks the joiner while waiting for a line of a game program.
bool AwaitWhileTicking(const testsupport::GameProcess& process, const std::string& text, EngineJoiner& joiner,
                       int seconds);

}  // namespace sessiontest
