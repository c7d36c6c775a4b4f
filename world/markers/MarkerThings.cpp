/*
 * Turns scenery markers and treasure markers into objects in the actor list. Both triggers read
 * the marker record, build the object in a unique_ptr, place and orient it, stamp it with the
 * marker's key as its handle and then move it into the list, which owns it from there on. They
 * share the rotation code, whose axes also tell the scenery trigger where to put extra blockers.
 * Without an actor list both return false before anything is created.
 */
#include <cmath>
#include <memory>
#include <string>

#include "core/DebugLog.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "rules/TreasureTables.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/ThingModelTable.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/detail/MarkerTriggers.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

// The figure of the scenery piece that gets two invisible blockers, their
// distance to either side and their size.
constexpr int32_t FLANKED_FIGURE = 115;
constexpr float FLANK_OFFSET = 42.0f;
constexpr float FLANK_RADIUS = 8.0f;
constexpr int32_t FLANK_FIGURE_ID = -13;
constexpr uint32_t FLANK_TINT = 0xFF00FF00u;
// Item kinds 1 to 5 of the item table are weapons and armour.
constexpr uint16_t FIRST_ARMOUR_KIND = 1;
constexpr uint16_t LAST_ARMOUR_KIND = 5;

// Null when the markers have no host; the callers pass the result on to the created object as it
// is.
CWorld* HostWorld(CMarkerManager& markers) {
    cMarkerHost* host = markers.GetHost();
    return host != nullptr ? host->GetWorld() : nullptr;
}

// Takes the tag, lighting mode and key of the piece it flanks, so the blocker carries the same
// handle as that piece. Its alpha of 0 and missing shadow keep it unseen, and its collision radius
// is set directly instead of being derived from a figure.
void AddFlankBlocker(cActorList& registry, CWorld* world, const Vector3& position, int32_t tag, uint8_t lighting,
                     uint32_t key) {
    auto blocker = std::make_unique<cRenderedThing>();
    blocker->Create("noninteractive thing", THING_TYPE_SCENERY, "R_box.wsm", world, position);
    blocker->tag = tag;
    blocker->alpha = 0.0f;
    blocker->tint = MarkerColour(FLANK_TINT);
    blocker->brightness = 1.0f;
    blocker->castsShadow = 0;
    blocker->figureTypeId = FLANK_FIGURE_ID;
    blocker->collisionRadius = FLANK_RADIUS;
    blocker->SetLightingMode(lighting);
    blocker->SaveTint();
    blocker->handle = key;
    blocker->id = key + 1;
    registry.Add(std::move(blocker));
}

}  // namespace

// Builds the thing's axes from three angles in degrees and hands them back in rows, for callers
// that need the directions. Vectors are rows here, so the product turns about x first, then y,
// then z. With angles 0, 0, 90 the rows come out as about (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
void OrientMarkerThing(cRenderedThing& thing, int16_t angleX, int16_t angleY, int16_t angleZ, Vector3 rows[3]) {
    // The x angle is negated, so it turns the opposite way to the other two: 90 about x alone
    // takes the second row to about (0, 0, -1).
    const float a = -static_cast<float>(angleX) * MARKER_DEGREES_TO_RADIANS;
    const float b = static_cast<float>(angleY) * MARKER_DEGREES_TO_RADIANS;
    const float c = static_cast<float>(angleZ) * MARKER_DEGREES_TO_RADIANS;
    const float rx[3][3] = {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}};
    const float ry[3][3] = {{std::cos(b), 0, -std::sin(b)}, {0, 1, 0}, {std::sin(b), 0, std::cos(b)}};
    const float rz[3][3] = {{std::cos(c), std::sin(c), 0}, {-std::sin(c), std::cos(c), 0}, {0, 0, 1}};
    float rxy[3][3];
    float m[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            rxy[r][col] = rx[r][0] * ry[0][col] + rx[r][1] * ry[1][col] + rx[r][2] * ry[2][col];
        }
    }
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            m[r][col] = rxy[r][0] * rz[0][col] + rxy[r][1] * rz[1][col] + rxy[r][2] * rz[2][col];
        }
        rows[r] = Vector3(m[r][0], m[r][1], m[r][2]);
    }
    // The facing holds only the turn about z, in radians; tilts about x and y reach the thing
    // through the orientation rows alone.
    thing.SetFacing(c);
    thing.SetOrientation(rows[2], rows[1]);
}

