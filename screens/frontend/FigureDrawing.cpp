/*
 * Small helpers for figure drawing that tolerate missing services or a missing light.
 */
#include "screens/frontend/FigureDrawing.h"

#include "core/cSystemServices.h"
#include "core/math/ColorValue.h"
#include "engine/scene/CLight.h"

CD3DRenderer* FigureRenderer() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetRenderer() : nullptr;
}

void SetGreyLight(CLight* light, float level) {
    // Equal values in the last three components make the grey.
    if (light != nullptr) light->colour = ColorValue{0.0f, level, level, level};
}
