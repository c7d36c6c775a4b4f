/*
 * Answers the world's spatial questions: whether one place can be seen from another, whether a
 * thing can walk to a target, and where screen pixels and world points map to each other. The
 * sight tests try the level's collision map first and then walk the actor list, where the first
 * bounding box that counts settles the answer. The drawing side depends on order:
 * UpdateVisibleArea stores the combined matrix in screenMatrix, UpdateThingVisibility uses it to
 * fill each visible thing's view box, and UpdateScreenBounds compares those boxes with the display
 * size. WorldToView and GetMapFraction read the same matrix, so their results are only as fresh as
 * the last UpdateVisibleArea.
 */
#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/math/CBoundingBox.h"
#include "core/math/CFacePlane.h"
#include "core/sGameState.h"
#include "effects/ParticleEngine.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/RenderMatrix.h"
#include "engine/scene/CCamera.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "world/CCollisionMap.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"
#include "world/paths/CPathPlanner.h"

namespace {

// Vectors no longer than this are not normalized, which keeps a zero length out of the divisions.
constexpr float MIN_LENGTH = 1e-10f;
// An open door the sight line starts at, or passes within this distance of,
// does not block.
constexpr float DOOR_REACH = 120.0f;
// A door's middle stands this high above its position.
constexpr float DOOR_MIDDLE = 50.0f;
// A walk to a treasure pile stops this far short of it, this high above the
// ground.
constexpr float TREASURE_STOP = 12.0f;
constexpr float WALK_LIFT = 2.0f;
// The item state code of items that are seen through once open.
constexpr uint8_t OPEN_SEE_THROUGH_CODE = 16;

// Door and arch models that never block a sight line.
bool IsSeeThroughModel(int32_t figure) {
    return figure == 72 || figure == 77 || figure == 78 || figure == 79 || figure == 115;
}

// Pairs of (seen thing, thing in the way) whose models share a place by
// design: the seen one is visible through the other.
bool IsPairedModel(int32_t seen, int32_t between) {
    // The order of the arguments matters: 217 is looked through when 264 is the target, but 264
    // still blocks the view of 217.
    return (seen == 264 && between == 217) || (seen == 176 && between == 22) || (between == 262 && seen == 178);
}

bool NeverBlocks(const cRenderedThing& thing) {
    return thing.thingType == THING_TYPE_EQUIPMENT || thing.thingType == THING_TYPE_TREASURE ||
           thing.thingType == THING_TYPE_CACHE;
}

// Only player characters get this exemption; for other creatures hit points play no part in the
// sight tests.
bool IsDownCharacter(const cRenderedThing& thing) {
    return thing.thingType == THING_TYPE_PLAYER_CHARACTER && thing.GetHitPoints() < 1;
}

bool IsItem(const cRenderedThing& thing) { return thing.thingType == THING_TYPE_INTERACTIVE_ITEM; }

// A door (an obstruction) whose door flag is set.
bool IsOpenDoor(const cRenderedThing& thing) { return IsItem(thing) && thing.IsDoor(); }

// The decision of the first thing whose box the sight line meets: clear when
// it is a figure none of whose bones the line meets.
uint8_t DecideByBones(const cRenderedThing& thing, const Vector3& p, const Vector3& q, bool slopedOnly) {
    // A thing without a figure, or one that is not an animating thing, has no bones to refine the
    // answer, so the hit on its box counts as blocked.
    if (thing.HasFigure() == 0) return 0;
    const auto* animating = dynamic_cast<const cAnimatingThing*>(&thing);
    if (animating == nullptr) return 0;
    return animating->SegmentHitsBoneBox(p, q, slopedOnly, nullptr) ? 0 : 1;
}

float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }

const CD3DDisplay* Display() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetDisplay() : nullptr;
}

}  // namespace

