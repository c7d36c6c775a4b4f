// The map objects of the current map: the walls, signs, marked things,
// doors, transporters and bridges of the world, each kept once by the key
// of the marker that made it, with the icon its kind and facing call for. A
// door's icon changes as it is opened or broken; objects are never removed.
#include <cmath>

#include "core/DebugLog.h"
#include "core/math/ColorValue.h"
#include "core/sGameState.h"
#include "rules/CObstructionItem.h"
#include "rules/cItem.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// Icon kinds (the textures of the map's icon table).
enum MapObjectKind : int32_t {
    // The OPEN kinds are for doors already open when first seen; the OPENED kinds replace a CLOSED
    // kind once a door first seen closed stops blocking. The suffixes A, B and STRAIGHT follow
    // FacingClass.
    KIND_DOOR_OPEN_A = 1,
    KIND_DOOR_OPENED_A = 2,
    KIND_WALL_A = 3,
    KIND_TRANSPORTER = 4,
    KIND_DOOR_OPEN_B = 5,
    KIND_WALL_B = 6,
    KIND_DOOR_OPENED_B = 7,
    KIND_DOOR_CLOSED_A = 8,
    KIND_DOOR_CLOSED_B = 9,
    KIND_WALL_STRAIGHT = 10,
    KIND_DOOR_CLOSED_STRAIGHT = 11,
    KIND_DOOR_OPEN_STRAIGHT = 12,
    KIND_DOOR_OPENED_STRAIGHT = 13,
    KIND_FIRST_SIGN = 14,
    KIND_MARKED = 19,
    KIND_GONE = 20,
    KIND_BRIDGE = 21,
};

// Figure types of the things the map shows.
constexpr int32_t FIRST_WALL_FIGURE = 66;
constexpr int32_t LAST_WALL_FIGURE = 79;
constexpr int32_t FIRST_SIGN_FIGURE = 297;
constexpr int32_t LAST_SIGN_FIGURE = 301;
constexpr int32_t GATEWAY_FIGURE = 174;
constexpr int32_t BRIDGE_FIGURE = 240;
// Tint words that put a thing on the map or keep it off.
constexpr uint32_t MARKED_TINT = 0xFF80FFu;
constexpr uint32_t HIDDEN_TINT = 0xFF8080u;
// The type alone does not make an item a sign: CollectSignpost also wants a figure from 297 to
// 301.
constexpr int32_t ITEM_KIND_SIGN = INTERACTIVE_ITEM_EFFECT_GENERATOR;
constexpr float SHORTEST_FACING = 1e-10f;

enum FacingClass { FACING_A, FACING_B, FACING_STRAIGHT };

bool Between(float value, float low, float high) { return value > low && value < high; }

// The diagonal a facing lies on, from its x and y alone.
FacingClass ClassOf(const std::array<float, 3>& facing) {
    const float x = facing[0];
    const float y = facing[1];
    // Both components need the same sign and a size strictly between 0.4 and 0.95. A facing of
    // (0.71, 0.71) and its reverse (-0.71, -0.71) give the same class, so front and back share an
    // icon.
    if ((Between(x, 0.4f, 0.95f) && Between(y, 0.4f, 0.95f)) ||
        (Between(x, -0.95f, -0.4f) && Between(y, -0.95f, -0.4f))) {
        return FACING_A;
    }
    // The other diagonal, where the signs differ: (-0.71, 0.71) or (0.71, -0.71).
    if ((Between(x, -0.95f, -0.4f) && Between(y, 0.4f, 0.95f)) ||
        (Between(x, 0.4f, 0.95f) && Between(y, -0.95f, -0.4f))) {
        return FACING_B;
    }
    // Everything else ends here: (1, 0) because 1 is above 0.95, and also a vertical or zero
    // vector, whose x and y are both 0.
    return FACING_STRAIGHT;
}

int32_t ByClass(FacingClass facing, int32_t a, int32_t b, int32_t straight) {
    return facing == FACING_A ? a : facing == FACING_B ? b : straight;
}

bool IsSign(int32_t figure) { return figure >= FIRST_SIGN_FIGURE && figure <= LAST_SIGN_FIGURE; }

uint32_t TintWord(const cRenderedThing& thing) { return ColorToARGB(thing.tint); }

