#pragma once

#include "audio/cSoundObject.h"

// The instrument set that music sequences play through, loaded into the
// music output's instrument device while it "plays". One set at a time: a
// second cannot start until the first stops, which closes the device. A set
// held inside another file is taken out of it on the first start.
class cSoundDLSObject : public cSoundObject {
public:
    cSoundDLSObject(cSoundSystem& system, int32_t slot, const char* name, int32_t channel);

    bool Play() override;
    void Stop() override;
    bool Pause() override { return false; }
    bool Resume() override { return false; }
    bool Update() override;

private:
    bool Start();
};
