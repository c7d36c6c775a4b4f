/*
 * Opens and closes the link between two path nodes and reveals what stands behind a passage.
 * Activating, breaking and the relink in Update go through OpenPassage, which looks the nodes up
 * by id, links them and alerts monsters in sight; Deactivate cuts the link. A blocking item takes
 * another path: Update reports characters that walk into it, a click posts the clearing action,
 * and HandleMessage clears the item when that action comes back. Figure models select the special
 * cases through the tables at the top.
 */
#include "rules/CObstructionItem.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/cMessageManager.h"
#include "core/math/ColorValue.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/itemSaveData.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace layout = item_save_layout;

namespace {

constexpr int32_t ITEM_STATE_FLAG_KIND = 3;
constexpr int32_t DOOR_FLAG_BIT = 64;

// Texts of the door menu and the door's answers.
constexpr int32_t TEXT_CLOSE = 70;
constexpr int32_t TEXT_OPEN = 69;
constexpr int32_t TEXT_BREAK = 8;
constexpr int32_t TEXT_MOVE = 956;
constexpr int32_t TEXT_PASS = 715;
constexpr int32_t TEXT_SECOND_ACTION = 218;
constexpr int32_t TEXT_BREAK_DOOR = 991;
constexpr int32_t TEXT_CLEARED = 300;
constexpr int32_t TEXT_NOTHING_BEHIND = 979;

// Breakable wall segments: breaking is their only use.
constexpr int32_t WALL_SEGMENTS[] = {71, 158, 159, 160, 182};
constexpr int32_t MOVABLE_MODELS[] = {128, 240, 318};
constexpr int32_t PASS_MODEL = 241;
// Passages that stand open whatever their state, and doors that never move.
constexpr int32_t OPEN_PASSAGES[] = {72, 79};
constexpr int32_t FIXED_DOORS[] = {66, 72, 77, 79};
// Secret passages, which show what stands behind them to a character near.
constexpr int32_t SECRET_PASSAGES[] = {72, 77, 78};
constexpr int32_t NO_BUBBLE_MODEL = 77;
constexpr int32_t PLAIN_DOOR_MODEL = 67;

// The clearing action: GAMEMESSAGE_ACTION 1 / 7 of the selected character.
constexpr int32_t ACTION_SKILL = 1;
constexpr int32_t SKILL_CLEAR = 7;
constexpr int32_t TARGET_THING = 4;
constexpr int32_t WALK_DISTANCE = 108;

// Eye heights of the sight tests that open a passage and look behind it.
constexpr float OPEN_EYE_HEIGHT = 60.0f;
constexpr float REVEAL_EYE_HEIGHT = 90.0f;
// The behaviour set-up of a creature alerted by an opening passage.
constexpr int32_t ALERT_PATROL_COUNT = 3;

// The blocker that stands in a closed door loaded from a save.
constexpr const char* BLOCKER_KIND = "wall segment";
constexpr const char* BLOCKER_MODEL = "door1.wsm";
constexpr float DEGREES_TO_RADIANS = 0.01745328f;

template <size_t N>
bool Contains(const int32_t (&values)[N], int32_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

}  // namespace

CObstructionItem::CObstructionItem() { interactiveType = INTERACTIVE_ITEM_OBSTRUCTION; }

CObstructionItem::~CObstructionItem() = default;

bool CObstructionItem::BlocksPathNodes() const { return pathNodes[0] != -1 || pathNodes[1] != -1; }

void CObstructionItem::GetPathNodes(int32_t out[2], int32_t kind) const {
    if (kind < PATH_NODE_KIND) return;
    out[0] = pathNodes[0];
    out[1] = pathNodes[1];
}

// The answer is true even when both ids are -1, so a caller has to test the ids it gets.
bool CObstructionItem::GetObstructionPathNodes(int32_t out[2]) const {
    GetPathNodes(out, PATH_NODE_KIND);
    return true;
}

// Both pointers are rewritten on each call, to null when there is no world or no list. The other
// methods call this before they link or unlink, so they work with the nodes the list holds now.
void CObstructionItem::FindNodes() {
    CPathNodeList* list = world != nullptr ? world->GetPathNodeList(0) : nullptr;
    for (int i = 0; i < 2; ++i) nodes[i] = list != nullptr ? list->FindById(pathNodes[i]) : nullptr;
}

// --- Blocking ---

void CObstructionItem::SetState(uint8_t value) {
    blocking = value;
    if (blocking != 0) {
        collisionRadius = BLOCKING_RADIUS;
        return;
    }
    // An item without a blocker skips the removal but still gets its radius and game flag updated.
    // A blocker already gone from the registry still resets blockerId and shows the item again.
    if (blockerId != -1) {
        if (cRenderedThing* blocker = registry != nullptr ? registry->FindById(static_cast<ThingId>(blockerId))
                                                          : nullptr) {
            blocker->visible = 0;
            registry->Remove(blocker->id, true);
        }
        blockerId = -1;
        visible = 1;
    }
    collisionRadius = 0.0f;
    const sGameState* game = GetGameState();
    if (!IsTagEmpty() && game != nullptr && game->gameMaster != nullptr) {
        // State 15 is recorded as 1 | 64 = 65 and state 16 as 2 | 64 = 66.
        game->gameMaster->SetGameFlag(uniqueTag, ITEM_STATE_FLAG_KIND,
                                      static_cast<int8_t>((state - STATE_INITIAL) | DOOR_FLAG_BIT));
    }
}

// --- Passage ---

void CObstructionItem::OpenPassage() {
    FindNodes();
    if (nodes[0] != nullptr && nodes[1] != nullptr) CPathNode::LinkBothWays(nodes[0], nodes[1]);
    ShowCreaturesInSight(OPEN_EYE_HEIGHT, true);
}

// Update calls this again at each update while a character is near a secret passage, so the same
// items are counted repeatedly. Only zero against non-zero tells something, which is what
// CheckPassage tests.
void CObstructionItem::RevealBehind() { revealedCount += ShowCreaturesInSight(REVEAL_EYE_HEIGHT, false); }

int32_t CObstructionItem::ShowCreaturesInSight(float eyeHeight, bool alert) {
    if (registry == nullptr || world == nullptr) return 0;
    cRenderedThing* thing = nullptr;
    // The walk starts at the first thing of the earliest type present and ends at the first thing
    // that is no creature type. It depends on the list keeping player characters, creatures and
    // monsters together in this order; another order would leave some of them out.
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE, THING_TYPE_MONSTER}) {
        thing = registry->GetFirstOfType(type);
        if (thing != nullptr) break;
    }
    int32_t shown = 0;
    for (; thing != nullptr && IsCreatureType(thing->thingType); thing = thing->next) {
        if (thing->thingType == THING_TYPE_PLAYER_CHARACTER) continue;
        if (!world->LineOfSight(static_cast<int32_t>(thing->id), static_cast<int32_t>(id), 0, eyeHeight, 0)) {
            continue;
        }
        thing->visible = 1;
        if (auto* monster = dynamic_cast<CMonster*>(thing); alert && monster != nullptr) {
            monster->behaviourMode = CMonster::MODE_GUARD_THEN_HUNT;
            monster->InitBehaviour(ALERT_PATROL_COUNT);
        }
        const auto* creature = dynamic_cast<const CBrelActor*>(thing);
        if (creature == nullptr) continue;
        for (sInventory* entry = creature->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (!entry->equipped || entry->item == nullptr) continue;
            entry->item->visible = 1;
            // Counts items, not creatures: one with three equipped items adds 3, one with none is
            // shown but adds 0.
            ++shown;
        }
    }
    return shown;
}