// Returns 1 for a clear line and 0 for a blocked one or an unknown id. Both ends are raised by the
// same eyeHeight above the things' positions. With includeActors 0 creatures are looked through;
// with levelOnly set only the collision map is asked.
uint8_t CWorld::LineOfSight(int32_t a, int32_t b, uint8_t includeActors, float eyeHeight, uint8_t levelOnly) {
    cActorList& registry = GetActorList();
    cRenderedThing* from = registry.FindById(static_cast<ThingId>(a));
    cRenderedThing* to = registry.FindById(static_cast<ThingId>(b));
    if (from == nullptr || to == nullptr) return 0;
    const bool sourceDoor = IsOpenDoor(*from);
    Vector3 p;
    Vector3 q;
    from->GetPosition(p);
    to->GetPosition(q);
    p.z += eyeHeight;
    q.z += eyeHeight;
    Vector3 hit;
    CCollisionMap* map = GetCollisionMap();
    // The map test comes before the walk over the actors, so a wall ends the query without
    // touching the list.
    if (map != nullptr && map->IntersectSegment(p.x, p.y, p.z, q.x, q.y, q.z, hit, false)) return 0;
    if (levelOnly != 0) return 1;
    // An open item as target makes things of figure 246 transparent in the loop below; for any
    // other target they can block.
    const bool openTarget = IsItem(*to) && to->IsOpen();
    for (cRenderedThing* thing = registry.GetFirst(); thing != nullptr; thing = thing->next) {
        // The two ends must be skipped, because the line starts and finishes at their own
        // positions and would meet their boxes.
        if (thing == from || thing == to || NeverBlocks(*thing) || IsDownCharacter(*thing)) continue;
        if (includeActors == 0 && IsCreatureType(thing->thingType)) continue;
        if (thing->collides == 0 || IsSeeThroughModel(thing->figureTypeId)) continue;
        if (IsPairedModel(to->figureTypeId, thing->figureTypeId)) continue;
        if (thing->figureTypeId == 246 && openTarget) continue;
        if (thing->IsNonBlocking()) continue;
        // This applies only when the line starts at a door whose flag is set. Another such door is
        // then passed over if its raised position lies less than 120 from the target end: at 100
        // it is ignored, at 120 it goes on to the box test.
        if (sourceDoor && IsOpenDoor(*thing)) {
            Vector3 middle;
            thing->GetPosition(middle);
            middle.z += eyeHeight;
            if (Distance(middle, q) < DOOR_REACH) continue;
        }
        CBoundingBox box;
        thing->GetBoundingBox(box);
        // The walk ends at the first box met, whichever way the bones decide; things later in the
        // list are not asked.
        if (box.SegmentHits(p, q, false)) return DecideByBones(*thing, p, q, false);
    }
    return 1;
}

// The eye height is added to the given point as well as to the thing's position, so z is expected
// at foot level. The thing itself is left out of the test by its id.
uint8_t CWorld::LineOfSightToPoint(int32_t id, float x, float y, float z, int32_t unused, uint8_t includeActors,
                                   float eyeHeight) {
    static_cast<void>(unused);
    const cRenderedThing* thing = GetActorList().FindById(static_cast<ThingId>(id));
    if (thing == nullptr) return 0;
    Vector3 p;
    thing->GetPosition(p);
    p.z += eyeHeight;
    return LineOfSightFromPoint(id, p, Vector3(x, y, z + eyeHeight), includeActors);
}

// Takes both ends as they are, with no eye height added. Its filters differ from those of
// LineOfSight: the collides flag, the paired models and IsNonBlocking are not consulted here, and
// the box test asks for sloped boxes.
uint8_t CWorld::LineOfSightFromPoint(int32_t skipId, const Vector3& p, const Vector3& q, uint8_t includeActors) {
    Vector3 hit;
    CCollisionMap* map = GetCollisionMap();
    if (map != nullptr && map->IntersectSegment(p.x, p.y, p.z, q.x, q.y, q.z, hit, false)) return 0;
    for (cRenderedThing* thing = GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (static_cast<int32_t>(thing->id) == skipId || NeverBlocks(*thing) || IsDownCharacter(*thing)) continue;
        if (includeActors == 0 && IsCreatureType(thing->thingType)) continue;
        if (IsSeeThroughModel(thing->figureTypeId)) continue;
        if (IsItem(*thing) && thing->GetObstructionState() == OPEN_SEE_THROUGH_CODE) continue;
        // Here the distance is measured from the start of the line, not its end, to a point 50
        // above the door's position. A viewer standing within 120 of that point looks through the
        // door.
        if (IsOpenDoor(*thing)) {
            Vector3 middle;
            thing->GetPosition(middle);
            middle.z += DOOR_MIDDLE;
            if (Distance(middle, p) < DOOR_REACH) continue;
        }
        CBoundingBox box;
        thing->GetBoundsCopy(box);
        if (!box.SegmentHits(p, q, true)) continue;
        if (thing->HasFigure() == 0) return 0;
        // With actors included, a creature's box alone blocks the line; the finer bone test is
        // left to the remaining things that have a figure.
        if (includeActors != 0 && IsCreatureType(thing->thingType)) return 0;
        return DecideByBones(*thing, p, q, true);
    }
    return 1;
}

