#pragma once

#include "audio/cSoundObject.h"

// An XMI MIDI sequence from the sample cache, played on the music output
// through the loaded instrument set. Without music output it never starts.
class cSoundXMIObject : public cSoundObject {
public:
    cSoundXMIObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                    int32_t loopCount, int32_t volume);
    ~cSoundXMIObject() override;

    bool Play() override;
    void Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool Update() override;

private:
    bool Start();
    void ReleaseHandle();

    int32_t sequence_ = -1;
};