void CObstructionItem::CheckPassage() {
    if (revealedCount == 0) ShowGameText(TEXT_NOTHING_BEHIND);
}

// --- Per frame ---

bool CObstructionItem::HasWalkedIn(const cRenderedThing& character) const {
    const Vector3 o = PositionOf(*this);
    Vector3 seen;
    character.GetVisualPosition(seen);
    const float r = collisionRadius;
    const float wasAt = (seen - o).Length();
    const float isAt = (PositionOf(character) - o).Length();
    // True at two crossings, of the full radius and of half of it, between the visual position and
    // the actual one. With radius 120, a move from 130 to 110 or from 70 to 55 counts, while 110
    // to 70 does not, so a character standing inside is not reported again.
    return (wasAt > r && isAt <= r) || (wasAt <= r && wasAt > r / 2.0f && isAt <= r / 2.0f);
}

void CObstructionItem::Update(float dt) {
    const bool open = state == STATE_ACTIVE || state == STATE_BROKEN || Contains(OPEN_PASSAGES, figureTypeId);
    // A node id without a pointer makes an open passage link itself at the next update. If the
    // list does not hold that id, this stays true and OpenPassage runs at each update.
    const bool unresolved = (nodes[0] == nullptr && pathNodes[0] != -1) || (nodes[1] == nullptr && pathNodes[1] != -1);
    if (open && (unresolved || relinkRequest != 0)) {
        OpenPassage();
        // Only the value 1 is a one-time request; another non-zero value stays set and relinks at
        // each update.
        if (relinkRequest == 1) relinkRequest = 0;
    }
    if (Contains(SECRET_PASSAGES, figureTypeId) && registry != nullptr) {
        const Vector3 here = PositionOf(*this);
        for (cRenderedThing* thing = registry->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            if ((PositionOf(*thing) - here).Length() < CLEARING_DISTANCE) {
                RevealBehind();
                break;
            }
        }
    }
    const sGameState* game = GetGameState();
    const bool peace = game == nullptr || game->combatState == COMBAT_STATE_NONE;
    if (blocking != 0 && peace && HasHitPointsLeft() && registry != nullptr) {
        for (cRenderedThing* thing = registry->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER && noticed == 0;
             thing = thing->next) {
            if (thing->IsDown() || !HasWalkedIn(*thing)) continue;
            // noticed is read again for each character, and only a side with authority posts the
            // event.
            if (authority) {
                PostFromItem(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ENCOUNTER_EVENT, static_cast<int32_t>(thing->id));
            }
        }
    }
    cItem::Update(dt);
}

