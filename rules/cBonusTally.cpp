/*
 * Keeps one gain and one penalty figure per bonus type, updated as each contribution arrives, and
 * sums them only when the total is asked for. Contributions may come in any order, except that the
 * last armour bonus set aside replaces the one before.
 */
#include "rules/cBonusTally.h"

#include <cstddef>

cBonusTally::cBonusTally() {
    positive_.fill(0);
    negative_.fill(0);
}

void cBonusTally::AddEffect(int32_t type, int32_t value) {
    if (type < 0 || type >= BONUS_TYPE_COUNT) return;
    const std::size_t t = static_cast<std::size_t>(type);
    if (value < 0) {
        if (type == BONUS_TYPE_UNTYPED) {
            negative_[t] += value;
        } else if (value < negative_[t]) {
            // Penalties are negative, so the worst is the smallest: typed effects of -2 and -4
            // leave -4, untyped ones -6.
            negative_[t] = value;
        }
    } else if (type == BONUS_TYPE_UNTYPED) {
        positive_[t] += value;
    } else if (value > positive_[t]) {
        positive_[t] = value;
    }
}

void cBonusTally::AddItem(int32_t type, int32_t value, bool armourOnTop) {
    if (type < 0 || type >= BONUS_TYPE_COUNT) return;
    const std::size_t t = static_cast<std::size_t>(type);
    if (value < 0) {
        negative_[t] += value;
    } else if (type == BONUS_TYPE_UNTYPED) {
        positive_[t] += value;
    } else if (armourOnTop && type == BONUS_TYPE_ARMOR) {
        hasSetAside_ = true;
        setAside_ = value;
    } else if (value > positive_[t]) {
        positive_[t] = value;
    }
}

int8_t cBonusTally::Total() const {
    int32_t total = 0;
    for (std::size_t t = 0; t < positive_.size(); ++t) total += positive_[t] + negative_[t];
    if (hasSetAside_) total += setAside_;
    // The rules keep bonuses in signed bytes: the total wraps as they do.
    return static_cast<int8_t>(total);
}
