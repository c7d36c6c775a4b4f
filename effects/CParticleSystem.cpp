/*
 * Runs one particle emitter: Start allocates its records and moves a node from the shared free
 * list to the active list, Update emits, advances and queues particles for drawing, and Unlink
 * takes all of that back. Records are used in groups of ChainLength, and the first of a group, its
 * head, stands for the whole group when emitting, updating and queuing. The draw list is shared
 * too, so each entry carries its emitter's serial, by which Unlink finds the entries to clear.
 * Until Start has allocated the records, Update does nothing.
 */
#include "effects/CParticleSystem.h"

#include <cmath>
#include <cstdint>
#include <new>

#include "effects/ParticleEngine.h"
#include "effects/detail/ParticleBehaviour.h"

namespace {

// Particles closer than this brighten each other with EMF_PROXIMITY_GLOW.
constexpr float GLOW_DISTANCE = 20.0f;
// This is 1 / GLOW_DISTANCE, so the added glow falls evenly from 1 at distance 0 to 0 at distance
// 20.
constexpr float GLOW_PER_UNIT = 0.05f;
// Depth keys: the low 16 bits of trunc(y x 820).
constexpr float DEPTH_KEY_SCALE = 820.0f;
constexpr float MIN_DIRECTION_LENGTH = 1e-10f;

// Keys wrap about every 80 units of y: 100 gives 82000, which is kept as 16464, and -1 gives -820,
// which is kept as 64716.
uint16_t DepthKey(float y) {
    const double scaled = std::trunc(static_cast<double>(y) * DEPTH_KEY_SCALE);
    // Only the low 16 bits are kept; a value out of any integer's range (or
    // NaN) has none to keep.
    if (!(std::fabs(scaled) < 9.0e18)) return 0;
    return static_cast<uint16_t>(static_cast<int64_t>(scaled) & 0xFFFF);
}

// Relinks a group in array order and clears its positions before a spawn, so that a reused group
// carries nothing over from its former particle.
void MarkChainUnset(Particle* records, int32_t first, int32_t length) {
    for (int32_t k = 0; k < length; ++k) {
        Particle& member = records[first + k];
        member.Next = k + 1 < length ? &records[first + k + 1] : nullptr;
        member.Pos.Set(PARTICLE_UNSET, PARTICLE_UNSET, PARTICLE_UNSET);
    }
}

}  // namespace

CParticleSystem::CParticleSystem() = default;

CParticleSystem::~CParticleSystem() { Unlink(); }

bool CParticleSystem::Start(const ParticleTemplate& source) {
    // A second start of a running emitter would leave its node and its
    // particles behind.
    Unlink();
    Template = source;
    Serial = gEmitterSerial;
    // The counter steps from 0xFFFFFFFE straight to 0, so 0xFFFFFFFF is skipped.
    gEmitterSerial = gEmitterSerial + 1 == 0xFFFFFFFFu ? 0 : gEmitterSerial + 1;

    // Written as a negated comparison so that a NaN rate is refused as well.
    if (Template.MaxParticles <= 0 || !(Template.EmissionRate > 0.0f)) return false;
    const double total = std::trunc(static_cast<double>(Template.EmissionRate)) + Template.MaxParticles;
    // Keeps the cast below within int32_t. A rate of 50.5 with 200 particles gives 50 + 200 = 250
    // records.
    if (total > 1.0e7) return false;
    const auto count = static_cast<int32_t>(total);
    Particles.reset(new (std::nothrow) Particle[count]);
    if (!Particles) return false;
    particleCount_ = count;
    if (gFreeEmitterNodes == nullptr) return false;

    EmitterNode* node = gFreeEmitterNodes;
    gFreeEmitterNodes = node->next;
    if (gFreeEmitterNodes != nullptr) gFreeEmitterNodes->previous = nullptr;
    node->emitter = this;
    node->previous = nullptr;
    node->next = gActiveEmitters;
    if (gActiveEmitters != nullptr) gActiveEmitters->previous = node;
    gActiveEmitters = node;

    // Update emits only into dead heads, so the records it walks must start out dead.
    for (int32_t i = 0; i < Template.MaxParticles && i < count; ++i) Particles[i].State = PARTICLE_DEAD;
    if (Template.EmitterType == EMITTER_ORBIT) Template.Direction = Template.Position;
    // The flight is measured from where the emitter stands when it starts.
    Template.StartPoint = Template.Position;
    EmissionCredit = 0.0f;
    Age = 0.0f;
    Active = 1;
    LiveCount = 0;
    return true;
}

