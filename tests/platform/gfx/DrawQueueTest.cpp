/*
 * Exercises the queue that spreads drawing over worker threads. Work goes into NextBatch, Post
 * hands it over, and Finish returns once it is drawn, with the calling thread helping. The tests
 * watch Sleepers and Wakes to see when workers take part, and read the surface only after Finish,
 * when no thread writes to it.
 */
#include "platform/gfx/detail/DrawQueue.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace platform::gfx;
using platform::gfx::detail::DrawQueue;

TEST(DrawQueueTest, WorkersFollowTheSettingOrTheUsableProcessors) {
    struct Case {
        const char* setting;
        unsigned processors;
        uint32_t workers;
    };
    // The calling thread draws too, so a setting of 8 means 7 workers even on 2 processors. A
    // processor count of 0, which the standard library reports when it cannot tell, must give 0
    // and not wrap around below zero.
    const Case cases[] = {
        // Without the setting: one fewer than the processors, at most 7.
        {"", 1, 0}, {"", 2, 1}, {"", 4, 3}, {"", 8, 7}, {"", 32, 7}, {"", 0, 0},
        // The setting counts the drawing threads, the caller's included.
        {"0", 32, 0}, {"1", 32, 0}, {"2", 1, 1}, {"8", 2, 7}, {"12", 4, 11}, {"100", 4, DrawQueue::kGroups - 1},
        // Not a count: ignored.
        {"many", 4, 3}, {"-2", 4, 3}, {"3x", 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawQueue::WorkerCount(c.setting, c.processors), c.workers)
            << "\"" << c.setting << "\" on " << c.processors;
    }
}

// Workers fall asleep in their own time, so a state is polled each millisecond instead of being
// expected at once. The 20 seconds only bound a failing run.
bool SoonTrue(const auto& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(DrawQueueTest, IdleWorkersSleepAndWakeForWork) {
    DrawSystem system(nullptr);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
    desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY;
    desc.width = 40;
    desc.height = 64;
    desc.format = FormatOfLayout(PixelLayout::Rgb565);
    Surface* surface = nullptr;
    ASSERT_EQ(system.CreateSurface(desc, surface), RESULT_OK);

    DrawQueue queue(3);
    EXPECT_TRUE(SoonTrue([&] { return queue.Sleepers() == 3; }));
    for (uint32_t round = 1; round <= 3; ++round) {
        // The colour changes with the round (0x1234, 0x2468, 0x369C), so pixels left from the
        // round before cannot pass for new ones.
        queue.NextBatch().fills.push_back({surface, Rect{0, 0, 40, 64}, 0x1234 * round});
        queue.Post();
        queue.Finish();
        for (uint32_t y = 0; y < 64; ++y) {
            uint16_t pixel = 0;
            // Column 39 is the last of the row, so a fill that ends early is noticed.
            std::memcpy(&pixel, surface->Row(y) + 2 * 39, 2);
            ASSERT_EQ(pixel, static_cast<uint16_t>(0x1234 * round)) << y;
        }
        // Drawn, the workers go back to sleep.
        EXPECT_TRUE(SoonTrue([&] { return queue.Sleepers() == 3; })) << round;
    }
    surface->Release();
}

TEST(DrawQueueTest, LightWorkIsDrawnByTheWaitingThreadAndHeavyWorkWakesTheWorkers) {
    DrawSystem system(nullptr);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
    desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY;
    desc.width = 1024;
    desc.height = 1024;
    desc.format = FormatOfLayout(PixelLayout::Rgb565);
    Surface* surface = nullptr;
    ASSERT_EQ(system.CreateSurface(desc, surface), RESULT_OK);
    // Samples column 7 of the first rows, one pixel per row, which is enough to find a band of
    // rows that was left out.
    auto filled = [surface](uint16_t value, int32_t rows) {
        for (int32_t y = 0; y < rows; ++y) {
            uint16_t pixel = 0;
            std::memcpy(&pixel, surface->Row(static_cast<uint32_t>(y)) + 2 * 7, 2);
            if (pixel != value) return false;
        }
        return true;
    };

    DrawQueue queue(3);
    // All three must be asleep before the wakes are counted, or a worker still settling would blur
    // the result.
    ASSERT_TRUE(SoonTrue([&] { return queue.Sleepers() == 3; }));
    // A few small fills: the workers sleep on, the waiting thread draws them.
    const uint32_t wakes = queue.Wakes();
    // Eight fills of 64 × 32 come to 16384 pixels in all, each posted as a batch of its own.
    for (int32_t k = 0; k < 8; ++k) {
        queue.NextBatch().fills.push_back({surface, Rect{0, 0, 64, 32}, 0x1111});
        queue.Post();
    }
    queue.Finish();
    EXPECT_EQ(queue.Wakes(), wakes);
    EXPECT_EQ(queue.Sleepers(), 3u);
    EXPECT_TRUE(filled(0x1111, 32));
    // Whole-surface fills add up to work worth sharing: the workers wake.
    for (int32_t k = 0; k < 40; ++k) {
        // Forty fills of 1024 × 1024 are about 42 million pixels. They overlap fully in one
        // colour, so the result does not depend on which is drawn last.
        queue.NextBatch().fills.push_back({surface, Rect{0, 0, 1024, 1024}, 0x2222});
        queue.Post();
    }
    queue.Finish();
    EXPECT_GT(queue.Wakes(), wakes);
    EXPECT_TRUE(filled(0x2222, 1024));
    EXPECT_TRUE(SoonTrue([&] { return queue.Sleepers() == 3; }));
    surface->Release();
}

}  // namespace
