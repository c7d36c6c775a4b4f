/*
 * Holds one global pointer that starts null, so users of GetThingRelations must allow for null.
 */
#include "things/cThingRelations.h"

namespace {

cThingRelations* installed = nullptr;

}  // namespace

void cThingRelations::ShowFloatingText(int32_t, int32_t) {}

cThingRelations* GetThingRelations() { return installed; }

void SetThingRelations(cThingRelations* relations) { installed = relations; }