// Also accepts an emitter that never started or is already unlinked: no node matches, and without
// records it returns before touching the draw list.
void CParticleSystem::Unlink() {
    for (EmitterNode* node = gActiveEmitters; node != nullptr; node = node->next) {
        if (node->emitter != this) continue;
        if (node->previous != nullptr) node->previous->next = node->next;
        if (node->next != nullptr) node->next->previous = node->previous;
        if (gActiveEmitters == node) gActiveEmitters = node->next;
        node->emitter = nullptr;
        node->previous = nullptr;
        node->next = gFreeEmitterNodes;
        if (gFreeEmitterNodes != nullptr) gFreeEmitterNodes->previous = node;
        gFreeEmitterNodes = node;
        // The node's next now leads into the free list, so the walk must not go on from it.
        break;
    }
    if (!Particles) return;
    for (int32_t i = 0; i < particleCount_; ++i) Particles[i].Emitter = nullptr;
    // Draw entries point straight into Particles, so they are nulled before the array is freed.
    // The scan covers the whole capacity, not just the entries counted at the moment.
    if (gParticleDrawList) {
        for (int32_t i = 0; i < gParticleDrawCapacity; ++i) {
            if (gParticleDrawList[i].serial == Serial) gParticleDrawList[i].particle = nullptr;
        }
    }
    Particles.reset();
    particleCount_ = 0;
}

void CParticleSystem::Update(float dt) {
    if (!Particles) return;
    ParticleTemplate& t = Template;
    EmissionCredit += dt;
    Age += dt;

    // Unspent time carries over: at a rate of 10, a credit of 0.25 owes 2 particles, pays 0.2 for
    // them and keeps 0.05.
    const double owed = std::trunc(static_cast<double>(EmissionCredit) * t.EmissionRate);
    int32_t n = 0;
    if (owed >= 1.0) {
        // The full debt is paid even when n is capped below, so a long step leaves no backlog for
        // later ones.
        EmissionCredit -= static_cast<float>(owed / t.EmissionRate);
        // More than the records there are can never be emitted in one step.
        n = owed > t.MaxParticles ? t.MaxParticles : static_cast<int32_t>(owed);
    }
    if (n == 0 && LiveCount == 0) return;

    const Vector3 oldPosition = t.Position;
    Vector3 endPosition = t.Position;
    if (t.Moving) {
        t.Position += dt * t.Velocity;
        // Comparing distances from StartPoint catches an overshoot: with a target 10 units away, a
        // step that reaches 12 is set back to 10.
        if ((t.Position - t.StartPoint).Length() >= (t.Target - t.StartPoint).Length()) {
            t.Arrived = 1;
            t.Position = t.Target;
        }
        endPosition = t.Position;
    }

    MoveEmitter(*this, dt);

    const int32_t chain = t.ChainLength > 0 ? t.ChainLength : 1;
    const int32_t records = t.MaxParticles < particleCount_ ? t.MaxParticles : particleCount_;
    int32_t remaining = n;
    bool listFull = false;
    // A last group that is too short stays unused: 10 records in chains of 4 have heads at 0 and 4
    // only.
    for (int32_t first = 0; first + chain <= records; first += chain) {
        Particle& head = Particles[first];
        head.Glow = 0.0f;
        if (head.State == PARTICLE_DEAD) {
            if (remaining <= 0 || !Active) continue;
            // Runs from 1 down to 1 / n, for n = 4 through 1, 0.75, 0.5 and 0.25, which spreads a
            // moving emitter's spawns along this step's path instead of bunching them at its end.
            const float fraction = static_cast<float>(remaining) / static_cast<float>(n);
            if (t.Moving) t.Position = oldPosition + dt * t.Velocity * fraction;
            MarkChainUnset(Particles.get(), first, chain);
            SpawnParticle(*this, head, dt, fraction);
            if (t.SnapToGround) {
                ParticleGroundHeight ground = GetParticleGroundHeight();
                if (ground != nullptr) head.Pos.z = ground(head.Pos.x, head.Pos.y, head.Pos.z) + t.GroundOffset;
            }
            --remaining;
            ++LiveCount;
            // A new particle is first advanced and queued by the next Update.
            continue;
        }
        UpdateParticle(*this, head, dt);
        if (head.State == PARTICLE_DEAD) {
            --LiveCount;
            continue;
        }
        if (gParticleDrawCount >= gParticleDrawCapacity || !gParticleDrawList) {
            // Later heads are not visited in this step and still hold their old Glow, which
            // AddGlow would add to, so the flag also skips that pass.
            listFull = true;
            break;
        }
        gParticleDrawList[gParticleDrawCount++] = ParticleDrawEntry{DepthKey(head.Pos.y), &head, Serial};
    }

    // Spawning shifted Position along the path, so the end of the step is put back.
    if (t.Moving) t.Position = endPosition;
    if ((t.Flags & EMF_PROXIMITY_GLOW) && !listFull) AddGlow();
}

