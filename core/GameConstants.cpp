#include "core/GameConstants.h"

namespace {

float ClampComponent(float value) {
    // Written so that NaN, which fails every comparison, lands on 0.
    if (!(value > 0.0f)) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

}  // namespace

void ClampColor(ColorValue& colour, float r, float g, float b, float a) {
    colour.r = ClampComponent(r);
    colour.g = ClampComponent(g);
    colour.b = ClampComponent(b);
    colour.a = ClampComponent(a);
}
