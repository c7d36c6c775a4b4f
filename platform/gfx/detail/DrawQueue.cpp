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

// Rounds of polling before a caller waiting for other threads' rows sleeps:
// well under a millisecond.
constexpr int kPollRounds = 1000;
// Rounds a worker polls for more batches after drawing, before it sleeps:
// some tens of microseconds.
constexpr int kLingerRounds = 200;
// Work (in pixels of span loops, see WorkOf) that wakes the sleeping
// workers: less is drawn by the thread that waits for it, sooner than
// waking threads would cost.
constexpr uint64_t kWakeWork = 256 * 1024;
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

uint64_t DrawQueue::WorkOf(const QueuedBatch& batch) {
    // Fills and texel copies move a pixel for a small part of what the span
    // loops spend on one.
    uint64_t work = 0;
    for (const QueuedFill& fill : batch.fills)
        work += static_cast<uint64_t>(fill.area.Width()) * static_cast<uint64_t>(fill.area.Height()) / 16;
    if (const TexelCopy* copy = batch.raster.has_value() ? batch.raster->BatchCopy() : nullptr) {
        return work + static_cast<uint64_t>(copy->area.Width()) * static_cast<uint64_t>(copy->area.Height()) / 8;
    }
    for (const BatchTriangle& t : batch.triangles) {
        // Twice the area in 1/256 pixel, and a row's set-up.
        const int64_t area = (int64_t{t.x[1]} - t.x[0]) * (int64_t{t.y[2]} - t.y[0]) -
                             (int64_t{t.x[2]} - t.x[0]) * (int64_t{t.y[1]} - t.y[0]);
        work += static_cast<uint64_t>(area < 0 ? -area : area) / 512 + static_cast<uint64_t>(t.rowLast - t.rowFirst + 1) * 8;
    }
    return work;
}

DrawQueue::DrawQueue(uint32_t threads) {
    threads_.reserve(threads);
    for (uint32_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

DrawQueue::~DrawQueue() {
    Finish();
    stop_.store(true);
    WakeWorkers();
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

void DrawQueue::WakeWorkers() {
    pendingWork_.store(0, std::memory_order_relaxed);
    if (sleepers_.load() == 0 && !stop_.load()) return;
    events_.fetch_add(1);
    events_.notify_all();
}

void DrawQueue::SignalFreed() {
    if (waiters_.load() == 0) return;
    freed_.fetch_add(1);
    freed_.notify_all();
}

void DrawQueue::Sleep(uint32_t seen) {
    // Counted as a sleeper before looking once more: a wake after this
    // either finds the work here or changes events_ and ends the wait.
    sleepers_.fetch_add(1);
    if (!Claimable() && !stop_.load()) events_.wait(seen);
    sleepers_.fetch_sub(1);
}

void DrawQueue::SleepUntilFreed(uint32_t seen, uint64_t through) {
    // Counted as a waiter before looking once more: a group set free after
    // this either shows here or changes freed_ and ends the wait. Claimable
    // reads every group's busy flag first, which makes the groups' positions
    // that Drawn reads after it current.
    waiters_.fetch_add(1);
    if (!Claimable() && !Drawn(through)) freed_.wait(seen);
    waiters_.fetch_sub(1);
}

void DrawQueue::WaitDrawn(uint64_t through) {
    for (int round = 0; !Drawn(through);) {
        if (DrawAlone() || Help(0)) {
            round = 0;
        } else if (++round < kPollRounds) {
            Relax();
        } else {
            SleepUntilFreed(freed_.load(), through);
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
            DrawBatch(slots_[next % kSlots], index, kGroups);
            group.next.store(++next, std::memory_order_release);
        }
        group.busy.store(false);
        SignalFreed();
        helped = true;
    }
    return helped;
}

void DrawQueue::DrawBatch(QueuedBatch& batch, uint32_t group, uint32_t groups) {
    if (!batch.fills.empty()) {
        for (const QueuedFill& fill : batch.fills) Rasteriser::FillRows(*fill.surface, fill.area, fill.raw, group, groups);
    } else {
        batch.raster->DrawBatchRows(batch.vertices.data(), batch.triangles.data(),
                                    static_cast<uint32_t>(batch.triangles.size()), group, groups);
    }
}

bool DrawQueue::DrawAlone() {
    if (sleepers_.load() < threads_.size()) return false;
    uint32_t claimed = 0;
    while (claimed < kGroups && !groups_[claimed].busy.exchange(true, std::memory_order_acquire)) ++claimed;
    bool drew = false;
    if (claimed == kGroups) {
        const uint64_t first = groups_[0].next.load(std::memory_order_relaxed);
        bool level = true;
        for (const Group& group : groups_) level = level && group.next.load(std::memory_order_relaxed) == first;
        const uint64_t posted = posted_.load(std::memory_order_acquire);
        if (level && first < posted) {
            for (uint64_t next = first; next < posted; ++next) DrawBatch(slots_[next % kSlots], 0, 1);
            for (Group& group : groups_) group.next.store(posted, std::memory_order_release);
            drew = true;
        }
    }
    for (uint32_t k = 0; k < claimed; ++k) groups_[k].busy.store(false);
    if (claimed > 0) SignalFreed();
    return drew;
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
    const uint64_t work = pendingWork_.fetch_add(WorkOf(batch), std::memory_order_relaxed) + WorkOf(batch);
    if (work >= kWakeWork) WakeWorkers();
    if (batch.vertices.size() > kLargeBatch || batch.triangles.size() > kLargeBatch) Finish();
}

bool DrawQueue::Writing(const Surface* surface) const {
    return std::find(written_.begin(), written_.end(), surface) != written_.end();
}

void DrawQueue::Finish() {
    const uint64_t through = posted_.load(std::memory_order_acquire);
    if (finished_.load(std::memory_order_acquire) >= through) return;
    WaitDrawn(through);
    // Drawn: no work waits any more (unless posted meanwhile).
    if (posted_.load() == through) pendingWork_.store(0, std::memory_order_relaxed);
    finished_.store(through, std::memory_order_release);
}

void DrawQueue::Work(uint32_t index) {
    const uint32_t start = (index * 5) % kGroups;
    // Woken for work, a worker stays for more of the frame's batches a
    // little while; it never polls once that is over. While it stays it
    // looks at the groups again only once more batches were posted: after a
    // look that found nothing to claim, a group only has batches left when
    // posted grows, since the thread drawing a group draws it up to what is
    // posted, and that thread looks again itself after setting it free.
    constexpr uint64_t kNoLook = ~uint64_t{0};
    uint64_t lookedAt = kNoLook;
    for (int round = 0;;) {
        const uint32_t seen = events_.load();
        const uint64_t posted = posted_.load(std::memory_order_acquire);
        if (posted != lookedAt) {
            if (Help(start)) {
                round = 0;
                lookedAt = kNoLook;
                continue;
            }
            lookedAt = posted;
        }
        if (stop_.load()) return;
        if (++round < kLingerRounds) {
            Relax();
            continue;
        }
        Sleep(seen);
        round = 0;
        lookedAt = kNoLook;
    }
}

}  // namespace platform::gfx::detail
