#include "rules/CBrelActor.h"

#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/sEffectType.h"

CBrelActor::CBrelActor() = default;

CBrelActor::~CBrelActor() = default;

bool CBrelActor::HasGameEffect(int32_t type) const {
    const int16_t wanted = static_cast<int16_t>(type & 0xFF);
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect && effect->type == wanted) return true;
    }
    return false;
}

bool CBrelActor::HasEffectOfCategory(int32_t category) const {
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (!effect) continue;
        const sEffectType* row = GetEffectType(effect->type);
        if (row != nullptr && row->category == category) return true;
    }
    return false;
}

bool CBrelActor::IsDisabled() const {
    for (int32_t category = EFFECT_CATEGORY_DISABLED_FIRST; category <= EFFECT_CATEGORY_DISABLED_LAST; ++category) {
        if (HasEffectOfCategory(category)) return true;
    }
    return false;
}

bool CBrelActor::AddToInventory(CEquipment* item) {
    if (item == nullptr) return false;
    std::unique_ptr<sInventory>* link = &inventory;
    while (*link) link = &(*link)->next;
    *link = std::make_unique<sInventory>();
    (*link)->item = item;
    return true;
}
