/*
 * Lets a controller leave out the bind hook, which does nothing by default.
 */
#include "engine/figure/NmBrain.h"

NmBrain::~NmBrain() = default;

void NmBrain::AfterBind() {}
