/*
 * Makes the interactive item that a marker describes and later writes that item's state back to
 * the object-state buffer. TriggerItemMarker reads any stored state, lets MakeItem build the
 * object for the kind, fills in the common fields, then spawns, registers and poses it.
 * StoreItemObjectState finds the item again by the marker key, which the item carries as its
 * handle. The byte it writes is the state code plus one, and ReadStoredState decodes it when the
 * marker is next triggered.
 */
#include <cmath>
#include <memory>
#include <string>

#include "core/DebugLog.h"
#include "core/sGameFlag.h"
#include "engine/figure/CFigureBoneBoxes.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CConsumerItem.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CObstructionItem.h"
#include "rules/CTransporterItem.h"
#include "things/cActorList.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerTriggering.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/detail/MarkerTriggers.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

constexpr uint8_t ITEM_STATE_FLAG_KIND = 3;
// A stored state byte with this bit (value / 64 = 1) belongs to a door: a
// door flag, or in the object-state buffer a door whose lock was removed.
constexpr int32_t DOOR_BITS_SHIFT = 6;
// The low six bits, which hold the state code beside the door bit.
constexpr int32_t STATE_MASK = 0x3F;
constexpr uint8_t LOCK_REMOVED_BIT = 64;
// A trapId with this value records that the lock is gone: MakeItem sets it, and
// StoreItemObjectState tests it to add LOCK_REMOVED_BIT.
constexpr uint16_t LOCK_REMOVED = 0xFFFF;
// Figures with rules of their own.
constexpr int32_t PLAIN_DOOR_FIGURE = 67;
constexpr int32_t GROWING_FIGURE = 174;
constexpr int32_t SHOWN_AT_ONCE_FIGURE = 218;
constexpr int32_t STORED_STATE_GENERATOR = 318;
constexpr int32_t STORED_STATE_TRANSPORTER = 292;
// Item state codes (item state - 14).
constexpr int32_t STATE_CODE_BROKEN = 1;
constexpr int32_t STATE_CODE_ACTIVE = 2;
constexpr int32_t STATE_CODE_UNPOSED = 5;
// Animation time that brings an item to the end pose of its state, and the
// short step of states that must not run ahead (ms).
constexpr float POSE_TIME = 100000.0f;
constexpr float SHORT_POSE_TIME = 1.0f;

// The state an item marker's tag and the object-state buffer give.
struct StoredState {
    int32_t code = 0;
    // Set when a plain game flag or a buffer byte gave the state. The marker's own lock, trap,
    // treasure and closed setting are then not applied.
    bool stored = false;
    // A door flag gives a code without setting stored, so the marker's lock and trap still apply
    // unless the buffer also has a state.
    bool doorFlag = false;
    bool lockRemoved = false;
};

// Later sources win: first the code placed in the marker, then the game flag named by its tag,
// then the buffer byte. A plain flag ends the search, while a door flag can still be overridden by
// the buffer.
StoredState ReadStoredState(const sMarkerRecord& marker) {
    StoredState result;
    result.code = marker.U8(layout::ITEM_STATE_CODE);
    const std::string tag = marker.GetItemTag();
    if (const sGameFlag* flag = FindGameFlagOfKind(ITEM_STATE_FLAG_KIND, tag.c_str())) {
        const int32_t v = flag->value;
        // A flag of 66 has 66 >> 6 = 1 and gives a door the code 2; a flag of 5 is a plain stored
        // code 5.
        if ((v >> DOOR_BITS_SHIFT) == 1) {
            result.doorFlag = true;
            result.code = v & STATE_MASK;
        } else {
            result.stored = true;
            result.code = v;
        }
    }
    const int32_t slot = marker.GetObjectStateSlot();
    const std::span<uint8_t> buffer = GetObjectStateManager().GetBuffer();
    if (result.stored || slot < 0 || static_cast<size_t>(slot) >= buffer.size()) return result;
    const int32_t b = buffer[static_cast<size_t>(slot)];
    // Zero means that nothing was saved for this slot, which is why saved codes are shifted up by
    // one.
    if (b == 0) return result;
    const int32_t e = b - 1;
    // A byte of 67 on a door gives 66, so the lock is removed and the code is 2. On another kind
    // the whole 66 would be the code.
    if (marker.GetItemKind() == MARKER_ITEM_DOOR && (e >> DOOR_BITS_SHIFT) == 1) {
        result.lockRemoved = true;
        result.code = e & STATE_MASK;
    } else {
        result.code = e;
    }
    result.stored = true;
    return result;
}

