#pragma once

#include "audio/cSoundObject.h"

// A file streamed from disk while it plays, named by its path from the
// working directory; it takes no filters and no place in the sample cache.
class cSoundStreamObject : public cSoundObject {
public:
    cSoundStreamObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                       int32_t loopCount, int32_t volume, int32_t pan);
    ~cSoundStreamObject() override;

    bool Play() override;
    void Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool Update() override;

private:
    int32_t stream_ = -1;
};
