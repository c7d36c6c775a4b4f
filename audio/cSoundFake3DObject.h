#pragma once

#include <array>

#include "audio/cSound2DObject.h"

// A sample whose pan and volume follow its place relative to the listener:
// silent from its radius on, centred at the listener, panned further to one
// side the farther it is. It always plays at volume 100 scaled by its
// channel, distance and fades, or at full volume when added so. The last
// 1000 bytes of its file (half the file when shorter than 2000 bytes) are
// left out of its loop: with the reverb filter on, a stop that is not at once
// plays them as a reverb tail for the filter's reverb time.
class cSoundFake3DObject : public cSound2DObject {
public:
    cSoundFake3DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                       int32_t loopCount, float x, float y, float z, float radius, uint8_t fullVolume);

    bool Play() override;
    void SetStopAtOnce(bool flag) override { stopAtOnce_ = flag ? 1 : 0; }
    void Stop() override;
    bool Update() override;
    bool SetFilter(int32_t filter, const SoundFilterValues& values) override;
    bool ClearFilter() override;
    void SetPosition(float x, float y, float z) override { position_ = {x, y, z}; }
    std::array<float, 3> GetPosition() const override { return position_; }

    // Sends the pan and volume of the sound's place to the device.
    void UpdatePanAndVolume();

private:
    // Bytes of the reverb tail and the end of the loop before it.
    uint32_t TailBytes() const;
    uint32_t LoopEnd() const { return size_ - TailBytes(); }
    // Halts the sample, rewinds it when it is past the loop, sets the loop
    // block and count and lets it go on.
    void RestartLoop();
    void ClearTail();

    std::array<float, 3> position_{};
    std::array<float, 3> firstPosition_{};
    float radius_ = 0.0f;
    uint8_t fullVolume_ = 0;
    uint8_t stopAtOnce_ = 0;
};