// --- Spawn and menus ---

std::string CObstructionItem::FirstEntryText() const {
    if (state == STATE_ACTIVE) return GetText(TEXT_CLOSE);
    if (Contains(WALL_SEGMENTS, figureTypeId)) return GetText(TEXT_BREAK);
    if (Contains(MOVABLE_MODELS, figureTypeId)) return GetText(TEXT_MOVE);
    if (figureTypeId == PASS_MODEL) return GetText(TEXT_PASS);
    return GetText(TEXT_OPEN);
}

bool CObstructionItem::Spawn(const char* kindName, int32_t type, int32_t model, CWorld* owner,
                             const Vector3& position) {
    world = owner;
    FindNodes();
    for (CPathNode* node : nodes) {
        if (node != nullptr) node->door = static_cast<int32_t>(handle);
    }
    // Uses the model argument because figureTypeId is set only further down. The nodes are linked
    // directly instead of through OpenPassage, so a door that spawns open neither reveals nor
    // alerts creatures here.
    if (state == STATE_ACTIVE || state == STATE_BROKEN || Contains(OPEN_PASSAGES, model)) {
        FindNodes();
        if (nodes[0] != nullptr && nodes[1] != nullptr) CPathNode::LinkBothWays(nodes[0], nodes[1]);
    }
    if (state == STATE_BROKEN) {
        breakable = 1;
        SetHitPoints(0);
    }
    // Must be set before FirstEntryText, which picks the text by figureTypeId.
    figureTypeId = model;
    AddMenuEntry(FirstEntryText());
    if (secondAction != 0) AddMenuEntry(GetText(TEXT_SECOND_ACTION));
    // The text only holds the place of the break entry; ShowBubble writes the break text when the
    // door is inactive. A breakable door with a second action thus has three entries.
    if (breakable != 0 && !Contains(WALL_SEGMENTS, model)) AddMenuEntry(GetText(TEXT_SECOND_ACTION));
    const bool spawned = cItem::Spawn(kindName, type, model, owner, position);
    // The spawn takes the figure's collision radius; a blocker keeps its own.
    if (blocking != 0) collisionRadius = BLOCKING_RADIUS;
    return spawned;
}

void CObstructionItem::ShowBubble() {
    if (figureTypeId == NO_BUBBLE_MODEL) return;
    if (menuCount > 0 && blocking == 0) SetMenuEntry(0, FirstEntryText());
    if (!Contains(WALL_SEGMENTS, figureTypeId)) {
        int32_t visibleCount = menuCountAtSpawn;
        const bool canBreak = breakable != 0;
        // The number shown follows from what Spawn added. With second action and breaking, three
        // entries show while inactive and 3 - 2 = 1 while active or broken; with the second action
        // alone, an active door shows 2 - 1 = 1. Lowering the count leaves the entries in place
        // for a later bubble.
        if (secondAction != 0 && state == STATE_INACTIVE && canBreak) {
            SetMenuEntry(1, GetText(TEXT_SECOND_ACTION));
            SetMenuEntry(2, GetText(TEXT_BREAK_DOOR));
            visibleCount = 3;
        } else if (secondAction != 0 && (state == STATE_ACTIVE || state == STATE_BROKEN) && canBreak) {
            visibleCount = menuCountAtSpawn - 2;
        } else if (secondAction != 0 && state == STATE_ACTIVE) {
            SetMenuEntry(1, GetText(TEXT_SECOND_ACTION));
            visibleCount = menuCountAtSpawn - 1;
        } else if (secondAction == 0 && state == STATE_INACTIVE && canBreak) {
            SetMenuEntry(1, GetText(TEXT_BREAK_DOOR));
            visibleCount = 2;
        }
        menuCount = std::max(visibleCount, 0);
    }
    cItem::ShowBubble();
}

void CObstructionItem::ShowInteractionMenu() {
    if (blocking == 0) cItem::ShowInteractionMenu();
}

