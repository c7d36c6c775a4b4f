#pragma once

#include <cstdint>

#include "core/math/Vector3.h"
#include "things/cRenderedThing.h"

struct sSpellCast;

// A projectile in flight (thing type 5): hidden until its launch delay has
// run out, it then flies in a straight line toward its target point at a
// fixed speed and never turns. When it arrives, or its lifetime runs out,
// it hands its spell cast (when it belongs to one) over to the impact, which
// takes it out of the world; a missile without a spell waits where it
// stopped until the registry destroys it once its lifetime is below 0.
// Missiles cast no shadow. The rules code launches them: it sets the delay,
// the speed, the lifetime and the spell cast directly.
class CMissile : public cRenderedThing {
public:
    static constexpr float DEFAULT_ARRIVAL_DISTANCE = 200.0f;
    static constexpr float DEFAULT_LIFETIME = 2000.0f;
    static constexpr float DEFAULT_SPEED = 0.3f;

    CMissile();
    // Unlinks the missile from its spell cast, so the cast never reaches a
    // missile that is gone.
    ~CMissile() override;

    // Delay, then flight: dt in milliseconds. The lifetime does not run
    // while the launch delay does.
    void Update(float dt) override;
    // Gravity off, target at the start point, the rendered thing's creation,
    // then hidden until Show. The creation's result.
    bool Create(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                const Vector3& position) override;
    // Nothing: the rendered thing's destruction gives the model back.
    void Release() override;

    void SetTarget(const Vector3& point, float arrival);
    void Show();
    // Whether the registry destroys the missile: its lifetime is below 0
    // (exactly 0 is not yet).
    bool IsExpired() const { return lifetime < 0.0f; }

    Vector3 target;
    // The missile has arrived when it is at most this far from the target.
    float arrivalDistance = DEFAULT_ARRIVAL_DISTANCE;
    // Milliseconds before it shows and starts to fly.
    float launchDelay = 0.0f;
    // Milliseconds of flight left.
    float lifetime = DEFAULT_LIFETIME;
    // Units per millisecond.
    float speed = DEFAULT_SPEED;
    // The spell cast the missile belongs to (not owned), null for none.
    sSpellCast* spellCast = nullptr;
};
