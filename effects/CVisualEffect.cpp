#include "effects/CVisualEffect.h"

bool CVisualEffect::InitVisualEffectData() { return true; }

void CVisualEffect::FreeVisualEffectData() {}

int CVisualEffect::GetDefinitionCount() { return 0; }
