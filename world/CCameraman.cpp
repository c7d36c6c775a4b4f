#include "world/CCameraman.h"

CCameraman::CCameraman() = default;

CCameraman::~CCameraman() = default;

void CCameraman::JumpTo(const Vector3& point) {
    SetFocus(point);
    SetGoal(point);
}
