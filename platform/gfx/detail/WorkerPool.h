#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::gfx::detail {

// A few persistent threads that run the parts of one job together with the
// calling thread. The rasteriser splits a draw into sets of pixel rows that
// no two parts share, so the pixels do not depend on which thread runs which
// part, nor on how many threads there are.
//
// Idle threads poll briefly for the next job (draws follow each other within
// microseconds during a frame), then sleep until one is posted.
class WorkerPool {
public:
    using Task = void (*)(void* context, uint32_t part);

    // The pool shared by every device: one thread fewer than the processor
    // has cores, at most seven; none on a single-core machine.
    static WorkerPool& Shared();

    explicit WorkerPool(uint32_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    uint32_t Threads() const { return static_cast<uint32_t>(threads_.size()); }

    // Calls task(context, part) once for every part below parts, on the
    // calling thread and at most `helpers` of the pool's threads, and
    // returns when every call has returned. While another thread is running
    // a job, the caller runs all parts itself.
    void Run(uint32_t parts, Task task, void* context, uint32_t helpers = 0xFFFFu);

private:
    void Work(uint32_t index);
    // Claims parts of the current job and runs them until none is left.
    void RunParts();

    std::vector<std::thread> threads_;
    std::mutex running_;  // one job at a time
    // The current job as the number of threads that may help (bits 48-63),
    // part count (bits 32-47) and next unclaimed part (bits 0-31). A thread claims a part by
    // raising the next part; the value it raised tells which job and part
    // it got (none when the part is past the count), and the job's task
    // stays in place until every claimed part has finished.
    alignas(64) std::atomic<uint64_t> next_{0};
    alignas(64) std::atomic<uint32_t> finished_{0};  // parts of the current job that have returned
    alignas(64) std::atomic<uint32_t> generation_{0};  // raised to wake sleeping threads
    std::atomic<uint32_t> sleepers_{0};
    std::atomic<bool> stop_{false};
    Task task_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform::gfx::detail
