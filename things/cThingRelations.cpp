#include "things/cThingRelations.h"

namespace {

cThingRelations* installed = nullptr;

}  // namespace

cThingRelations* GetThingRelations() { return installed; }

void SetThingRelations(cThingRelations* relations) { installed = relations; }
