/*
 * Supplies skin lighting with its light lookup, point-light falloff and clamping, as helpers
 * without state.
 */
#include "engine/figure/detail/SkinLights.h"

#include <cmath>

#include "core/math/ColorValue.h"
#include "engine/scene/CLight.h"
#include "engine/scene/NodeListElement.h"
#include "engine/scene/WsdLayout.h"

CLight* AsSkinLight(const NodeListElement* element) {
    // The kind is checked first because the static_cast below does no check of its own.
    if (element == nullptr || element->node == nullptr || element->node->GetKind() != SCENE_NODE_LIGHT) {
        return nullptr;
    }
    return static_cast<CLight*>(element->node.get());
}

float PointLightFalloff(const float point[3], const float lightPosition[3], float range, float direction[3]) {
    const float v[3] = {point[0] - lightPosition[0], point[1] - lightPosition[1], point[2] - lightPosition[2]};
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Cleared before the early return, so the caller gets a defined direction even when there is
    // none.
    direction[0] = 0.0f;
    direction[1] = 0.0f;
    direction[2] = 0.0f;
    if (!(range > 0.0f) || !(length > 0.0f)) {
        return 0.0f;
    }
    direction[0] = v[0] / length;
    direction[1] = v[1] / length;
    direction[2] = v[2] / length;
    // Range 10 at distance 4 gives 0.6; distance 15 gives -0.5, since no lower limit is applied
    // here.
    const float falloff = 1.0f - length / range;
    return falloff < 1.0f ? falloff : 1.0f;
}

float ClampedUnit(float value) {
    ClampUnit(value);
    return value;
}