// Plans a path first and posts the move order only if one is found, so false means an unknown id,
// no node list or no route. The path itself is local and is dropped on return; the message carries
// just the destination and the target's id.
bool CWorld::WalkThingTo(int32_t moverId, int32_t targetId, int32_t unused) {
    static_cast<void>(unused);
    cActorList& registry = GetActorList();
    cRenderedThing* mover = registry.FindById(static_cast<ThingId>(moverId));
    cRenderedThing* target = registry.FindById(static_cast<ThingId>(targetId));
    if (mover == nullptr || target == nullptr) return false;
    Vector3 from;
    Vector3 destination;
    mover->GetPosition(from);
    target->GetPosition(destination);
    if (target->thingType == THING_TYPE_TREASURE) {
        // The goal is pulled back along the straight line to the pile: with the mover 100 away, it
        // lies 100 - 12 = 88 from the mover.
        const Vector3 v = destination - from;
        const float length = v.Length();
        Vector3 n = v;
        if (length > MIN_LENGTH) n /= length;
        destination = from + n * (length - TREASURE_STOP);
        destination.z += WALK_LIFT;
    }
    bool hit = false;
    // Where ground is found, its height replaces the z worked out so far, so the lift is added
    // anew and not on top of the treasure lift.
    const float ground = GetLevel().GetGroundHeightEx(destination.x, destination.y, destination.z, hit);
    if (hit) destination.z = ground + WALK_LIFT;
    CPathNodeList* nodes = GetPathNodeList(0);
    if (nodes == nullptr) return false;
    CPath path(moverId);
    // A character of a party that moves as a group plans as the group's
    // leader, passing the other members.
    const bool asGroup = mover->thingType == THING_TYPE_PLAYER_CHARACTER && group_ && group_->IsActive();
    const bool planned = asGroup ? group_->FindLeaderPath(destination, from, true, path, targetId, *nodes)
                                 : FindPath(from, destination.x, destination.y, destination.z, *nodes, path, true,
                                            targetId);
    if (!planned) return false;
    const sGameState* state = GetGameState();
    cMessageManager* queue = GetMessageManager();
    if (queue != nullptr) {
        // The coordinates travel as integers and lose their fractions toward zero: 105.9 is sent
        // as 105. The planning above used the full values.
        queue->PostMessage(ADDRESS_THING, moverId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO,
                           static_cast<int32_t>(destination.x), static_cast<int32_t>(destination.y),
                           static_cast<int32_t>(destination.z), state != nullptr ? state->runMode : 0, targetId, 0, 0,
                           true, 0, 0, 0, 0, 0);
    }
    return true;
}

// Fills ray[0] with the point under the pixel at the viewport's near depth and ray[1] with the
// direction into the scene, of length 1 unless the two depth points coincide. Without a camera or
// a display the array is left untouched, so callers must give it a usable value beforehand.
void CWorld::ScreenToRay(int32_t x, int32_t y, Vector3 ray[2]) {
    CCamera* camera = cameraman_ ? cameraman_->GetCamera() : nullptr;
    const CD3DDisplay* display = Display();
    if (camera == nullptr || display == nullptr) return;
    const platform::gfx::ViewportDesc& port = display->GetViewport();
    const Matrix4 viewport = ViewportMatrix(static_cast<float>(port.x), static_cast<float>(port.y),
                                            static_cast<float>(port.width), static_cast<float>(port.height));
    const Matrix4 projection =
        CameraProjection(*camera, static_cast<float>(display->GetWidth()), static_cast<float>(display->GetHeight()));
    float viewFloats[16];
    camera->BuildMatrices(viewFloats);
    // The drawing chain runs view, projection, viewport; going back from a pixel applies the three
    // inverses in the opposite order.
    const Matrix4 inverseViewport = viewport.Inverse();
    const Matrix4 inverseProjection = projection.Inverse();
    const Matrix4 inverseView = MatrixFromFloats(viewFloats).Inverse();
    Vector3 screen;
    // Only x and y of this result are used. The depth comes from the viewport's range in the loop
    // below, once for each end of the ray.
    inverseViewport.TransformPoint(screen, static_cast<float>(x), static_cast<float>(y), 0.0f);
    Vector3 points[2];
    const float depths[2] = {port.minZ, port.maxZ};
    for (int i = 0; i < 2; ++i) {
        Vector3 camera3;
        inverseProjection.TransformPoint(camera3, screen.x, screen.y, depths[i]);
        inverseView.TransformPoint(points[i], camera3.x, camera3.y, camera3.z);
    }
    ray[0] = points[0];
    ray[1] = points[1] - points[0];
    const float length = ray[1].Length();
    if (length > MIN_LENGTH) ray[1] /= length;
}