std::array<float, 3> UnitFacing(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector too short to divide by is returned unscaled, which avoids a division by zero;
    // ClassOf then takes it as straight.
    if (length > SHORTEST_FACING) return {v.x / length, v.y / length, v.z / length};
    return {v.x, v.y, v.z};
}

bool IsBroken(const cItem& item) {
    // Hit points count only for breakable items, so an unbreakable one with 0 points is broken
    // only by its state.
    return (item.breakable != 0 && item.GetHitPoints() == 0) || item.state == cItem::STATE_BROKEN;
}

// A door's closed flag: set while it blocks.
bool IsClosed(const cItem& item) {
    // An item that is not a CObstructionItem counts as not closed and so gets an open icon.
    const auto* door = dynamic_cast<const CObstructionItem*>(&item);
    return door != nullptr && door->blocking != 0;
}

// The pointer leads into the map's vector and holds only until the next AddObject, which shifts or
// reallocates the elements.
CMapObjectInfo* FindObject(CMapInfo& map, int32_t key) {
    for (CMapObjectInfo& object : map.objects) {
        if (object.markerKey == key) return &object;
    }
    return nullptr;
}

// A new object for the thing at the head of the map's list; null (logged)
// when the map holds all it may.
CMapObjectInfo* AddObject(CMapInfo& map, const CWorld& world, const cRenderedThing& thing, const Vector3& facing,
                          int32_t kind) {
    if (map.objects.size() >= static_cast<size_t>(CMapInfo::MAX_OBJECTS)) {
        DebugLog("Can't allocate new CMapObjectInfo class.\n");
        return nullptr;
    }
    CMapObjectInfo object;
    // This key is what FindObject looks for on later passes; the callers leave out things whose
    // handle is 0.
    object.markerKey = static_cast<int32_t>(thing.handle);
    Vector3 at;
    thing.GetPosition(at);
    world.GetMapFraction(at, object.xFraction, object.yFraction);
    // Stored at unit length, because CollectPassage classifies this saved facing again when a door
    // opens.
    object.facing = UnitFacing(facing);
    object.kind = kind;
    map.objects.insert(map.objects.begin(), object);
    return &map.objects.front();
}

// Walls, signs and things marked by their tint.
void CollectStanding(CMapInfo& map, const CWorld& world, const cRenderedThing& thing) {
    const uint32_t tint = TintWord(thing);
    const int32_t figure = thing.figureTypeId;
    const bool wall = thing.thingType == THING_TYPE_SCENERY && figure >= FIRST_WALL_FIGURE && figure <= LAST_WALL_FIGURE;
    // A wall or sign with the hidden tint stays off the map; any other thing needs the marked tint
    // to get on it.
    if (!(wall || IsSign(figure) || tint == MARKED_TINT) || tint == HIDDEN_TINT) return;
    // A known object keeps its place, facing and icon; this function only adds.
    if (FindObject(map, static_cast<int32_t>(thing.handle)) != nullptr) return;
    Vector3 up;
    thing.GetUpVector(up);
    int32_t kind = KIND_MARKED;
    // The sign figure wins over the marked tint, while a wall with the marked tint gets the marked
    // icon instead of a wall icon.
    if (IsSign(figure)) {
        // Figures 297 to 301 map to kinds 14 to 18; figure 299 gives 14 + 299 - 297 = 16.
        kind = KIND_FIRST_SIGN + figure - FIRST_SIGN_FIGURE;
    } else if (tint != MARKED_TINT) {
        // Walls are classed by their up vector, unlike doors, which use the forward vector.
        kind = ByClass(ClassOf(UnitFacing(up)), KIND_WALL_A, KIND_WALL_B, KIND_WALL_STRAIGHT);
    }
    AddObject(map, world, thing, up, kind);
}