// The door's blocker: a wall segment standing where the closed door is
// until it opens.
int32_t AddDoorBlocker(cActorList& registry, CWorld* world, const sMarkerRecord& marker, uint32_t key) {
    auto blocker = std::make_unique<cRenderedThing>();
    blocker->Create("wall segment", THING_TYPE_SCENERY, "door1.wsm", world, marker.GetPosition());
    // Door and blocker share the marker's key as handle. FindMarkerItem still finds the door,
    // because it walks interactive items only and the blocker is scenery.
    blocker->handle = key;
    // Opacity is stored in percent and brightness in tenths, so 50 becomes 0.5 and 10 becomes 1.0.
    blocker->alpha = marker.U8(layout::ITEM_OPACITY) * 0.01f;
    blocker->tint = MarkerColour(marker.U32(layout::ITEM_TINT));
    blocker->brightness = marker.U8(layout::ITEM_BRIGHTNESS) * 0.1f;
    blocker->castsShadow = marker.U8(layout::ITEM_CASTS_SHADOW);
    blocker->SetLightingMode(marker.U8(layout::ITEM_LIGHTING_MODE));
    const float heading = marker.I16(layout::ITEM_HEADING) * MARKER_DEGREES_TO_RADIANS;
    // Heading 0 faces along +y and 90 degrees along -x.
    blocker->SetForward(Vector3(-std::sin(heading), std::cos(heading), 0.0f));
    // The raw pointer is taken before the move empties the unique_ptr, and it is used only once
    // Add has accepted the thing.
    cRenderedThing* added = blocker.get();
    if (!registry.Add(std::move(blocker))) return -1;
    return static_cast<int32_t>(added->id);
}

// The item of the marker's kind with its kind data; null (logged) for a kind
// the markers do not know.
std::unique_ptr<cItem> MakeItem(const sMarkerRecord& marker, StoredState& state, int32_t& figure) {
    // Handed back to the caller, who checks for a negative id. The cases below may also rewrite
    // state.code, so the caller must not use that code earlier.
    figure = marker.GetFigureId();
    switch (marker.GetItemKind()) {
        case MARKER_ITEM_PLAIN:
            return std::make_unique<cItem>();
        case MARKER_ITEM_DOOR:
        case MARKER_ITEM_OBSTRUCTION: {
            auto door = std::make_unique<CObstructionItem>();
            // The marker's closed setting counts only without a stored state, and a door flag then
            // overrides it with 0.
            if (!state.stored) door->SetState(marker.U8(layout::DOOR_CLOSED));
            if (state.doorFlag) door->SetState(0);
            if (state.lockRemoved) {
                door->trapMarker = 0;
                // Survives in the caller because a removed lock implies a stored state, and the
                // marker's lock is then not copied over it.
                door->trapId = LOCK_REMOVED;
            }
            door->secondAction = marker.U8(layout::DOOR_MENU_FLAG);
            door->pathNodes[0] = static_cast<int32_t>(marker.GetDoorNode(0));
            door->pathNodes[1] = static_cast<int32_t>(marker.GetDoorNode(1));
            return door;
        }
        case MARKER_ITEM_CONSUMER: {
            auto consumer = std::make_unique<CConsumerItem>();
            consumer->requiredItemId = marker.I32(layout::CONSUMER_ACCEPTS);
            consumer->offerFlag = marker.U8(layout::CONSUMER_CONSUMED);
            return consumer;
        }
        case MARKER_ITEM_CONTAINER: {
            auto container = std::make_unique<CContainerItem>();
            // With a stored state the treasure is not assigned again, so a container that was
            // emptied is not refilled.
            if (!state.stored) {
                container->treasureLabel = marker.U16(layout::CONTAINER_TREASURE);
                container->encounterId = marker.I32(layout::CONTAINER_ENCOUNTER);
            }
            return container;
        }
        case MARKER_ITEM_EFFECT_GENERATOR: {
            auto generator = std::make_unique<CEffectGeneratorItem>();
            generator->spellList = marker.U8(layout::EFFECT_FAMILY);
            generator->spellIndex = marker.U16(layout::EFFECT_NUMBER);
            generator->casterLevel = marker.U8(layout::EFFECT_LEVEL);
            generator->chargeTime = marker.U16(layout::EFFECT_VALUE);
            generator->automatic = marker.U8(layout::EFFECT_BYTES);
            generator->charges = marker.I8(layout::EFFECT_BYTES + 1);
            generator->activeStateOffset = marker.U8(layout::EFFECT_BYTES + 2);
            // For this figure any stored state, whatever its code, means active.
            if (figure == STORED_STATE_GENERATOR && state.stored) state.code = STATE_CODE_ACTIVE;
            return generator;
        }
        case MARKER_ITEM_TRANSPORTER: {
            auto transporter = std::make_unique<CTransporterItem>();
            transporter->destinationLevel = marker.U8(layout::TRANSPORTER_LEVEL);
            transporter->entryMarker = marker.GetTransporterStart();
            // Only the portal keeps a stored state; every other transporter
            // starts as placed.
            state.code = figure == STORED_STATE_TRANSPORTER && state.stored ? STATE_CODE_ACTIVE
                                                                            : marker.U8(layout::ITEM_STATE_CODE);
            return transporter;
        }
        default:
            DebugLog("WARNING: invalid interactive item type in marker.\n");
            return nullptr;
    }
}

