#pragma once

#include <cstdint>

namespace platform {

// The clock that movies, the silent sound device and the game's world clock
// keep to, in milliseconds
// that wrap as the platform clock's do. Normally it is the platform clock in
// force (GetClock). A headless run that counts its frames shows its pictures
// to no one and runs as fast as the machine lets it; there the shell keeps
// pictures to the frames instead: each frame presented lasts 1/60 s, so that
// a movie takes as many frames on every machine and a script of frames plays
// the world the same after it.
uint32_t PictureTimeMs();

// Switches between the frames presented (on: counted from the platform
// clock's time of the switch) and the platform clock (off, the default).
void KeepPicturesToFrames(bool on);
bool ArePicturesKeptToFrames();

// A frame was presented; the headless presenter counts each of its frames.
void CountPresentedFrame();

inline constexpr uint32_t PICTURE_FRAMES_PER_SECOND = 60;

}  // namespace platform
