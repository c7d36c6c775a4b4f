/*
 * Runs one job on a std::thread and learns of its end through a shared atomic flag, which the
 * job's wrapper sets and Join polls. Start stays refused until Join has joined or detached the
 * earlier thread, since both leave thread_ unjoinable. The clock is steady, so a change of the
 * system time does not stretch or cut the wait.
 */
#include "screens/multiplayer/cScreenThread.h"

#include <chrono>
#include <utility>

#include "core/DebugLog.h"

namespace {

constexpr uint32_t JOIN_POLL_MS = 2;

}  // namespace

cScreenThread::~cScreenThread() { Join(); }

bool cScreenThread::Start(std::function<void()> work) {
    if (thread_.joinable()) return false;
    // Shared ownership keeps the flag alive for a detached worker, which may store into it after
    // this object is gone.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    finished_ = finished;
    thread_ = std::thread([finished, job = std::move(work)]() {
        job();
        finished->store(true);
    });
    return true;
}

bool cScreenThread::IsRunning() const { return thread_.joinable() && finished_ && !finished_->load(); }

bool cScreenThread::Join(uint32_t limitMs) {
    if (!thread_.joinable()) return true;
    const uint64_t until = WorkerClockMs() + limitMs;
    while (!finished_->load() && WorkerClockMs() < until) SleepWorker(JOIN_POLL_MS);
    // Asked again after the loop, so a job that ends right at the limit is joined and not let go.
    if (finished_->load()) {
        thread_.join();
        return true;
    }
    DebugLog("cScreenThread::Join : (WARNING) : a network worker still runs after %u ms; it is left to end by "
             "itself.\n",
             static_cast<unsigned>(limitMs));
    thread_.detach();
    return false;
}

void SleepWorker(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

uint64_t WorkerClockMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
