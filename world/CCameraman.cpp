/*
 * Steers the level's camera by moving a focus toward a goal and sliding the camera so that it
 * looks at that focus. Each Update takes the messages, works out the framing for the current mode,
 * glides the focus and finally aims. Points pass through Clamp on their way into goal or focus,
 * which reads the framing values that Frame stored and the limits of the world's level. Frame
 * needs both SetWorld and SetCamera to have been called; until then the framing keeps its values.
 */
#include "world/CCameraman.h"

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/math/Matrix4.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/RenderMatrix.h"
#include "engine/scene/CCamera.h"
#include "gamemaster/CGameMaster.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cThingRelations.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/InvertMatrix4Pivoted.h"

namespace {

// Start values for the minimum and maximum search in Frame: the first member's position lies below
// START_LOW and above START_HIGH, so it replaces both.
constexpr float START_LOW = 1e10f;
constexpr float START_HIGH = -1e10f;
constexpr float MIN_LENGTH = 1e-10f;
// The attack state of an animating thing: the framing holds while anyone
// attacks.
constexpr int32_t ATTACK_STATE = 3;

// The projection of the point onto the plane along the plane's normal, when
// the point lies on its front side (a point on the plane counts as in front).
void ClampToPlane(const CFacePlane& plane, Vector3& point) {
    // Points behind the plane are left alone, so a plane's normal points to the forbidden side.
    // The line runs through the point along the normal, which makes the crossing the nearest point
    // of the plane.
    if (!plane.IsInFront(point)) return;
    Vector3 projected;
    if (plane.IntersectLine(plane.n, point, projected)) point = projected;
}

}  // namespace

CCameraman::CCameraman() = default;

CCameraman::~CCameraman() { camera_ = nullptr; }

void CCameraman::SetCamera(CCamera* camera) {
    camera_ = camera;
    // Dropping the camera leaves the view sizes and the aspect at their last values.
    if (camera == nullptr) return;
    float xOrigin = 0.0f;
    float width = 0.0f;
    float yOrigin = 0.0f;
    float height = 0.0f;
    camera->GetViewWindow(xOrigin, width, yOrigin, height);
    halfViewWidth = (width - xOrigin) * 0.5f;
    halfViewHeight = (height - yOrigin) * 0.5f;
    cSystemServices* services = GetSystemServices();
    const CD3DDisplay* display = services != nullptr ? services->GetDisplay() : nullptr;
    if (display != nullptr && display->GetHeight() != 0) {
        screenAspect = static_cast<float>(display->GetWidth()) / static_cast<float>(display->GetHeight());
    }
}

void CCameraman::GetCameraPosition(Vector3& out) const {
    float world[16];
    camera_->GetWorldMatrix(world);
    out.Set(world[12], world[13], world[14]);
}

bool CCameraman::Update(float dt) {
    PostDebugToggle();
    ProcessMessages();
    // The framing follows the messages, so a mode set by one of them is framed in the same update,
    // and precedes SetFocus, whose clamping reads the result.
    if (mode == MODE_COMBAT) {
        calculatePlayerSlotBounds();
    } else if (mode == MODE_PARTY) {
        calculatePartyBounds();
    }
    const float step = GLIDE_SPEED * dt;
    Vector3 direction = goal - focus;
    const float length = direction.Length();
    // Dividing by a length near zero would give a useless direction. Such a short way is normally
    // within one step, and the goal itself is then taken below.
    if (length > MIN_LENGTH) direction /= length;
    // Stops at the goal instead of passing it: with dt 16 the step is 8, so a goal 20 units away
    // brings the focus 8 units closer, and one 5 units away is reached at once.
    Vector3 next = length > step ? focus + direction * step : goal;
    SetFocus(next);
    AimAt(focus);
    return true;
}

