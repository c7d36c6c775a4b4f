#include "rules/CEffectGeneratorItem.h"

CEffectGeneratorItem::CEffectGeneratorItem() { itemKind = INTERACTIVE_ITEM_EFFECT_GENERATOR; }
