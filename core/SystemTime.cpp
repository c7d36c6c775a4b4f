/*
 * Holds one reading of the platform clock, so calls between two stamps agree.
 */
#include "core/SystemTime.h"

#include "platform/time/Clock.h"

namespace {

uint32_t systemTime = 0;

}  // namespace

uint32_t GetSystemTime() { return systemTime; }

uint32_t StampSystemTime() {
    systemTime = platform::TimeMs();
    return systemTime;
}
