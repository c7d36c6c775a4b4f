#include "platform/gfx/detail/DrawQueue.h"

#include "platform/config/Config.h"
#include "platform/cpu/ProcessorCount.h"
#include "platform/debug/DebugOutput.h"
#include "platform/gfx/Surface.h"

#include <algorithm>
#include <bit>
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
// Work (in pixels of span loops, see WorkOf) posted since the last wake that
// wakes a worker when none is awake: less is drawn by the thread that waits
// for it, sooner than waking a thread would cost.
constexpr uint64_t kShareWork = 64 * 1024;
// Work posted since the last wake that wakes one more worker beside those
// awake: each thread that joins makes the others' rows colder in their
// caches, so it must bring more than it costs.
constexpr uint64_t kMoreWork = 256 * 1024;
// Work posted since the queue was last drawn through that wakes every
// worker: a heavy frame is drawn soonest on every thread, and its work
// pays for their waking.
constexpr uint64_t kHeavyWork = 512 * 1024;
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
        WriteLogLine("DrawQueue: the setting threads = " + std::string(setting) + " is not a count; ignored\n");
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
    // loops spend on one (a copied texel about a twentieth of a filtered
    // figure pixel).
    uint64_t work = 0;
    for (const QueuedFill& fill : batch.fills)
        work += static_cast<uint64_t>(fill.area.Width()) * static_cast<uint64_t>(fill.area.Height()) / 16;
    if (const TexelCopy* copy = batch.raster.has_value() ? batch.raster->BatchCopy() : nullptr) {
        return work + static_cast<uint64_t>(copy->area.Width()) * static_cast<uint64_t>(copy->area.Height()) / 20;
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
    events_.fetch_add(1);
    events_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool DrawQueue::Drawn(uint64_t through) const {
    for (const std::atomic<uint64_t>& next : next_)
        if (next.load(std::memory_order_acquire) < through) return false;
    return true;
}

bool DrawQueue::BatchesLeft(bool drawnByAThread) const {
    const uint64_t posted = posted_.load();
    // Reading the busy groups (set free after their positions) makes the
    // positions current.
    const uint32_t busy = busy_.load();
    for (uint32_t g = 0; g < kGroups; ++g) {
        if (((busy & (1u << g)) != 0) == drawnByAThread && next_[g].load(std::memory_order_acquire) < posted) return true;
    }
    return false;
}

void DrawQueue::WakeWorkers(bool every) {
    pendingWork_.store(0, std::memory_order_relaxed);
    if (sleepers_.load() == 0) return;
    events_.fetch_add(1);
    if (every) {
        events_.notify_all();
    } else {
        events_.notify_one();
    }
}

void DrawQueue::SignalFreed() {
    if (waiters_.load() == 0) return;
    freed_.fetch_add(1);
    freed_.notify_all();
}

void DrawQueue::Sleep(uint32_t seen) {
    // Counted as a sleeper before looking once more: a wake after this
    // either finds the work here or changes events_ and ends the wait.
    lookers_.fetch_sub(1);
    sleepers_.fetch_add(1);
    if (!BatchesLeft(false) && !stop_.load()) events_.wait(seen);
    sleepers_.fetch_sub(1);
    lookers_.fetch_add(1);
}

void DrawQueue::SleepUntilFreed(uint32_t seen, uint64_t through) {
    // Counted as a waiter before looking once more: a group set free after
    // this either shows here or changes freed_ and ends the wait. BatchesLeft
    // reads every group's busy flag first, which makes the groups' positions
    // that Drawn reads after it current.
    waiters_.fetch_add(1);
    if (!BatchesLeft(false) && !Drawn(through)) freed_.wait(seen);
    waiters_.fetch_sub(1);
}

void DrawQueue::WaitDrawn(uint64_t through) {
    if (Drawn(through)) return;
    lookers_.fetch_add(1);
    for (int round = 0; !Drawn(through);) {
        if (Help(0)) {
            round = 0;
        } else if (++round < kPollRounds) {
            Relax();
        } else {
            SleepUntilFreed(freed_.load(), through);
            round = 0;
        }
    }
    lookers_.fetch_sub(1);
}

uint32_t DrawQueue::ShareSize() const {
    const uint32_t lookers = std::clamp<uint32_t>(lookers_.load(), 1, kGroups);
    return lookers == 1 ? kGroups : kGroups / std::min<uint32_t>(kGroups, 2 * std::bit_ceil(lookers));
}

bool DrawQueue::Help(uint32_t start) {
    const uint32_t size = ShareSize();
    const uint32_t shares = kGroups / size;
    bool helped = false;
    for (uint32_t k = 0; k < shares; ++k) {
        if (DrawShare(((start / size + k) % shares) * size, size)) helped = true;
    }
    return helped;
}

bool DrawQueue::DrawShare(uint32_t first, uint32_t size) {
    const uint32_t last = first + size;
    bool left = false;
    for (uint32_t g = first; g < last && !left; ++g)
        left = next_[g].load(std::memory_order_acquire) < posted_.load(std::memory_order_acquire);
    if (!left) return false;
    const uint32_t share = ((1u << size) - 1) << first;
    // The share's groups no other thread draws, claimed in one step.
    const uint32_t claimed = share & ~busy_.fetch_or(share, std::memory_order_acquire);
    if (claimed == 0) return false;
    uint64_t next = next_[first].load(std::memory_order_relaxed);
    bool level = claimed == share;
    for (uint32_t g = first; g < last && level; ++g) level = next_[g].load(std::memory_order_relaxed) == next;
    bool drew = false;
    if (level) {
        const RowShare rows{first / size, kGroups / size, kStripeShift + std::countr_zero(size)};
        // Batch by batch: a thread that comes to help meanwhile makes the
        // shares smaller, and finds its own free after the batch in hand.
        for (; next < posted_.load(std::memory_order_acquire) && ShareSize() >= size; drew = true) {
            DrawBatch(slots_[next % kSlots], rows);
            ++next;
            for (uint32_t g = first; g < last; ++g) next_[g].store(next, std::memory_order_release);
        }
    } else {
        for (uint32_t g = first; g < last; ++g) {
            if ((claimed & (1u << g)) == 0) continue;
            for (uint64_t at = next_[g].load(std::memory_order_relaxed); at < posted_.load(std::memory_order_acquire);
                 drew = true) {
                DrawBatch(slots_[at % kSlots], RowShare{g, kGroups, kStripeShift});
                next_[g].store(++at, std::memory_order_release);
            }
        }
    }
    busy_.fetch_and(~claimed, std::memory_order_release);
    SignalFreed();
    return drew;
}

void DrawQueue::DrawBatch(QueuedBatch& batch, const RowShare& share) {
    if (!batch.fills.empty()) {
        for (const QueuedFill& fill : batch.fills) Rasteriser::FillRows(*fill.surface, fill.area, fill.raw, share);
    } else {
        batch.raster->DrawBatchRows(batch.vertices.data(), batch.triangles.data(),
                                    static_cast<uint32_t>(batch.triangles.size()), share);
    }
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
    const uint64_t batchWork = WorkOf(batch);
    const uint64_t work = pendingWork_.fetch_add(batchWork, std::memory_order_relaxed) + batchWork;
    const uint64_t undrawn = undrawnWork_.fetch_add(batchWork, std::memory_order_relaxed) + batchWork;
    const bool anyAwake = sleepers_.load(std::memory_order_relaxed) < threads_.size();
    if (undrawn >= kHeavyWork) {
        WakeWorkers(true);
    } else if (work >= (anyAwake ? kMoreWork : kShareWork)) {
        WakeWorkers(false);
    }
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
    if (posted_.load() == through) {
        pendingWork_.store(0, std::memory_order_relaxed);
        undrawnWork_.store(0, std::memory_order_relaxed);
    }
    finished_.store(through, std::memory_order_release);
}

void DrawQueue::Work(uint32_t index) {
    const uint32_t start = (index * 5) % kGroups;
    lookers_.fetch_add(1);
    // Woken for work, a worker stays for more of the frame's batches a
    // little while; it never polls once that is over. While it stays it
    // looks at the groups again only once more batches were posted, or once
    // a thread that holds groups with batches left sets them free: after a
    // look that found nothing to claim, a group has batches left only then.
    // A thread drawing a share stops after the batch in hand when the shares
    // grow smaller (this worker looking for work makes them so), so a worker
    // that finds the batches held waits for that, asleep.
    constexpr uint64_t kNoLook = ~uint64_t{0};
    uint64_t lookedAt = kNoLook;
    for (int round = 0;;) {
        const uint32_t seen = events_.load();
        const uint32_t freed = freed_.load();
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
        if (BatchesLeft(true)) {
            SleepUntilFreed(freed, posted);
            round = 0;
            lookedAt = kNoLook;
            continue;
        }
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