// Shows the item in the end pose of its state.
void PoseItem(cItem& item, float heading, int32_t figure) {
    CFigureInstance* instance = item.figure.get();
    if (instance == nullptr) return;
    instance->SetActive(true);
    if (NmFigureSkin* skin = instance->GetFigure()) skin->SetHeading(heading);
    item.heading = heading;
    const int32_t state = item.state;
    // These cases get a 1 ms step, so their animation starts from its beginning instead of jumping
    // to the end pose.
    const bool shortStep = state == cItem::STATE_APPEARING ||
                           (state == cItem::STATE_INACTIVE && figure == GROWING_FIGURE) ||
                           figure == SHOWN_AT_ONCE_FIGURE;
    const float dt = shortStep ? SHORT_POSE_TIME : POSE_TIME;
    // The qualified call runs the base class update and bypasses any override in the item's own
    // class.
    item.cAnimatingThing::Update(dt);
    instance->AdvanceTime(dt);
    instance->Update();
    // Comes after the figure update, so that the bounds match the pose just reached.
    if (CFigureBoneBoxes* boxes = instance->GetBoneBoxes()) boxes->ComputeBounds();
}

// The item a marker made: the first item of the registry with its key.
cItem* FindMarkerItem(cActorList& registry, uint32_t key) {
    for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM); thing != nullptr;
         thing = thing->next) {
        if (thing->handle != key) continue;
        if (auto* item = dynamic_cast<cItem*>(thing)) return item;
    }
    return nullptr;
}

}  // namespace

