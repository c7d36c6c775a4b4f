#pragma once

#include "audio/cSoundObject.h"

// A sample from the sample cache played with a volume and a pan. Wave files
// play directly; other images are tried again as MP3. Takes filters.
class cSound2DObject : public cSoundObject {
public:
    cSound2DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel, int32_t loop,
                   int32_t loopCount, int32_t volume, int32_t pan);
    ~cSound2DObject() override;

    bool Play() override;
    void Stop() override;
    bool Pause() override;
    bool Resume() override;
    bool Update() override;
    bool SetFilter(int32_t filter, const SoundFilterValues& values) override;
    bool ClearFilter() override;

protected:
    // For kinds that set their own parameters.
    cSound2DObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel);

    // A sample handle holding the image (the MP3 second try included);
    // false, with nothing held, when the device takes neither.
    bool LoadSampleFile();
    // Installs the lowest pending filter, one per frame.
    void InstallPendingFilter();
    // Gives the sample handle back.
    void ReleaseSampleHandle();

    int32_t sample_ = -1;

private:
    void SendChangedParameters();
};