void CCameraman::PostDebugToggle() const {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->renderDebugKeys == 0) return;
    platform::KeyState& keys = platform::GetKeyState();
    const bool alt = keys.Query(platform::KEY_ALT) != 0;
    const bool f = keys.Query('F') != 0;
    if (!alt || !f) return;
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    // Both framing modes lead to free and any other value leads to party, so this toggle does not
    // select combat.
    const int32_t next = (mode == MODE_COMBAT || mode == MODE_PARTY) ? MODE_FREE : MODE_PARTY;
    queue->PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, next, 0, 0, 0, 0, 0, 0,
                       true, 0, 0, 0, 0, -1);
}

void CCameraman::ProcessMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Empties the queue for this address, so of several mode messages the last one taken wins. The
    // value is stored unchecked; one outside the enum behaves like MODE_FREE, as neither Update
    // nor Clamp frames for it.
    while (queue->GetMessage(message, ADDRESS_CAMERA, 0) != 0) {
        if (message.code == GAMEMESSAGE_CAMERA_MODE) mode = message.p1;
    }
}

void CCameraman::SetGoal(Vector3& point) {
    Clamp(point);
    goal = point;
}

void CCameraman::SetFocus(Vector3& point) {
    Clamp(point);
    focus = point;
}

void CCameraman::JumpTo(Vector3& point) {
    SetFocus(point);
    // The point has already been clamped in place by SetFocus, so the goal starts from the clamped
    // focus.
    SetGoal(point);
}

void CCameraman::Scroll(float dt, const Vector3& direction, float factor) {
    // Starts from the goal, not the focus, so that scrolling adds up while the focus is still
    // gliding behind. With direction (1, 0), factor 0.5 and dt 20 the goal moves 10 units along
    // right.
    Vector3 next = goal + (right * direction.x + groundForward * direction.y) * (factor * dt);
    SetGoal(next);
}

void CCameraman::Clamp(Vector3& point) const {
    if (mode == MODE_PARTY || mode == MODE_COMBAT) ClampToFraming(point);
    // The level's limits come last so that they have the final word where the framing band reaches
    // beyond them.
    ClampToLimits(point);
}

void CCameraman::ClampToLimits(Vector3& point) const {
    if (world_ == nullptr) return;
    const CLevel& level = world_->GetLevel();
    if (point.x < level.focusMinX) point.x = level.focusMinX;
    if (point.x > level.focusMaxX) point.x = level.focusMaxX;
    ClampToPlane(level.nearLimitPlane, point);
    ClampToPlane(level.farLimitPlane, point);
}

void CCameraman::ClampToFraming(Vector3& point) const {
    if (point.x < framingMinX) point.x = framingMinX;
    if (point.x > framingMaxX) point.x = framingMaxX;
    ClampToPlane(lowerFramingPlane, point);
    ClampToPlane(upperFramingPlane, point);
}

void CCameraman::AimAt(const Vector3& target) {
    if (camera_ == nullptr) return;
    Matrix4 parent;
    parent.Identity();
    if (camera_->GetParent() != nullptr) {
        float world[16];
        camera_->GetParent()->GetWorldMatrix(world);
        parent = MatrixFromFloats(world);
    }
    // The inverse of the parent's world matrix takes the world target into the parent's space.
    // Without a parent the matrix is the identity and localFocus equals the target.
    InvertMatrix4Pivoted(parent);
    parent.TransformPoint(localFocus, target.x, target.y, target.z);
    worldFocus = target;
    Vector3 onPlane;
    // From the focus, the line along the viewing axis is followed to the view plane; a camera
    // placed there has the focus on its axis. When the line does not meet the plane the camera
    // stays, though localFocus and worldFocus already hold the new target.
    if (!viewPlane.IntersectLine(forward, localFocus, onPlane)) return;
    Vector3 position;
    GetCameraPosition(position);
    if ((onPlane - position).Length() < AIM_THRESHOLD) return;
    camera_->SetPosition(onPlane.x, onPlane.y, onPlane.z);
}

