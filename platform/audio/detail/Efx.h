#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

namespace platform::audio::detail {

// The effect-extension entry points of the current context; all null when
// the device lacks the extension (reverb and filters are then left out).
struct Efx {
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF slotf = nullptr;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;

    bool Load(ALCdevice* device);
    bool Available() const { return genEffects != nullptr; }
};

}  // namespace platform::audio::detail
