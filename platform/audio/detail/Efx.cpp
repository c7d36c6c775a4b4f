/*
 * Looks up the effect-extension functions by name at run time and keeps the table whole or empty.
 * Load clears what an earlier call left, asks the device for the extension, then fetches each
 * pointer through Take.
 */
#include "platform/audio/detail/Efx.h"

namespace platform::audio::detail {

namespace {

template <typename Function>
void Take(Function& function, const char* name) {
    function = reinterpret_cast<Function>(alGetProcAddress(name));
}

}  // namespace

bool Efx::Load(ALCdevice* device) {
    *this = Efx{};
    if (device == nullptr || alcIsExtensionPresent(device, "ALC_EXT_EFX") != ALC_TRUE) return false;
    Take(genEffects, "alGenEffects");
    Take(deleteEffects, "alDeleteEffects");
    Take(effecti, "alEffecti");
    Take(effectf, "alEffectf");
    Take(genSlots, "alGenAuxiliaryEffectSlots");
    Take(deleteSlots, "alDeleteAuxiliaryEffectSlots");
    Take(sloti, "alAuxiliaryEffectSloti");
    Take(slotf, "alAuxiliaryEffectSlotf");
    Take(genFilters, "alGenFilters");
    Take(deleteFilters, "alDeleteFilters");
    Take(filteri, "alFilteri");
    Take(filterf, "alFilterf");
    const bool complete = genEffects && deleteEffects && effecti && effectf && genSlots && deleteSlots && sloti &&
                          slotf && genFilters && deleteFilters && filteri && filterf;
    // Available tests genEffects alone, so a partly filled table must be wiped, or callers could
    // reach a null pointer.
    if (!complete) *this = Efx{};
    return complete;
}

}  // namespace platform::audio::detail
