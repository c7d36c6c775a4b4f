#include "things/CMissile.h"

#include "rules/sSpellCast.h"

namespace {

// Below this length the direction to the target is used as it is.
constexpr float MIN_DIRECTION_LENGTH = 1e-10f;

}  // namespace

CMissile::CMissile() { castsShadow = 0; }

CMissile::~CMissile() {
    if (spellCast != nullptr && spellCast->missile == this) spellCast->missile = nullptr;
}

bool CMissile::Create(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                      const Vector3& position) {
    SetGravityOff(true);
    target = position;
    const bool created = cRenderedThing::Create(kindName, type, modelFile, owner, position);
    visible = 0;
    return created;
}

void CMissile::Release() {}

void CMissile::SetTarget(const Vector3& point, float arrival) {
    target = point;
    arrivalDistance = arrival;
}

void CMissile::Show() { visible = 1; }

void CMissile::Update(float dt) {
    if (launchDelay > 0.0f) {
        launchDelay -= dt;
        if (launchDelay <= 0.0f) Show();
        return;
    }
    lifetime -= dt;
    Vector3 p;
    GetPosition(p);
    Vector3 d = target - p;
    const float n = d.Length();
    if (n > arrivalDistance && lifetime > 0.0f) {
        if (n > MIN_DIRECTION_LENGTH) d = Vector3(d.x / n, d.y / n, d.z / n);
        SetPosition(p + d * speed * dt);
        cRenderedThing::Update(dt);
        return;
    }
    if (spellCast != nullptr) {
        // The release takes the missile out of the world on its first call;
        // the missile must not touch itself afterwards.
        spellCast->Release();
        return;
    }
    cRenderedThing::Update(dt);
}
