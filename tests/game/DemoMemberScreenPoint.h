#pragma once

#include <cstdint>

#include "core/math/Vector3.h"
#include "rules/CPlayerCharacter.h"
#include "tests/support/ScreenPoint.h"
#include "tools/forge/demo/DemoRosterFigures.h"
#include "world/CWorld.h"

namespace testsupport {

// The screen pixel at the middle of a demo character's figure (half its
// model's height above its feet); false when the view does not show it.
inline bool DemoMemberScreenPoint(const CWorld& world, const CPlayerCharacter& member, int32_t& x, int32_t& y) {
    Vector3 at;
    member.GetPosition(at);
    at.z += forge::DemoCharacterHeight(member.GetModelNumber()) / 2.0f;
    return ScreenPointOf(world, at, x, y);
}

}  // namespace testsupport
