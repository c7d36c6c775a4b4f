#pragma once

#include <array>

#include "audio/cSoundObject.h"

// A mono wave sample (PCM, or ADPCM decoded on its first start) played on
// the 3D provider at its place, heard up to its largest distance. Without a
// 3D provider it never starts. Its place reaches the device when it starts.
class cSound3DObject : public cSoundObject {
public:
    cSound3DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                   int32_t loopCount, int32_t volume, float x, float y, float z, float radius);
    ~cSound3DObject() override;

    bool Play() override;
    void Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool Update() override;
    void SetPosition(float x, float y, float z) override;
    std::array<float, 3> GetPosition() const override { return position_; }

    // Places the sound on the ground under a world point.
    void SetGroundPosition(float x, float y, float z);
    // The point of the ground under a world point, from the installed
    // source; the point itself while none is installed.
    static std::array<float, 3> GroundPoint(float x, float y, float z);

private:
    bool Start();
    void ReleaseHandle();

    int32_t sample_ = -1;
    std::array<float, 3> position_{};
    float largestDistance_ = 0.0f;
};

// The point of the ground plane (height 0) under the screen point that a
// world point maps to in the current world's view, for sounds placed on the
// ground. The world installs it; while none is installed a sound stays at
// the point itself, and the debug log says so once.
using SoundGroundPoint = std::array<float, 3> (*)(float x, float y, float z);
void SetSoundGroundPoint(SoundGroundPoint source);
SoundGroundPoint GetSoundGroundPoint();
