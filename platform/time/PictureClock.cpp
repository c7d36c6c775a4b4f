#include "platform/time/PictureClock.h"

#include <atomic>

#include "platform/time/Clock.h"

namespace platform {
namespace {

// The frames presented since the clock was kept to them, and the time it
// showed then. The sound device may look from a thread of its own.
std::atomic<bool> keptToFrames{false};
std::atomic<uint64_t> framesPresented{0};
std::atomic<uint32_t> originMs{0};

uint32_t FrameTimeMs() {
    const uint64_t frames = framesPresented.load();
    return originMs.load() + static_cast<uint32_t>(frames * 1000 / PICTURE_FRAMES_PER_SECOND);
}

}  // namespace

uint32_t PictureTimeMs() { return keptToFrames.load() ? FrameTimeMs() : TimeMs(); }

void KeepPicturesToFrames(bool on) {
    if (on == keptToFrames.load()) return;
    if (on) {
        originMs.store(TimeMs());
        framesPresented.store(0);
    }
    keptToFrames.store(on);
}

bool ArePicturesKeptToFrames() { return keptToFrames.load(); }

void CountPresentedFrame() {
    if (keptToFrames.load()) framesPresented.fetch_add(1);
}

}  // namespace platform
