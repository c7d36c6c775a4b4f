#pragma once

#include "platform/gfx/detail/Rasteriser.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::gfx::detail {

// A raw pixel value to write over an area of a surface (a clear).
struct QueuedFill {
    Surface* surface;
    Rect area;
    uint32_t raw;
};

// A batch waiting in the queue, with everything it needs: triangles, or
// fills when fills is not empty.
struct QueuedBatch {
    std::optional<Rasteriser> raster;
    std::vector<ScreenVertex> vertices;
    std::vector<BatchTriangle> triangles;  // Rasteriser::PrepareBatch
    std::vector<QueuedFill> fills;
};

// Triangle batches and clears drawn by a few persistent threads after the
// device's call has returned. The screen rows are dealt out in stripes to
// kGroups row groups; each group is a stream that one thread at a time
// works through, drawing its rows of every batch in queue order. So every
// pixel sees the batches and their triangles in call order, whatever thread
// draws it and however many there are: the pixels are those of drawing on
// one thread.
//
// Whatever touches pixels outside the rasteriser first waits for the queue
// (FinishQueuedDraws: surface rows, locks, blits, flips, destruction), so no
// one ever sees a half-drawn queue. Batches are posted from one thread at a
// time; any thread may wait.
//
// Workers with nothing to draw sleep at once. One is woken once the batches
// posted since the last wake hold enough work to be worth a thread of its
// own, one more beside those awake only for much more, and every one once
// the work posted since the queue was last drawn through makes a heavy
// frame; less is drawn by the threads already drawing, or by the thread that
// waits for it (Finish).
// The threads looking for work claim the groups in shares: a thread alone
// draws the batches whole, so it sets each triangle up once; several share
// the groups out in twice as many shares as there are of them, so that one
// done early takes another share instead of waiting for the slowest. A
// caller waiting for rows that other threads are drawing polls for well
// under a millisecond, then sleeps until a row group is set free. So idle
// threads take no processor time from a busy machine, nor from a light
// frame, and a frame's drawing costs little more processor time than
// drawing it on one thread.
class DrawQueue {
public:
    static constexpr uint32_t kGroups = 16;

    // The queue of the process, or null when the device is to draw at once
    // on the calling thread (WorkerCount gives no workers).
    static DrawQueue* Shared();
    // Worker threads for the [platform] setting "threads" (the threads that
    // draw, the caller's included; empty when not set) on a process that can
    // keep `processors` busy: without the setting one worker fewer than the
    // processors, at most 7; with it one fewer than it asks, so 0 and 1 mean
    // none, at most kGroups - 1. A setting that is not a number is ignored.
    static uint32_t WorkerCount(std::string_view setting, unsigned processors);

    explicit DrawQueue(uint32_t threads);
    ~DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    // The batch to fill next. Its slot is free once the batch that used it
    // before is drawn; until then the caller helps draw.
    QueuedBatch& NextBatch();
    // Queues the batch NextBatch returned (one without triangles or fills
    // is skipped).
    void Post();
    // Returns once every posted batch is drawn; the caller helps draw.
    void Finish();
    // Whether a posted batch may still write to the surface (posting thread
    // only). A batch that reads such a surface as its texture must wait for
    // the queue, or its rows would see the writes in an order that depends
    // on the threads.
    bool Writing(const Surface* surface) const;

    // Batches with more vertices or triangles than this are drawn before
    // Post returns, and their slot's memory is given back, so that the
    // queue never holds more than a few megabytes.
    static constexpr size_t kLargeBatch = 1024;

    // Threads asleep in the queue (tests).
    uint32_t Sleepers() const { return sleepers_.load(); }
    // How often the workers have been woken (tests).
    uint32_t Wakes() const { return events_.load(); }

private:
    static constexpr uint32_t kSlots = 256;

    void Work(uint32_t index);
    // Groups a thread claims at once: all of them for a thread alone, else
    // kGroups shared out in twice as many shares as there are threads
    // looking for work (a power of two, at least one group).
    uint32_t ShareSize() const;
    // Claims shares with batches left and draws them, starting at group
    // `start`; false when none was free with work.
    bool Help(uint32_t start);
    // Claims what is free of groups first .. first + size - 1 (a share) and
    // draws their batches: when it claims them all and they stand at the
    // same batch, as one stripe group of rows (so each triangle is set up
    // once for all of them), batch by batch while the share size holds;
    // otherwise group by group. False when it drew nothing.
    bool DrawShare(uint32_t first, uint32_t size);
    // Draws the rows of a share of a batch.
    void DrawBatch(QueuedBatch& batch, const RowShare& share);
    bool Drawn(uint64_t through) const;  // every group is past batch `through` - 1
    // A group that a thread draws (drawnByAThread), or that none draws, has
    // batches left.
    bool BatchesLeft(bool drawnByAThread) const;
    // Helps draw until every group is past batch `through` - 1.
    void WaitDrawn(uint64_t through);
    // A worker: sleeps until woken (events_ changes from `seen`), unless
    // there is work to claim.
    void Sleep(uint32_t seen);
    // A waiter: sleeps until a group is set free (freed_ changes from
    // `seen`), unless there is work to claim or `through` is drawn already.
    void SleepUntilFreed(uint32_t seen, uint64_t through);
    // Wakes one sleeping worker, or every one, and counts the pending work
    // from zero.
    void WakeWorkers(bool every);
    // Wakes the waiters after a group was set free.
    void SignalFreed();
    // What a batch costs to draw, roughly in pixels of the span loops.
    static uint64_t WorkOf(const QueuedBatch& batch);

    std::vector<std::thread> threads_;
    std::array<QueuedBatch, kSlots> slots_;
    // Surfaces the batches posted since the queue was last seen empty write
    // to (posting thread only).
    std::vector<const Surface*> written_;
    // The next batch each group will draw, side by side: a thread draws a
    // share of neighbouring groups, so one claim and a few cache lines serve
    // it, where a line per group cost a cache miss each at every batch.
    alignas(64) std::array<std::atomic<uint64_t>, kGroups> next_{};
    // Bit g: a thread is drawing group g.
    static_assert(kGroups <= 32, "one bit per group");
    alignas(64) std::atomic<uint32_t> busy_{0};
    alignas(64) std::atomic<uint64_t> posted_{0};
    std::atomic<uint64_t> finished_{0};  // every batch before this one is known to be drawn
    // Counts the wakes of the workers while any sleeps on it.
    alignas(64) std::atomic<uint32_t> events_{0};
    std::atomic<uint32_t> sleepers_{0};
    // Threads looking for work to draw: awake workers and waiting callers.
    std::atomic<uint32_t> lookers_{0};
    // Counts freed groups while anyone waits on it.
    alignas(64) std::atomic<uint32_t> freed_{0};
    std::atomic<uint32_t> waiters_{0};
    // Work posted since the workers were last woken.
    std::atomic<uint64_t> pendingWork_{0};
    // Work posted since the queue was last drawn through.
    std::atomic<uint64_t> undrawnWork_{0};
    std::atomic<bool> stop_{false};
};

}  // namespace platform::gfx::detail
