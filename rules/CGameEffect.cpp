#include "rules/CGameEffect.h"

CGameEffect::CGameEffect() = default;

CGameEffect::CGameEffect(int16_t effectType) : type(effectType) {}