// Returns false only when there is no actor list. A marker that cannot give an item, or whose
// spawn or registration fails, still returns true.
bool TriggerItemMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    cActorList* registry = markers.GetActorList();
    if (registry == nullptr) return false;
    // Something with this key already exists, so a second trigger makes no duplicate.
    if (registry->FindByHandle(key) != nullptr) return true;
    cMarkerHost* host = markers.GetHost();
    CWorld* world = host != nullptr ? host->GetWorld() : nullptr;

    StoredState state = ReadStoredState(marker);
    int32_t figure = 0;
    std::unique_ptr<cItem> item = MakeItem(marker, state, figure);
    if (!item) return true;
    if (figure < 0) {
        DebugLog("WARNING: interactive item marker of model %u has no figure.\n",
                 static_cast<unsigned>(marker.U32(layout::ITEM_MODEL_NUMBER)));
        return true;
    }
    if (auto* door = dynamic_cast<CObstructionItem*>(item.get())) {
        // A blocker is made only for a door placed closed with no state from a flag or the buffer,
        // and not for the plain door figure. The door itself is hidden while the blocker stands
        // in.
        if (marker.U8(layout::DOOR_CLOSED) != 0 && figure != PLAIN_DOOR_FIGURE && !state.stored && !state.doorFlag) {
            door->visible = 0;
            door->blockerId = AddDoorBlocker(*registry, world, marker, key);
        }
    }

    // Muted until the item has been posed, because setting the state and running the animation
    // forward happen during setup.
    item->muted = 1;
    item->nameIndex = marker.U16(layout::ITEM_NAME_LINE);
    item->breakable = marker.U8(layout::ITEM_BREAKABLE);
    if (item->breakable != 0 || figure == STORED_STATE_TRANSPORTER) {
        // An item stored as broken must come back with no hit points, not with the marker's full
        // value.
        item->SetHitPoints(state.code == STATE_CODE_BROKEN ? 0 : marker.I16(layout::ITEM_HIT_POINTS));
    }
    // Skipped for a stored state, so a lock that was removed or a trap that is gone does not
    // return.
    if (!state.stored) {
        item->trapId = marker.U16(layout::ITEM_LOCK);
        item->trapMarker = item->trapId != 0 ? 1 : 0;
        item->SetTrapIndex(marker.I8(layout::ITEM_TRAP));
    }
    item->SetUniqueId(marker.GetItemTag().c_str());
    item->SetDialogueName(marker.GetItemConversation().c_str());
    item->dialogueTrigger = marker.U8(layout::ITEM_CONVERSATION_MODE);
    item->alpha = marker.U8(layout::ITEM_OPACITY) * 0.01f;
    item->tint = MarkerColour(marker.U32(layout::ITEM_TINT));
    item->brightness = marker.U8(layout::ITEM_BRIGHTNESS) * 0.1f;
    item->castsShadow = marker.U8(layout::ITEM_CASTS_SHADOW);
    item->SetLightingMode(marker.U8(layout::ITEM_LIGHTING_MODE));
    item->SaveTint();
    item->figureTypeId = figure;

    // Code 5 starts no animation state except for the two figures named here. The state field is
    // still set below, so a later store sees the right code.
    if (!(state.code == STATE_CODE_UNPOSED && figure != GROWING_FIGURE && figure != SHOWN_AT_ONCE_FIGURE)) {
        item->cAnimatingThing::SetState(state.code + cItem::STATE_INITIAL, true);
    }
    item->state = static_cast<uint8_t>(state.code + cItem::STATE_INITIAL);

    item->id = key;
    // A door marks its path nodes with its handle while it spawns.
    item->handle = key;
    if (!item->Spawn("interactive item", THING_TYPE_INTERACTIVE_ITEM, figure, world, marker.GetPosition())) {
        return true;
    }
    // Taken before the move, since the item belongs to the registry afterwards.
    cItem* placed = item.get();
    if (!registry->Add(std::move(item))) return true;
    // The heading is passed in degrees here, while the door's blocker converts it to radians.
    PoseItem(*placed, static_cast<float>(marker.I16(layout::ITEM_HEADING)), figure);
    placed->muted = 0;
    return true;
}

// False means that no item with the key was found. A marker without a usable slot returns true and
// leaves the buffer alone.
bool StoreItemObjectState(const sMarkerRecord& marker, uint32_t key, cActorList& registry) {
    const cItem* item = FindMarkerItem(registry, key);
    if (item == nullptr) return false;
    const int32_t slot = marker.GetObjectStateSlot();
    const std::span<uint8_t> buffer = GetObjectStateManager().GetBuffer();
    if (slot < 0 || static_cast<size_t>(slot) >= buffer.size()) return true;
    const int32_t code = static_cast<int32_t>(item->state) - cItem::STATE_INITIAL;
    const int32_t s = code + 1;
    int32_t value = s;
    switch (marker.GetItemKind()) {
        case MARKER_ITEM_DOOR:
            if (item->trapId == LOCK_REMOVED) {
                // With code 2 this writes 3 + 64 = 67, which ReadStoredState turns back into code
                // 2 with the lock removed.
                value = s + LOCK_REMOVED_BIT;
            } else if (code == STATE_CODE_UNPOSED) {
                // The byte already in the buffer is kept for a door in this state.
                return true;
            }
            break;
        case MARKER_ITEM_CONTAINER: {
            const auto* container = dynamic_cast<const CContainerItem*>(item);
            const bool emptied = container != nullptr && container->treasureLabel == -1;
            // A container that still has its treasure writes 0, so it is next made afresh from the
            // marker with its contents. An emptied one, or one placed without treasure, keeps its
            // state.
            value = emptied || marker.U16(layout::CONTAINER_TREASURE) == 0 ? s : 0;
            break;
        }
        default:
            break;
    }
    buffer[static_cast<size_t>(slot)] = static_cast<uint8_t>(value);
    return true;
}