// Doors, transporters and bridges.
void CollectPassage(CMapInfo& map, const CWorld& world, const cItem& item) {
    const int32_t kind = item.interactiveType;
    if ((kind != INTERACTIVE_ITEM_OBSTRUCTION && kind != INTERACTIVE_ITEM_TRANSPORTER) ||
        TintWord(item) == HIDDEN_TINT) {
        return;
    }
    const int32_t figure = item.figureTypeId;
    CMapObjectInfo* object = FindObject(map, static_cast<int32_t>(item.handle));
    if (object == nullptr) {
        Vector3 forward;
        item.GetForwardVector(forward);
        const FacingClass facing = ClassOf(UnitFacing(forward));
        int32_t icon = KIND_TRANSPORTER;
        if (kind == INTERACTIVE_ITEM_TRANSPORTER) {
            // A gateway that has left its initial state is entered as gone from the start.
            if (figure == GATEWAY_FIGURE && item.state != cItem::STATE_INITIAL) icon = KIND_GONE;
        } else if (figure == BRIDGE_FIGURE) {
            icon = KIND_BRIDGE;
        } else if (!IsClosed(item)) {
            icon = ByClass(facing, KIND_DOOR_OPEN_A, KIND_DOOR_OPEN_B, KIND_DOOR_OPEN_STRAIGHT);
        } else {
            icon = ByClass(facing, KIND_DOOR_CLOSED_A, KIND_DOOR_CLOSED_B, KIND_DOOR_CLOSED_STRAIGHT);
        }
        AddObject(map, world, item, forward, icon);
        return;
    }
    // From here on the object is already known, and only its icon may change.
    if (IsBroken(item)) {
        object->kind = KIND_GONE;
        return;
    }
    // Only a closed icon can turn into an opened one. A door of kind 8 found unblocked becomes
    // kind 2; since 2 is not a closed kind, closing the door again changes nothing.
    const bool firstSeenClosed = object->kind == KIND_DOOR_CLOSED_A || object->kind == KIND_DOOR_CLOSED_B ||
                                 object->kind == KIND_DOOR_CLOSED_STRAIGHT;
    if (kind != INTERACTIVE_ITEM_TRANSPORTER && figure != BRIDGE_FIGURE && firstSeenClosed && !IsClosed(item)) {
        // Uses the facing kept from the first sighting, not the item's present one, so the icon
        // stays on the same diagonal.
        object->kind = ByClass(ClassOf(object->facing), KIND_DOOR_OPENED_A, KIND_DOOR_OPENED_B, KIND_DOOR_OPENED_STRAIGHT);
    }
}

// The short collection's transporters and signs.
void CollectSignpost(CMapInfo& map, const CWorld& world, const cItem& item) {
    const int32_t figure = item.figureTypeId;
    const bool qualifies = item.interactiveType == INTERACTIVE_ITEM_TRANSPORTER ||
                           (item.interactiveType == ITEM_KIND_SIGN && IsSign(figure));
    if (!qualifies || TintWord(item) == HIDDEN_TINT) return;
    const bool gone = figure == GATEWAY_FIGURE && item.state != cItem::STATE_INITIAL;
    if (CMapObjectInfo* object = FindObject(map, static_cast<int32_t>(item.handle))) {
        // Known objects change here only when a gateway has left its initial state; the rest stay
        // as they were.
        if (gone) object->kind = KIND_GONE;
        return;
    }
    int32_t icon = KIND_TRANSPORTER;
    if (IsSign(figure)) {
        icon = KIND_FIRST_SIGN + figure - FIRST_SIGN_FIGURE;
    } else if (gone) {
        icon = KIND_GONE;
    }
    Vector3 forward;
    item.GetForwardVector(forward);
    AddObject(map, world, item, forward, icon);
}

}  // namespace

void CMappingModeInterface::CollectMapObjects(bool shortCollection) {
    const sGameState* state = GetGameState();
    const CWorld* world = state != nullptr ? state->world : nullptr;
    if (world == nullptr || current_ == nullptr) return;
    const cActorList& things = world->GetActorList();
    if (shortCollection) {
        // The walk stops at the first thing of another type, so it relies on the list keeping
        // interactive items next to each other.
        for (const cRenderedThing* thing = things.GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
             thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
            const auto* item = dynamic_cast<const cItem*>(thing);
            // Things no marker made have no key to be known by.
            if (item != nullptr && item->handle != 0) CollectSignpost(*current_, *world, *item);
        }
        return;
    }
    for (const cRenderedThing* thing = things.GetFirst(); thing != nullptr; thing = thing->next) {
        // With key 0 all such things would be taken for one and the same object.
        if (thing->handle == 0) continue;
        // Runs before CollectPassage, so an item with the marked tint is entered here first;
        // CollectPassage then finds it by its key and adds no second object.
        CollectStanding(*current_, *world, *thing);
        if (thing->thingType != THING_TYPE_INTERACTIVE_ITEM) continue;
        if (const auto* item = dynamic_cast<const cItem*>(thing)) CollectPassage(*current_, *world, *item);
    }
}
