#include "platform/gfx/detail/WorkerPool.h"

#include <algorithm>

namespace platform::gfx::detail {

namespace {

// Rounds of polling before an idle thread sleeps, and before a waiting
// caller starts giving its time slice away: some tens of microseconds.
constexpr int kPollRounds = 4000;
// More parts than this in one job are run by the caller alone.
constexpr uint32_t kMaxParts = 0xFFFF;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

inline uint32_t HelpersOf(uint64_t job) { return static_cast<uint32_t>(job >> 48); }
inline uint32_t PartsOf(uint64_t job) { return static_cast<uint32_t>(job >> 32) & 0xFFFFu; }
inline uint32_t NextOf(uint64_t job) { return static_cast<uint32_t>(job); }
inline bool Claimable(uint64_t job) { return NextOf(job) < PartsOf(job); }

}  // namespace

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool([] {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores <= 1 ? 0u : std::min(cores - 1, 7u);
    }());
    return pool;
}

WorkerPool::WorkerPool(uint32_t threads) {
    threads_.reserve(threads);
    for (uint32_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

WorkerPool::~WorkerPool() {
    stop_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::RunParts() {
    uint32_t ran = 0;
    for (;;) {
        const uint64_t job = next_.fetch_add(1, std::memory_order_acq_rel);
        if (!Claimable(job)) break;
        // The part is ours; the job cannot be replaced before it finishes.
        task_(context_, NextOf(job));
        ++ran;
    }
    if (ran != 0) finished_.fetch_add(ran, std::memory_order_release);
}

void WorkerPool::Run(uint32_t parts, Task task, void* context, uint32_t helpers) {
    helpers = std::min({helpers, parts - 1, Threads()});
    std::unique_lock<std::mutex> lock(running_, std::try_to_lock);
    if (!lock.owns_lock() || helpers == 0 || parts <= 1 || parts > kMaxParts) {
        for (uint32_t part = 0; part < parts; ++part) task(context, part);
        return;
    }
    // Every part of the previous job has finished, so no thread is using
    // the task or the counters.
    task_ = task;
    context_ = context;
    finished_.store(0, std::memory_order_relaxed);
    next_.store((static_cast<uint64_t>(helpers) << 48) | (static_cast<uint64_t>(parts) << 32));
    if (sleepers_.load() != 0) {
        generation_.fetch_add(1);
        generation_.notify_all();
    }

    RunParts();
    for (int round = 0; finished_.load(std::memory_order_acquire) != parts; ++round) {
        if (round < kPollRounds) Relax();
        else std::this_thread::yield();
    }
}

void WorkerPool::Work(uint32_t index) {
    for (int round = 0;;) {
        const uint64_t job = next_.load(std::memory_order_acquire);
        if (Claimable(job) && index < HelpersOf(job)) {
            RunParts();
            round = 0;
            continue;
        }
        if (stop_.load(std::memory_order_relaxed)) return;
        if (++round < kPollRounds) {
            Relax();
            continue;
        }
        // Counted as a sleeper before looking at the job once more: a job
        // posted in between is either seen here or wakes the wait.
        const uint32_t generation = generation_.load();
        sleepers_.fetch_add(1);
        if (!Claimable(next_.load()) && !stop_.load()) generation_.wait(generation);
        sleepers_.fetch_sub(1);
        round = 0;
    }
}

}  // namespace platform::gfx::detail
