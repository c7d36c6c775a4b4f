/*
 * Converts a float to int32_t, settling NaN and out-of-range values before the cast, where they
 * would be undefined behaviour.
 */
#include "core/WholeUnits.h"

#include <cmath>
#include <limits>

int32_t TruncateToWord(float value) {
    if (std::isnan(value)) return 0;
    const double v = std::trunc(static_cast<double>(value));
    // Compared as double, which holds both limits exactly; as a float, 2147483647 would round up
    // to 2147483648.
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}
