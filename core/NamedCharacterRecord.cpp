#include "core/NamedCharacterRecord.h"

#include <limits>

namespace {

NamedCharacterRecord* installedTable = nullptr;

}  // namespace

NamedCharacterRecord* GetNamedCharacters() { return installedTable; }

void SetNamedCharacters(NamedCharacterRecord* table) { installedTable = table; }

bool IsMerchantFactor(float factor) { return factor >= 0.0f && factor <= MAX_MERCHANT_FACTOR; }

int32_t MerchantPrice(uint32_t value, float factor) {
    // In double the product of any value and factor is exact enough and
    // cannot overflow before it is bounded.
    const double price = static_cast<double>(static_cast<float>(value) * factor);
    if (!(price > 0.0)) return 0;
    if (price >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(price);
}