// Collects the x and y extremes of the members that memberAt names by id, then derives the framing
// from them. The framing fields are written only after the whole loop, so each early return leaves
// the previous framing intact.
template <typename MemberAt>
bool CCameraman::Frame(int32_t count, MemberAt memberAt, bool slotMode) {
    if (world_ == nullptr || camera_ == nullptr) return false;
    const cActorList& registry = world_->GetActorList();
    float minX = START_LOW;
    float maxX = START_HIGH;
    float minY = START_LOW;
    float maxY = START_HIGH;
    float zLow = 0.0f;
    float zHigh = 0.0f;
    bool found = false;
    for (int32_t index = 0; index < count; ++index) {
        const int32_t id = memberAt(index);
        if (id == -1) continue;
        cRenderedThing* member = registry.FindById(static_cast<ThingId>(id));
        if (member == nullptr) continue;
        const auto* animating = dynamic_cast<const cAnimatingThing*>(member);
        if (animating != nullptr && animating->IsInState(ATTACK_STATE)) return false;
        Vector3 position;
        member->GetPosition(position);
        found = true;
        if (position.x < minX) minX = position.x;
        if (position.x > maxX) maxX = position.x;
        if (position.y < minY) {
            // The height is kept along with the y extreme, so that the plane built below passes
            // relative to the spot where that member stands, not relative to a mix of two members.
            minY = position.y;
            zLow = position.z;
        }
        if (position.y > maxY) {
            maxY = position.y;
            zHigh = position.z;
        }
    }
    // Without a member the bounds would stay at their start values; the
    // framing keeps its last values instead.
    if (!found) return false;
    float cameraWorld[16];
    camera_->GetWorldMatrix(cameraWorld);
    const Vector3 cameraUp(cameraWorld[4], cameraWorld[5], cameraWorld[6]);
    // The normals point out of the band: down for the lower plane, up for the upper one. Adding
    // cameraUp to the lower point therefore narrows the band, while subtracting it in the other
    // branch widens it.
    if (slotMode) {
        framingMinX = minX;
        framingMaxX = maxX;
        lowerFramingPlane.SetNormalAndPoint(-cameraUp, Vector3(0.0f, minY, zLow) + cameraUp);
        upperFramingPlane.SetNormalAndPoint(cameraUp, Vector3(0.0f, maxY, zHigh) - cameraUp);
    } else {
        framingMinX = minX - 0.5f * halfViewWidth;
        framingMaxX = maxX + 0.5f * halfViewWidth;
        // With halfViewWidth 400, halfViewHeight 300 and an aspect of 1.5, the x range grows by
        // 200 on each side and k is 150 / 1.5 = 100 units along cameraUp.
        const float k = 0.5f * halfViewHeight / screenAspect;
        lowerFramingPlane.SetNormalAndPoint(-cameraUp, Vector3(0.0f, minY, zLow) - cameraUp * k);
        upperFramingPlane.SetNormalAndPoint(cameraUp, Vector3(0.0f, maxY, zHigh) + cameraUp * k);
    }
    return true;
}

void CCameraman::calculatePartyBounds() {
    const sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master == nullptr || master->GetParty().GetMemberCount() <= 0) {
        DebugLog("CCameraman::calculatePartyBounds() : It is noted that there are no party members.\n");
        return;
    }
    const CParty& party = master->GetParty();
    Frame(party.GetMemberCount(), [&party](int32_t index) { return party.GetMember(index); }, false);
}

void CCameraman::calculatePlayerSlotBounds() {
    const cThingRelations* game = GetThingRelations();
    // The value serves as the number of slots to frame: 3 covers slots 0, 1 and 2. Zero, or no
    // relations object, leaves the framing as it was.
    const int32_t count = game != nullptr ? game->GetLocalPlayerSlot() : 0;
    if (count <= 0) return;
    Frame(count, [game](int32_t index) { return game->GetPlayerSlotActor(index); }, true);
}