void CObstructionItem::BeginInteraction() {
    if (blocking == 0) {
        cItem::BeginInteraction();
        return;
    }
    const int32_t selectedId = registry != nullptr ? registry->GetSelectedId() : -1;
    const cRenderedThing* selected =
        selectedId != -1 ? registry->FindById(static_cast<ThingId>(selectedId)) : nullptr;
    if (selected == nullptr) return;
    if ((PositionOf(*selected) - PositionOf(*this)).Length() <= CLEARING_DISTANCE) {
        if (cMessageManager* queue = GetMessageManager()) {
            queue->PostMessage(ADDRESS_THING, selectedId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, ACTION_SKILL,
                               SKILL_CLEAR, TARGET_THING, static_cast<int32_t>(id), 0, 0, 0, true, 0, 0, 0, 0, 0);
        }
    } else if (world != nullptr) {
        // The walk only brings the character near; it clears nothing. It asks for a distance of
        // 108, inside the 216 tested above, so a further click from there posts the action.
        world->WalkThingTo(selectedId, static_cast<int32_t>(id), WALK_DISTANCE);
    }
}

void CObstructionItem::HandleMessage(const sGameMessage& message) {
    if (message.code == GAMEMESSAGE_ACTION && message.p1 == ACTION_SKILL && message.p2 == SKILL_CLEAR) {
        // The cast selects the obstruction's own SetState(uint8_t). A plain 0 is an int and could
        // bind to an overload inherited from cItem, which the class also makes visible.
        SetState(static_cast<uint8_t>(0));
        PostFromItem(ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, TEXT_CLEARED, message.senderId);
        return;
    }
    cItem::HandleMessage(message);
}

// --- State changes ---

void CObstructionItem::Activate() {
    if (Contains(WALL_SEGMENTS, figureTypeId)) {
        Break();
        return;
    }
    // Returns before the base call, so neither the links nor the item's state change.
    if (Contains(FIXED_DOORS, figureTypeId)) return;
    OpenPassage();
    cItem::Activate();
}

void CObstructionItem::Deactivate() {
    if (Contains(FIXED_DOORS, figureTypeId)) return;
    FindNodes();
    if (nodes[0] != nullptr && nodes[1] != nullptr) CPathNode::UnlinkBothWays(nodes[0], nodes[1]);
    cItem::Deactivate();
}

void CObstructionItem::Break() {
    cItem::Break();
    OpenPassage();
}

// --- Save record ---

void CObstructionItem::SaveKindData(itemSaveData& record) const {
    // The kind data takes 1 + 1 + 4 + 4 = 10 bytes, in the order LoadKindData reads them; a change
    // to one needs the same change to the other. Bytes after the tenth keep what the record held.
    ByteWriter writer;
    writer.U8(blocking);
    writer.U8(secondAction);
    writer.I32(pathNodes[0]);
    writer.I32(pathNodes[1]);
    std::copy(writer.Data().begin(), writer.Data().end(), record.kindData.begin());
}

bool CObstructionItem::LoadKindData(const itemSaveData& record, CWorld* owner) {
    ByteReader reader(record.kindData.data(), record.kindData.size());
    const uint8_t savedBlocking = reader.U8();
    world = owner;
    SetState(savedBlocking);
    secondAction = reader.U8();
    pathNodes[0] = reader.I32();
    pathNodes[1] = reader.I32();
    if (record.state == STATE_ACTIVE || record.state == STATE_BROKEN) {
        FindNodes();
        if (nodes[0] != nullptr && nodes[1] != nullptr) CPathNode::LinkBothWays(nodes[0], nodes[1]);
    }
    // A blocker is built only for a blocking item of a model other than 67 and with a world to
    // hold it; otherwise loading ends here and still succeeds.
    if (savedBlocking == 0 || record.modelId == PLAIN_DOOR_MODEL || owner == nullptr) return true;
    visible = 0;
    auto blocker = std::make_unique<cRenderedThing>();
    const Vector3 position(record.position[0], record.position[1], record.position[2]);
    blocker->Create(BLOCKER_KIND, THING_TYPE_SCENERY, BLOCKER_MODEL, owner, position);
    blocker->handle = record.handle;
    blocker->alpha = record.alpha * 0.01f;
    ColorFromARGB(blocker->tint, record.tint);
    blocker->brightness = record.brightness * 0.1f;
    blocker->castsShadow = record.castsShadow;
    blocker->SetLightingMode(record.lightingMode);
    const float h = record.facing * DEGREES_TO_RADIANS;
    // Facing 0 looks along +y and 90 degrees along -x: sin 90 = 1 gives (-1, 0, 0).
    blocker->SetForward(Vector3(-std::sin(h), std::cos(h), 0.0f));
    // The raw pointer is taken before ownership moves to the actor list and is read only after Add
    // accepted the thing.
    cRenderedThing* added = blocker.get();
    if (owner->GetActorList().Add(std::move(blocker))) blockerId = static_cast<int32_t>(added->id);
    return true;
}