Vector3& CWorld::ScreenToGround(Vector3& out, int32_t x, int32_t y) {
    // These starting values stand when ScreenToRay returns early: a vertical ray through the
    // origin, which meets the ground plane z = 0 at the origin.
    Vector3 ray[2] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)};
    ScreenToRay(x, y, ray);
    const CFacePlane ground(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, 0.0f));
    // A ray parallel to the ground meets it nowhere: its origin is taken.
    if (!ground.IntersectLine(ray[1], ray[0], out)) out = ray[0];
    return out;
}

// Rebuilds screenMatrix from the current camera and display. It has to run after the camera moves
// and before anything is projected; without a camera or a display the previous matrix stays in
// force.
void CWorld::UpdateVisibleArea() {
    CCamera* camera = cameraman_ ? cameraman_->GetCamera() : nullptr;
    const CD3DDisplay* display = Display();
    if (camera == nullptr || display == nullptr) return;
    const platform::gfx::ViewportDesc& port = display->GetViewport();
    float viewFloats[16];
    camera->BuildMatrices(viewFloats);
    const Matrix4 view = MatrixFromFloats(viewFloats);
    const Matrix4 projection =
        CameraProjection(*camera, static_cast<float>(display->GetWidth()), static_cast<float>(display->GetHeight()));
    const Matrix4 viewport = ViewportMatrix(static_cast<float>(port.x), static_cast<float>(port.y),
                                            static_cast<float>(port.width), static_cast<float>(port.height));
    Matrix4 viewProjection;
    // The order view, then projection, then viewport lets one TransformPoint take a world point
    // straight to screen coordinates.
    view.Multiply(viewProjection, projection);
    viewProjection.Multiply(screenMatrix, viewport);
}

Vector3& CWorld::WorldToView(const Vector3& point, Vector3& out) const {
    return screenMatrix.TransformPoint(out, point.x, point.y, point.z);
}

void CWorld::GetMapFraction(const Vector3& point, float& x, float& y) const {
    const CWorldMapData* map = GetWorldMapData();
    if (map == nullptr) return;
    Vector3 view;
    WorldToView(point, view);
    const int32_t width = map->GetTilesAcross() * map->GetTileWidth();
    const int32_t height = map->GetTilesDown() * map->GetTileHeight();
    // A map without tiles has no fraction to give.
    x = width != 0 ? (view.x + map->viewLeft) / static_cast<float>(width) : 0.0f;
    y = height != 0 ? (view.y + map->viewTop) / static_cast<float>(height) : 0.0f;
}

// Projects the position and bounds of every visible thing. Things with visible 0 are skipped and
// keep their old view data, as they also keep their old offScreen flag in UpdateScreenBounds.
void CWorld::UpdateThingVisibility() {
    for (cRenderedThing* thing = GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->visible == 0) continue;
        Vector3 position;
        thing->GetPosition(position);
        WorldToView(position, thing->viewPosition);
        // The box is copied first because Transform changes it in place; the thing's world bounds
        // must not be projected themselves.
        thing->GetBoundsCopy(thing->viewBox);
        thing->viewBox.Transform(screenMatrix);
        // Aligning the projected box to the axes lets UpdateScreenBounds compare its extents
        // directly with the screen edges.
        thing->viewBox.MakeAxisAligned();
    }
    TransformParticleEngine(screenMatrix);
}

void CWorld::UpdateScreenBounds() {
    const sGameState* state = GetGameState();
    const bool projectedShadows = state != nullptr && state->shadowDetail == 2;
    const CD3DDisplay* display = Display();
    const float width = display != nullptr ? static_cast<float>(display->GetWidth()) : SCREEN_WIDTH;
    const float height = display != nullptr ? static_cast<float>(display->GetHeight()) : SCREEN_HEIGHT;
    for (cRenderedThing* thing = GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->visible == 0) continue;
        Vector3 maximum;
        Vector3 minimum;
        thing->viewBox.GetExtents(maximum, minimum);
        // A projected shadow is allowed to reach as far to the right as the box is high. A box
        // with x from -60 to -10 and y from 100 to 180 gets 80 extra, so its right edge counts as
        // 70 and the thing is still drawn for its shadow.
        const float extra = projectedShadows && thing->castsShadow != 0 ? maximum.y - minimum.y : 0.0f;
        // The comparisons are strict: a box that only touches an edge of the screen counts as off
        // it.
        const bool onScreen = minimum.x < width && minimum.y < height && maximum.x + extra > 0.0f && maximum.y > 0.0f;
        thing->offScreen = onScreen ? 0 : 1;
    }
}
