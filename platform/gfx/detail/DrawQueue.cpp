#include "platform/gfx/detail/DrawQueue.h"

#include "platform/gfx/Surface.h"

#include <algorithm>

namespace platform::gfx::detail {

namespace {

// Rounds of polling before an idle thread sleeps, and before a waiting
// caller starts giving its time slice away: well under a millisecond.
constexpr int kPollRounds = 4000;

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

DrawQueue* DrawQueue::Shared() {
    // Never destroyed: surfaces released while the program ends still wait
    // on it, and its threads sleep until the process is gone.
    static DrawQueue* const queue = [] {
        const unsigned cores = std::thread::hardware_concurrency();
        if (cores <= 1) return static_cast<DrawQueue*>(nullptr);
        // More threads than this only contend for the row groups.
        auto* created = new DrawQueue(std::min(cores - 1, 7u));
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
    wake_.fetch_add(1);
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool DrawQueue::Drawn(uint64_t through) const {
    for (const Group& group : groups_)
        if (group.next.load(std::memory_order_acquire) < through) return false;
    return true;
}

bool DrawQueue::WorkLeft() const { return !Drawn(posted_.load()); }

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
        group.busy.store(false, std::memory_order_release);
        helped = true;
    }
    return helped;
}

QueuedBatch& DrawQueue::NextBatch() {
    const uint64_t sequence = posted_.load(std::memory_order_relaxed);
    if (sequence >= kSlots) {
        // The slot's previous batch must be drawn by every group.
        for (int round = 0; !Drawn(sequence - kSlots + 1);) {
            if (Help(0)) round = 0;
            else if (++round < kPollRounds) Relax();
            else std::this_thread::yield();
        }
    }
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
    if (sleepers_.load() != 0) {
        wake_.fetch_add(1);
        wake_.notify_all();
    }
    if (batch.vertices.size() > kLargeBatch || batch.triangles.size() > kLargeBatch) Finish();
}

bool DrawQueue::Writing(const Surface* surface) const {
    return std::find(written_.begin(), written_.end(), surface) != written_.end();
}

void DrawQueue::Finish() {
    const uint64_t through = posted_.load(std::memory_order_acquire);
    if (finished_.load(std::memory_order_acquire) >= through) return;
    for (int round = 0; !Drawn(through);) {
        if (Help(0)) round = 0;
        else if (++round < kPollRounds) Relax();
        else std::this_thread::yield();
    }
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
        // Counted as a sleeper before looking for work once more: a batch
        // posted in between is either seen here or wakes the wait.
        const uint32_t wake = wake_.load();
        sleepers_.fetch_add(1);
        if (!WorkLeft() && !stop_.load()) wake_.wait(wake);
        sleepers_.fetch_sub(1);
        round = 0;
    }
}

}  // namespace platform::gfx::detail
