#include "platform/gfx/detail/DrawQueue.h"

#include "platform/config/Config.h"
#include "platform/cpu/ProcessorCount.h"
#include "platform/debug/DebugOutput.h"
#include "platform/gfx/Surface.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace platform::gfx::detail {

namespace {

// Rounds of polling before a thread with nothing to draw sleeps: well
// under a millisecond.
constexpr int kPollRounds = 4000;
// Workers when the setting does not say: more only contend for the groups.
constexpr uint32_t kDefaultMostWorkers = 7;

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

std::atomic<DrawQueue*> sharedQueue{nullptr};

}  // namespace

void FinishQueuedDraws() {
    if (DrawQueue* queue = sharedQueue.load(std::memory_order_acquire)) queue->Finish();
}

uint32_t DrawQueue::WorkerCount(std::string_view setting, unsigned processors) {
    if (!setting.empty()) {
        int threads = 0;
        const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), threads);
        if (error == std::errc() && end == setting.data() + setting.size() && threads >= 0) {
            return threads <= 1 ? 0u : std::min(static_cast<uint32_t>(threads) - 1, kGroups - 1);
        }
        WriteDebugOutput("DrawQueue: the setting threads = " + std::string(setting) + " is not a count; ignored\n");
    }
    return processors <= 1 ? 0u : std::min(processors - 1, kDefaultMostWorkers);
}

DrawQueue* DrawQueue::Shared() {
    // Never destroyed: surfaces released while the program ends still wait
    // on it, and its threads sleep until the process is gone.
    static DrawQueue* const queue = [] {
        const uint32_t workers =
            WorkerCount(GetConfig().GetPlatformSetting("threads", ""), UsableProcessorCount());
        if (workers == 0) return static_cast<DrawQueue*>(nullptr);
        auto* created = new DrawQueue(workers);
        sharedQueue.store(created, std::memory_order_release);
        return created;
    }();
    return queue;
}

DrawQueue::DrawQueue(uint32_t threads) {
    threads_.reserve(threads);
    for (uint32_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

DrawQueue::~DrawQueue() {
    Finish();
    stop_.store(true);
    events_.fetch_add(1);
    events_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool DrawQueue::Drawn(uint64_t through) const {
    for (const Group& group : groups_)
        if (group.next.load(std::memory_order_acquire) < through) return false;
    return true;
}

bool DrawQueue::Claimable() const {
    const uint64_t posted = posted_.load();
    for (const Group& group : groups_) {
        // Reading busy (set free after next) makes next current.
        if (!group.busy.load() && group.next.load(std::memory_order_acquire) < posted) return true;
    }
    return false;
}

void DrawQueue::Signal() {
    if (sleepers_.load() == 0) return;
    events_.fetch_add(1);
    events_.notify_all();
}

void DrawQueue::Sleep(uint32_t seen, uint64_t through) {
    // Counted as a sleeper before looking once more: a post or a freed group
    // after this either shows here or changes events_ and wakes the wait.
    // Claimable reads every group's busy flag first, which makes the groups'
    // positions that Drawn reads after it current.
    sleepers_.fetch_add(1);
    const bool work = Claimable();
    if (!work && !(through != 0 && Drawn(through)) && !stop_.load()) events_.wait(seen);
    sleepers_.fetch_sub(1);
}

void DrawQueue::WaitDrawn(uint64_t through) {
    for (int round = 0; !Drawn(through);) {
        if (Help(0)) {
            round = 0;
        } else if (++round < kPollRounds) {
            Relax();
        } else {
            Sleep(events_.load(), through);
            round = 0;
        }
    }
}

bool DrawQueue::Help(uint32_t start) {
    bool helped = false;
    for (uint32_t k = 0; k < kGroups; ++k) {
        const uint32_t index = (start + k) % kGroups;
        Group& group = groups_[index];
        if (group.next.load(std::memory_order_acquire) >= posted_.load(std::memory_order_acquire)) continue;
        if (group.busy.exchange(true, std::memory_order_acquire)) continue;
        uint64_t next = group.next.load(std::memory_order_relaxed);
        while (next < posted_.load(std::memory_order_acquire)) {
            QueuedBatch& batch = slots_[next % kSlots];
            if (!batch.fills.empty()) {
                for (const QueuedFill& fill : batch.fills)
                    Rasteriser::FillRows(*fill.surface, fill.area, fill.raw, index, kGroups);
            } else {
                batch.raster->DrawBatchRows(batch.vertices.data(), batch.triangles.data(),
                                            static_cast<uint32_t>(batch.triangles.size()), index, kGroups);
            }
            group.next.store(++next, std::memory_order_release);
        }
        group.busy.store(false);
        Signal();
        helped = true;
    }
    return helped;
}

QueuedBatch& DrawQueue::NextBatch() {
    const uint64_t sequence = posted_.load(std::memory_order_relaxed);
    // The slot's previous batch must be drawn by every group.
    if (sequence >= kSlots) WaitDrawn(sequence - kSlots + 1);
    QueuedBatch& batch = slots_[sequence % kSlots];
    if (batch.vertices.capacity() > kLargeBatch || batch.triangles.capacity() > kLargeBatch) {
        std::vector<ScreenVertex>().swap(batch.vertices);
        std::vector<BatchTriangle>().swap(batch.triangles);
    }
    batch.triangles.clear();
    batch.fills.clear();
    return batch;
}

void DrawQueue::Post() {
    const uint64_t sequence = posted_.load(std::memory_order_relaxed);
    const QueuedBatch& batch = slots_[sequence % kSlots];
    if (batch.triangles.empty() && batch.fills.empty()) return;
    if (finished_.load(std::memory_order_acquire) >= sequence) written_.clear();
    auto writes = [this](const Surface* surface) {
        if (surface != nullptr && !Writing(surface)) written_.push_back(surface);
    };
    if (batch.fills.empty()) {
        writes(batch.raster->Target());
        writes(batch.raster->DepthBuffer());
    }
    for (const QueuedFill& fill : batch.fills) writes(fill.surface);
    posted_.store(sequence + 1);
    Signal();
    if (batch.vertices.size() > kLargeBatch || batch.triangles.size() > kLargeBatch) Finish();
}

bool DrawQueue::Writing(const Surface* surface) const {
    return std::find(written_.begin(), written_.end(), surface) != written_.end();
}

void DrawQueue::Finish() {
    const uint64_t through = posted_.load(std::memory_order_acquire);
    if (finished_.load(std::memory_order_acquire) >= through) return;
    WaitDrawn(through);
    finished_.store(through, std::memory_order_release);
}

void DrawQueue::Work(uint32_t index) {
    const uint32_t start = (index * 5) % kGroups;
    for (int round = 0;;) {
        if (Help(start)) {
            round = 0;
            continue;
        }
        if (stop_.load(std::memory_order_relaxed)) return;
        if (++round < kPollRounds) {
            Relax();
            continue;
        }
        Sleep(events_.load(), 0);
        round = 0;
    }
}

}  // namespace platform::gfx::detail
