#include "rules/CGameEffect.h"

#include "rules/CBrelActor.h"
#include "rules/cBonusTally.h"
#include "rules/sEffectType.h"

namespace {

constexpr uint64_t ANYONE = ~uint64_t{0};

// Whether a row's bonus kind counts for the kind asked.
bool KindCounts(int32_t rowKind, int32_t kind) {
    if (rowKind == kind) return true;
    if (rowKind == BONUS_ALL_SAVES) return kind >= BONUS_FORTITUDE && kind <= BONUS_WILL;
    if (rowKind == BONUS_ATTACK_AND_DAMAGE) return kind == BONUS_ATTACK || kind == BONUS_DAMAGE;
    return false;
}

}  // namespace

CGameEffect::CGameEffect() = default;

CGameEffect::CGameEffect(int16_t effectType) : type(effectType) {}

int8_t CGameEffect::GetBonus(int32_t kind, int32_t bonusType) const {
    const sEffectType* row = GetEffectType(type);
    if (row == nullptr) return 0;
    if (row->opponentRestriction != 0 && row->opponentRestriction != ANYONE) {
        const uint32_t bit = static_cast<uint32_t>(row->opponentRestriction & 0xFFFFFFFF);
        if (target == nullptr || target->opponentTypeMask == ANYONE || bit >= 64) return 0;
        if ((target->opponentTypeMask & (uint64_t{1} << bit)) == 0) return 0;
    }
    int32_t sum = 0;
    for (int entry = 0; entry < sEffectType::ENTRIES; ++entry) {
        if (row->bonusType[entry] != bonusType) continue;
        if (entry == 0 && paramKind != -1) {
            if (paramKind == kind) sum += paramValue;
        } else if (row->bonusKind[entry] != -1 && KindCounts(row->bonusKind[entry], kind)) {
            sum += row->bonusValue[entry];
        }
    }
    return static_cast<int8_t>(sum);
}