void CParticleSystem::AddGlow() {
    const int32_t chain = Template.ChainLength > 0 ? Template.ChainLength : 1;
    const int32_t records = Template.MaxParticles < particleCount_ ? Template.MaxParticles : particleCount_;
    for (int32_t i = 0; i + chain <= records; i += chain) {
        Particle& a = Particles[i];
        if (a.State == PARTICLE_DEAD) continue;
        // Starting past i visits each pair once, and both heads gain the same amount: at distance
        // 15 that is 5 * 0.05 = 0.25. The work grows with the square of the number of groups.
        for (int32_t j = i + chain; j + chain <= records; j += chain) {
            Particle& b = Particles[j];
            if (b.State == PARTICLE_DEAD) continue;
            const float d = (a.Pos - b.Pos).Length();
            if (d < GLOW_DISTANCE) {
                a.Glow += (GLOW_DISTANCE - d) * GLOW_PER_UNIT;
                b.Glow += (GLOW_DISTANCE - d) * GLOW_PER_UNIT;
            }
        }
    }
}

void CParticleSystem::AimAt(float x, float y, float z) {
    Template.Target.Set(x, y, z);
    Template.StartPoint = Template.Position;
    Vector3 velocity = Template.Target - Template.Position;
    const float length = velocity.Length();
    // With the target at the emitter's own position there is no direction to normalise; skipping
    // the division avoids dividing by zero.
    if (length > MIN_DIRECTION_LENGTH) velocity /= length;
    Template.Velocity = velocity * Template.FlightSpeed;
}

void CParticleSystem::SetDirection(const Vector3& direction) {
    Template.Direction = direction;
    Vector3 u = direction;
    const float length = u.Length();
    if (length > MIN_DIRECTION_LENGTH) u /= length;
    // Perpendicular to u and level in z; the cross product then gives the third axis. A direction
    // of (0, 2, 0) gives u = (0, 1, 0), r = (1, 0, 0) and s = (0, 0, 1), while Template.Direction
    // keeps the length 2.
    const Vector3 r(u.y, -u.x, 0.0f);
    const Vector3 s = CrossProduct(r, u);
    Matrix4& m = Template.Orientation;
    m[0] = Vector4(r.x, r.y, r.z, 0.0f);
    m[1] = Vector4(s.x, s.y, s.z, 0.0f);
    m[2] = Vector4(u.x, u.y, u.z, 0.0f);
    m[3] = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void CParticleSystem::SetPosition(const Vector3& origin) { Template.Position = origin + Template.PositionOffset; }

float CParticleSystem::GetExtent() const {
    const ParticleTypeParams& p = Template.TypeParams;
    if (Template.EmitterType == EMITTER_SHELL) {
        // The largest of the three parameters counts: 5, 8 and 3 with a StartSize of 2 give 10.
        float largest = p.F(0);
        if (p.F(1) > largest) largest = p.F(1);
        if (p.F(2) > largest) largest = p.F(2);
        return largest + Template.StartSize;
    }
    if (Template.EmitterType == EMITTER_VORTEX) return p.F(0) + Template.StartSize;
    return 0.0f;
}
