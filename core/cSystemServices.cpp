/*
 * Holds one pointer, not owned, to the installed system services, null until set.
 */
#include "core/cSystemServices.h"

namespace {

cSystemServices* theServices = nullptr;

}  // namespace

cSystemServices* GetSystemServices() { return theServices; }

void SetSystemServices(cSystemServices* services) { theServices = services; }