bool TriggerThingMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    cActorList* registry = markers.GetActorList();
    if (registry == nullptr) return false;
    CWorld* world = HostWorld(markers);
    const std::string modelName = marker.GetThingModelName();
    const Vector3 position = marker.GetPosition();
    auto thing = std::make_unique<cRenderedThing>();
    thing->Create("noninteractive thing", THING_TYPE_SCENERY, (modelName + ".wsm").c_str(), world, position);
    const int32_t tag = static_cast<int32_t>(marker.U32(layout::THING_TAG));
    thing->tag = tag;
    // Opacity is stored in hundredths and brightness in tenths: 100 becomes an alpha of 1.0, and
    // 10 a brightness of 1.0.
    thing->alpha = marker.U8(layout::THING_OPACITY) * 0.01f;
    thing->tint = MarkerColour(marker.U32(layout::THING_TINT));
    thing->brightness = marker.U8(layout::THING_BRIGHTNESS) * 0.1f;
    thing->castsShadow = marker.U8(layout::THING_CASTS_SHADOW);
    const int32_t figure = marker.GetFigureId();
    thing->figureTypeId = figure;
    if (HasAnimatedTextures(figure)) thing->LoadTextureAnimSet((modelName + ".anm").c_str());
    thing->SetCollisionRadius(figure);
    Vector3 rows[3];
    OrientMarkerThing(*thing, marker.GetThingAngle(0), marker.GetThingAngle(1), marker.GetThingAngle(2), rows);
    const uint8_t lighting = marker.U8(layout::THING_LIGHTING_MODE);
    thing->SetLightingMode(lighting);
    thing->SaveTint();
    thing->id = key;
    thing->handle = key;
    // The pointer is empty after this move, so the blockers below work from the local copies of
    // figure, tag and lighting.
    registry->Add(std::move(thing));
    if (figure == FLANKED_FIGURE) {
        // The offset follows the piece's own first axis, so the blockers turn with it. At (100,
        // 200, 0) unrotated they stand at x 58 and 142; turned by 90 about z, at y 158 and 242.
        AddFlankBlocker(*registry, world, position - rows[0] * FLANK_OFFSET, tag, lighting, key);
        AddFlankBlocker(*registry, world, position + rows[0] * FLANK_OFFSET, tag, lighting, key);
    }
    return true;
}

// Chooses the look of the pile from what the treasure holds. An unknown label, or a treasure
// without a usable entry, leaves no object behind but still returns true.
bool TriggerTreasureMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    cActorList* registry = markers.GetActorList();
    if (registry == nullptr) return false;
    const uint16_t treasureId = marker.U16(layout::TREASURE_ID);
    const sTreasureRecord* treasure = GetTreasureRecord(FindTreasureIndexByLabel(treasureId));
    if (treasure == nullptr) {
        DebugLog("WARNING: could not find treasure associated with treasure marker!\n");
        return true;
    }
    bool armour = false;
    bool goods = false;
    bool gold = false;
    int count = 0;
    const sItemRecord* lastItem = nullptr;
    bool lastIsItem = false;
    for (const sTreasureEntry& entry : treasure->entries) {
        if (entry.itemIndex == TREASURE_NO_ENTRY) continue;
        if (entry.itemIndex == TREASURE_GOLD) {
            gold = true;
            // Gold clears the flag, so an item's own model is used only if the last counted entry
            // is an item: gold followed by an item qualifies, an item followed by gold becomes a
            // pouch or armour pile.
            lastIsItem = false;
            ++count;
            continue;
        }
        const sItemRecord* item = GetItemRecord(entry.itemIndex);
        if (item == nullptr) {
            DebugLog("TriggerMarker( MARKER_TYPE_TREASURE ) : (WARNING) : treasure %u names item %u, which the item "
                     "table does not hold.\n",
                     static_cast<unsigned>(treasureId), static_cast<unsigned>(entry.itemIndex));
            // An entry the item table cannot resolve is not counted, so one good item beside it is
            // still shown with its own model.
            continue;
        }
        if (item->kind >= FIRST_ARMOUR_KIND && item->kind <= LAST_ARMOUR_KIND) {
            armour = true;
        } else {
            goods = true;
        }
        lastItem = item;
        lastIsItem = true;
        ++count;
    }
    auto pile = std::make_unique<CTreasure>();
    pile->SetTreasureLabel(treasureId);
    CWorld* world = HostWorld(markers);
    const Vector3 position = marker.GetPosition();
    // A lone item, or gold and then one item, lies there as the item itself, turned by the
    // marker's angles. Two items without gold give count 2 but fail the gold test and get a
    // general pile.
    if (lastIsItem && (count == 1 || (count == 2 && gold))) {
        pile->CreateWithModel("treasure", THING_TYPE_TREASURE, GetItemModelName(lastItem->modelIndex), world, position,
                              true);
        pile->modelIndex = lastItem->modelIndex;
        Vector3 rows[3];
        OrientMarkerThing(*pile, marker.I16(layout::TREASURE_ANGLES), marker.I16(layout::TREASURE_ANGLES + 2),
                          marker.I16(layout::TREASURE_ANGLES + 4), rows);
    } else if (armour || goods || gold) {
        // Armour or weapons outrank other goods, and goods outrank gold; the gold pile appears
        // only when gold is all there is.
        const char* model = armour ? "armor.wsm" : goods ? "pouch.wsm" : "goldpile.wsm";
        pile->CreateWithModel("treasure", THING_TYPE_TREASURE, model, world, position, true);
    } else {
        // Nothing was counted; the pile is destroyed with its unique_ptr and never reaches the
        // list.
        return true;
    }
    pile->handle = key;
    registry->Add(std::move(pile));
    return true;
}
