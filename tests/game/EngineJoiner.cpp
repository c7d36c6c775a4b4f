/*
 * Runs a real client session inside the test process, on a queue installed globally for the
 * object's lifetime, and polls it against a steady-clock deadline.
 */
#include "tests/game/EngineJoiner.h"

#include <thread>

#include "core/SystemTime.h"

namespace sessiontest {

using Clock = std::chrono::steady_clock;

EngineJoiner::EngineJoiner() {
    SetMessageManager(&queue_);
    joiner_ = std::make_unique<cClientObject>();
    queue_.SetForwarder(joiner_.get());
}

EngineJoiner::~EngineJoiner() {
    // The queue was given a raw pointer to the joiner, so it is detached before the joiner goes.
    queue_.SetForwarder(nullptr);
    joiner_->Shutdown();
    joiner_.reset();
    SetMessageManager(nullptr);
}

void EngineJoiner::Tick() {
    StampSystemTime();
    joiner_->Tick();
}

bool EngineJoiner::AwaitState(int32_t state, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    // With 0 seconds nothing ticks, and the answer is the state as it stands.
    while (Clock::now() < deadline && joiner_->GetSessionState() != state) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return joiner_->GetSessionState() == state;
}

std::string EngineJoiner::Log() const {
    std::string text;
    for (const std::string& line : log_.Lines()) text += line;
    return text;
}

bool AwaitWhileTicking(const testsupport::GameProcess& process, const std::string& text, EngineJoiner& joiner,
                       int seconds) {
    return process.AwaitLine(text, seconds, [&joiner] { joiner.Tick(); });
}

}  // namespace sessiontest
