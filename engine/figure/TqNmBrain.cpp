/*
 * Empty bodies satisfy the NmBrain interface; calling them changes nothing.
 */
#include "engine/figure/TqNmBrain.h"

void TqNmBrain::Think() {}

void TqNmBrain::ApplyPose() {}

void TqNmBrain::AfterDraw() {}

void TqNmBrain::AfterBind() {}
