/*
 * Owns the game's things and answers questions about them: which thing has an id, what stands near
 * a point, what pushes a mover back, what a pick ray hits. The things hang on one singly linked
 * chain, grouped by the type inside their ids; typeHeads_, the id index byId_ and the position
 * grid are shortcuts into that chain, and Link and Unlink keep them in step with it. Update walks
 * the chain once per frame while things may remove themselves or others, so running walks are
 * registered as cursors that Unlink repairs, and destruction waits until the outermost walk ends.
 * Level changes go through Purge. Loading the list's own record expects the things to be in the
 * chain already, since it looks up the selected and the focus thing.
 */
#include "things/cActorList.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/ShortName.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmClock.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "things/cActor.h"
#include "things/cAnimatingThing.h"
#include "things/cPlanScheduler.h"
#include "things/CMissile.h"
#include "things/ThingTables.h"
#include "things/cRenderedThing.h"
#include "things/cThingRelations.h"
#include "things/detail/PlayState.h"
#include "ui/cInterfaceManager.h"
#include "world/CCollisionMap.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sMarkerRecord.h"

namespace {

// The monster's dead-and-gone effect: such a monster is not saved.
constexpr int32_t GONE_EFFECT_TYPE = 4;
// A thing's place along the chain: its bucket above the count of things
// linked before it.
constexpr unsigned CHAIN_BUCKET_SHIFT = 40;
// The focus keys: the dialogue variable that holds the number of the local
// player's character, and the names that number.
constexpr const char* FOCUS_VARIABLE = "MINTOMB";
// The index in this table is the number written to the dialogue variable, so the order matters:
// KELLAN gives 3, TUDO gives 7.
constexpr const char* FOCUS_CHARACTERS[] = {"ROZUVI", "FAERIL", "JARIAL", "KELLAN",
                                            "BRONWYN", "ATHAN", "EMMERIC", "TUDO"};
// Lies outside the table's indices 0 to 7, so it can't be confused with a named character.
constexpr uint16_t NO_FOCUS_CHARACTER = 10;
// The animation the focus character shows after a load.
constexpr int LOADED_FOCUS_ANIMATION = 6;

// The bucket comes from the id, not from thingType. Add can accept a thing whose id has run into a
// neighbouring type, and such a thing is filed with its id's type.
uint32_t BucketOf(const cRenderedThing* thing) { return ThingTypeOfId(thing->id); }

// Creatures marked by bits 18 or 20 of their creature-type mask are blocked
// only by creatures and never block walkers.
constexpr uint64_t PASSING_CREATURE_BITS = (uint64_t{1} << 18) | (uint64_t{1} << 20);
bool IsPassingCreature(const cRenderedThing& thing) {
    return IsCreatureType(thing.thingType) && (thing.GetTypeMask() & PASSING_CREATURE_BITS) != 0;
}

// A thing that is not an animating thing counts as being in no state.
bool IsInActionState(const cRenderedThing& thing, int32_t state) {
    const cAnimatingThing* animating = thing.AsAnimating();
    return animating != nullptr && animating->IsInState(state);
}

// Picking: how far a pick ray reaches, how much nearer creatures and the
// boulder count, the margin of a creature's grown box, and what a player
// character carries while it can still be picked unseen.
constexpr float PICK_REACH = 100000.0f;
constexpr float CREATURE_PICK_BIAS = 250.0f;
constexpr float BOULDER_PICK_BIAS = 130.0f;
constexpr float CREATURE_PICK_MARGIN = 4.0f;
constexpr int32_t PICKABLE_UNSEEN_EFFECT = 59;
constexpr const char* BOULDER_TAG = "jboulder";
constexpr int32_t WHOLE_BOX_MONSTER_FIGURE = 1;

// The pending actions of a player character that picking reads.
constexpr int32_t ACTION_ATTACK = 0;
constexpr int32_t ACTION_USE_ITEM = 3;
constexpr int32_t ACTION_ARCANE_SPELL = 4;
constexpr int32_t ACTION_OTHER_SPELL = 6;
// Target flags of a spell that an item's property casts on a target.
constexpr uint8_t ITEM_SPELL_TARGET_BITS = 0x0C;

// A blocking obstruction hides behind the blocker standing in it, yet the
// player must still be able to click it to clear the way.
bool IsHiddenBlocker(const cRenderedThing& thing) { return thing.IsBlockingObstruction(); }

bool IsBoulder(const cRenderedThing& thing) {
    const char* tag = thing.GetUniqueTag();
    return thing.thingType == THING_TYPE_INTERACTIVE_ITEM && tag != nullptr && SameShortName(tag, BOULDER_TAG);
}

// The segment hits one of the figure's bone boxes; hit is the first one's.
bool HitsBoneBox(const cRenderedThing& thing, const Vector3& a, const Vector3& b, Vector3& hit) {
    const cAnimatingThing* animating = thing.AsAnimating();
    return animating != nullptr && animating->SegmentHitsBoneBox(a, b, false, &hit);
}

// Where the position display of the selected thing shows, and how long.
constexpr int32_t DEBUG_TEXT_X = 250;
constexpr int32_t DEBUG_TEXT_Y = 500;
constexpr float DEBUG_TEXT_MILLISECONDS = 10000.0f;

// Capacity of the wall query and the height of the body it gathers.
constexpr int WALL_EDGE_CAPACITY = 20;
constexpr float BODY_HEIGHT = 42.0f;
// Added to each wall push, so that the body ends one unit clear of the wall instead of exactly
// touching it.
constexpr float WALL_PUSH_CLEARANCE = 1.0f;
constexpr float WAIST_HEIGHT = 24.0f;

// The figure-type id that decides whether a thing collides: an item's
// figure's model, a scenery thing's own figure-type id, 0 otherwise.
int32_t CollisionFigureOf(const cRenderedThing& thing) {
    // An item's model is read from its figure instance, so an item without a figure gives 0, like
    // the types that are not tested by figure at all.
    if (thing.thingType == THING_TYPE_INTERACTIVE_ITEM) {
        const cAnimatingThing* animating = thing.AsAnimating();
        return animating != nullptr && animating->figure ? animating->figure->GetModelId() : 0;
    }
    return thing.thingType == THING_TYPE_SCENERY ? thing.figureTypeId : 0;
}

// How much farther than a push-out's circle (in squared distance) a pair
// must stand to be passed over before its tests: far beyond the rounding of
// the squares, so that the push-out's own test alone decides nearer pairs.
constexpr float CIRCLE_MARGIN = 1.001f;

// Horizontal reach of a thing in the square tests: its collision radius, or
// its model radius when its box is its shape.
float ReachOf(const cRenderedThing& thing) {
    // A negative collision radius marks a thing whose box is its shape; zero is returned as it is,
    // and the collision loops pass over such things separately.
    return thing.collisionRadius < 0.0f ? thing.modelRadius : thing.collisionRadius;
}

}  // namespace

// The record only grew at its end, so an older save is a shorter prefix of the current one, and
// LoadFile reads just that many bytes.
uint32_t ActorListSaveData::SizeForVersion(int32_t version) {
    if (version < FIRST_FOCUS_VERSION) return SIZE_BEFORE_FOCUS;
    if (version < FIRST_AREA_VERSION) return SIZE_BEFORE_AREA;
    return SIZE;
}

cActorList::cActorList() = default;

cActorList::~cActorList() { Clear(); }

// Counts upward from the candidate until no thing has the id. With ids n and n+1 taken, a request
// for n gives n+2. The result may have left the candidate's type range, which the caller has to
// check.
ThingId cActorList::FindFreeId(ThingId candidate) const {
    for (;;) {
        while (IndexedThing(candidate) != nullptr) ++candidate;
        // The index can miss a thing whose id was changed after it was filed, so a free id is
        // confirmed against the whole chain.
        if (WalkForId(candidate) == nullptr) return candidate;
        ++candidate;
    }
}

// An entry counts only while its thing still carries the id it was filed under; a stale entry
// reads as not found, and the caller falls back to walking the chain.
cRenderedThing* cActorList::IndexedThing(ThingId id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() && found->second->id == id ? found->second : nullptr;
}

// Moves a thing's index entry to its present id. The old entry is erased only if it still points
// to this thing, since another thing may have been filed there meanwhile.
void cActorList::Reindex(cRenderedThing& thing) const {
    const auto filed = byId_.find(thing.indexedId);
    if (filed != byId_.end() && filed->second == &thing) byId_.erase(filed);
    thing.indexedId = thing.id;
    byId_[thing.id] = &thing;
}

cRenderedThing* cActorList::WalkForId(ThingId id) const {
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (thing->id == id) return thing;
    }
    return nullptr;
}

// Takes ownership in every case: a thing that is refused is destroyed on return, so the caller
// must not keep a pointer to it after false.
bool cActorList::Add(std::unique_ptr<cRenderedThing> thing) {
    if (!thing) return false;
    const int32_t type = thing->thingType;
    if (type < 0 || type >= THING_TYPE_COUNT) {
        DebugLog("cActorList::Add : (ERROR) : thing type %d is out of range.\n", static_cast<int>(type));
        return false;
    }
    const ThingId base = MakeThingId(type, 0);
    ThingId id = 0;
    if (thing->id == 0) {
        id = FindFreeId(base + nextSerial_);
        if (id == nextSerial_) ++nextSerial_;
    } else {
        id = thing->id;
        // An id that belongs to another type keeps its serial and moves into the thing's own
        // range: serial 5 of a wrong type becomes base + 5, or the next free id after it.
        if (ThingTypeOfId(id) != static_cast<uint32_t>(type)) id = ThingSerialOfId(id) + base;
        id = FindFreeId(id);
    }
    // The search for a free id can run past the last serial of the type. The thing is still
    // accepted as long as the id falls under some existing type, because the id's type indexes
    // typeHeads_.
    if (ThingTypeOfId(id) != static_cast<uint32_t>(type)) {
        DebugLog("WARNING: thing STILL assigned ID out of range for type!\n");
        if (ThingTypeOfId(id) >= static_cast<uint32_t>(THING_TYPE_COUNT)) return false;
    }
    // From here the chain owns the thing through raw pointers; Remove and Clear wrap it in a
    // unique_ptr again.
    cRenderedThing* added = thing.release();
    added->id = id;
    added->registry = this;
    added->registrySerial = ++addedCount_;
    Link(added, ThingTypeOfId(id));
    ++count_;
    // Applies the highlights that are on to the whole chain again, which is how the new thing gets
    // them.
    for (int32_t highlighted = 0; highlighted < HIGHLIGHT_TYPES; ++highlighted) {
        if (highlight_[highlighted]) HighlightType(highlighted, true);
    }
    return true;
}

// Inserts the thing behind the last one whose bucket is not greater, so that each type stays one
// unbroken run in order of arrival. With buckets 1, 1, 3 in the chain, a new 1 goes between the
// second 1 and the 3. FindById relies on these runs.
void cActorList::Link(cRenderedThing* thing, uint32_t bucket) {
    cRenderedThing** link = &head_;
    while (*link != nullptr && BucketOf(*link) <= bucket) link = &(*link)->next;
    thing->next = *link;
    *link = thing;
    // The newcomer is last in its run, so it becomes the type's head only when the run was empty.
    if (typeHeads_[bucket] == nullptr) typeHeads_[bucket] = thing;
    // An earlier thing of the same id stays the one found.
    thing->indexedId = thing->id;
    if (IndexedThing(thing->id) == nullptr) byId_[thing->id] = thing;
    // A thing is linked after every thing of its type and of the types
    // before it: its bucket, then the count of things linked, give its
    // place along the chain.
    grid_.Insert(*thing, (uint64_t{bucket} << CHAIN_BUCKET_SHIFT) | linked_++);
}

// Takes the address of the pointer that leads to the thing (head_ or a predecessor's next), so no
// predecessor has to be searched. It removes every reference the list holds but frees nothing; the
// caller owns the thing afterwards.
void cActorList::Unlink(cRenderedThing** link) {
    cRenderedThing* thing = *link;
    const uint32_t bucket = BucketOf(thing);
    *link = thing->next;
    // The head passes to the next thing only if that one is of the same bucket; otherwise the run
    // is now empty.
    if (typeHeads_[bucket] == thing) {
        typeHeads_[bucket] = thing->next != nullptr && BucketOf(thing->next) == bucket ? thing->next : nullptr;
    }
    // Repairs every walk in progress, nested ones included. A walk about to step onto the thing
    // steps past it, and a walk standing on it is told so and gets its successor now, because the
    // thing's own next pointer is cleared below.
    for (WalkCursor* cursor = walk_; cursor != nullptr; cursor = cursor->outer) {
        if (cursor->next == thing) cursor->next = thing->next;
        if (cursor->current == thing) {
            cursor->currentRemoved = true;
            cursor->next = thing->next;
        }
    }
    if (selected_ == thing) selected_ = nullptr;
    // The id may have changed since the thing was filed, so both the filed and the present id are
    // looked up. An entry is erased only if it points to this thing and not to another one with
    // the same id.
    for (const ThingId filed : {thing->indexedId, thing->id}) {
        const auto indexed = byId_.find(filed);
        if (indexed != byId_.end() && indexed->second == thing) byId_.erase(indexed);
    }
    grid_.Remove(*thing);
    thing->next = nullptr;
    thing->registry = nullptr;
}

void cActorList::Destroy(std::unique_ptr<cRenderedThing> thing) {
    --count_;
    // A thing's own update may be running further up the stack: things
    // destroyed during a walk live until it ends.
    if (walk_ != nullptr) {
        // Emptied by Update when the outermost walk is over. Until then the thing is out of the
        // chain but its memory stays valid for the code still running in it.
        doomed_.push_back(std::move(thing));
    } else {
        thing.reset();
    }
}

// Unlinks the first thing with the id. With destroy the result is null; without it the caller
// receives ownership. An id that is not found also gives null, so the two outcomes can't be told
// apart when destroy is set.
std::unique_ptr<cRenderedThing> cActorList::Remove(ThingId id, bool destroy) {
    if (IsNoThing(id)) return nullptr;
    cRenderedThing** link = &head_;
    while (*link != nullptr && (*link)->id != id) link = &(*link)->next;
    if (*link == nullptr) return nullptr;
    std::unique_ptr<cRenderedThing> thing(*link);
    Unlink(link);
    if (destroy) {
        Destroy(std::move(thing));
        return nullptr;
    }
    // A player character or monster that is handed out alive is halted and gets one update of zero
    // time. By then it is out of the chain and its registry is null.
    if (thing->thingType == THING_TYPE_PLAYER_CHARACTER || thing->thingType == THING_TYPE_MONSTER) {
        if (auto* animating = dynamic_cast<cAnimatingThing*>(thing.get())) animating->StopMoving();
        thing->Update(0.0f);
    }
    return thing;
}

// Empties all lookups before the first thing is destroyed, so that a lookup made during a
// destruction finds an empty list and no pointer to a deleted thing. selectedId_ and focusId_ keep
// their numbers.
void cActorList::Clear() {
    grid_.Clear();
    byId_.clear();
    cRenderedThing* thing = head_;
    head_ = nullptr;
    for (cRenderedThing*& typeHead : typeHeads_) typeHead = nullptr;
    selected_ = nullptr;
    // Ends every running walk: its next thing is null and its current one counts as removed, so
    // Update leaves its loop without touching the old chain.
    for (WalkCursor* cursor = walk_; cursor != nullptr; cursor = cursor->outer) {
        cursor->next = nullptr;
        cursor->currentRemoved = true;
    }
    // Equipment objects go last, so that the things carrying them can still
    // reach them while they are deleted.
    std::vector<cRenderedThing*> equipment;
    while (thing != nullptr) {
        cRenderedThing* following = thing->next;
        thing->next = nullptr;
        thing->registry = nullptr;
        if (thing->thingType == THING_TYPE_EQUIPMENT) {
            equipment.push_back(thing);
        } else {
            Destroy(std::unique_ptr<cRenderedThing>(thing));
        }
        thing = following;
    }
    // Equipment is destroyed from the end of its run to the front, the reverse of the chain's
    // order.
    for (auto item = equipment.rbegin(); item != equipment.rend(); ++item) {
        Destroy(std::unique_ptr<cRenderedThing>(*item));
    }
    nextSerial_ = 1;
    count_ = 0;
    for (uint8_t& on : highlight_) on = 0;
}

// Equipment depends on its carrier, so the answer can change while Purge runs. An object in a
// treasure stays as long as the treasure exists; the treasure itself does not stay, and once it is
// gone the object has no carrier and goes too.
bool cActorList::StaysAtLevelChange(cRenderedThing& thing) const {
    const bool networkGame = IsNetworkGame();
    const int32_t type = thing.thingType;
    const auto* actor = dynamic_cast<const cActor*>(&thing);
    if (type == THING_TYPE_PLAYER_CHARACTER && ((actor != nullptr && actor->inParty) || networkGame)) return true;
    if (type == THING_TYPE_CACHE) return true;
    // The focus thing stays whatever its type.
    if (static_cast<int32_t>(thing.id) == focusId_) return true;
    if (type != THING_TYPE_EQUIPMENT) return false;
    const cRenderedThing* carrier = FindById(static_cast<ThingId>(thing.GetOwnerId()));
    if (carrier == nullptr) return false;
    if (carrier->thingType == THING_TYPE_PLAYER_CHARACTER) {
        const auto* character = dynamic_cast<const cActor*>(carrier);
        if (networkGame || static_cast<int32_t>(carrier->id) == focusId_) return true;
        if (character != nullptr && character->inParty) return true;
    }
    // Containers keep their contents too.
    return carrier->thingType == THING_TYPE_TREASURE || carrier->IsContainer();
}

void cActorList::Purge() {
    const bool networkGame = IsNetworkGame();
    // After every removal the walk starts again from the head, since a
    // removed thing may take others with it and what stays may depend on a
    // carrier that is gone. The level-change care a thing gets is given once.
    std::vector<ThingId> visited;
    bool removed = true;
    // Each repeat follows a removal, so the loop ends with the first pass that finds nothing to
    // remove.
    while (removed) {
        removed = false;
        for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
            bool firstVisit = true;
            for (ThingId seen : visited) {
                if (seen == thing->id) firstVisit = false;
            }
            if (firstVisit) {
                visited.push_back(thing->id);
                if (IsActorType(thing->thingType)) thing->ForgetSceneLights();
                if (thing->thingType == THING_TYPE_PLAYER_CHARACTER && !IsInCurrentLevel(*thing)) {
                    thing->visible = 0;
                    thing->ringShown = 0;
                }
            }
            const bool stays = StaysAtLevelChange(*thing);
            if (stays && thing->thingType == THING_TYPE_PLAYER_CHARACTER) thing->HideInfoBubble();
            // In a network game even the things about to be removed are marked, not just the ones
            // that stay.
            if (stays || networkGame) thing->figureRefresh = 1;
            if (stays) continue;
            // Has to come before Remove, which would already have destroyed the character.
            if (thing->thingType == THING_TYPE_PLAYER_CHARACTER) thing->LeaveStoryItems();
            Remove(thing->id, true);
            removed = true;
            // The thing's next pointer was cleared by the removal, and the thing itself may be
            // deleted, so the pass can't go on from here.
            break;
        }
    }
}

cRenderedThing* cActorList::FindById(ThingId id) const {
    if (IsNoThing(id)) return nullptr;
    const uint32_t bucket = ThingTypeOfId(id);
    if (bucket >= static_cast<uint32_t>(THING_TYPE_COUNT)) return nullptr;
    // The quick path; the walk below is needed only for a thing whose id was changed after it was
    // filed.
    if (cRenderedThing* indexed = IndexedThing(id)) return indexed;
    // Searches just the run of the id's type and stops at the first thing of another bucket.
    for (cRenderedThing* thing = typeHeads_[bucket]; thing != nullptr && BucketOf(thing) == bucket;
         thing = thing->next) {
        if (thing->id == id) {
            // Files the thing under its present id, so that the next lookup succeeds through the
            // index.
            Reindex(*thing);
            return thing;
        }
    }
    return nullptr;
}

cRenderedThing* cActorList::FindByHandle(uint32_t key) const {
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (thing->handle == key) return thing;
    }
    return nullptr;
}

// Turns off the ring of the thing selected so far; showing the new one's ring is left to others.
// An id of -1 means no selection.
void cActorList::SelectById(int32_t id) {
    if (selected_ != nullptr) selected_->ringShown = 0;
    selectedId_ = id;
    if (id == -1) {
        selected_ = nullptr;
        return;
    }
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (static_cast<int32_t>(thing->id) == id) {
            selected_ = thing;
            return;
        }
    }
}

// Reads the selected thing itself, not selectedId_: after that thing leaves the list the answer is
// -1, although selectedId_ still holds its number.
int32_t cActorList::GetSelectedId() const { return selected_ != nullptr ? static_cast<int32_t>(selected_->id) : -1; }

void cActorList::HighlightType(int32_t type, bool on) {
    if (type < 0 || type >= HIGHLIGHT_TYPES) return;
    // Remembered so that Add can pass the highlight on to things that join later. Types outside
    // the range are ignored.
    highlight_[type] = on ? 1 : 0;
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) thing->SetHighlight(type, on);
}

bool cActorList::IsHighlighted(int32_t type) const {
    return type >= 0 && type < HIGHLIGHT_TYPES && highlight_[type] != 0;
}

// Stores the focus id first, so it is set even when the dialogue variable does not exist. The
// variable becomes the index of the character's name in the table, or 10 when the thing is missing
// or has another name.
void cActorList::SetFocusThing(int32_t id) {
    focusId_ = id;
    uint16_t* variable = FindDialogueVariable(FOCUS_VARIABLE);
    if (variable == nullptr) return;
    uint16_t number = NO_FOCUS_CHARACTER;
    if (const cRenderedThing* thing = FindById(static_cast<ThingId>(id))) {
        for (uint16_t index = 0; index < sizeof FOCUS_CHARACTERS / sizeof FOCUS_CHARACTERS[0]; ++index) {
            if (SameShortName(thing->name.c_str(), FOCUS_CHARACTERS[index])) {
                number = index;
                break;
            }
        }
    }
    *variable = number;
}

void cActorList::Update(float dt) {
    GameTimeTotal().Advance(dt);
    cPlanScheduler::TickGlobal();
    ShowSelectedPosition();

    // Lives on the stack and is linked to the walk outside it, if there is one, so that Unlink
    // reaches all of them through walk_. It must be taken off again before this method returns.
    WalkCursor cursor;
    cursor.outer = walk_;
    walk_ = &cursor;
    // What was added or changed since the last walk is filed by position.
    if (cursor.outer == nullptr) grid_.RefileAll(head_);
    for (cRenderedThing* thing = head_; thing != nullptr;) {
        cursor.current = thing;
        cursor.next = thing->next;
        cursor.currentRemoved = false;
        // An expired missile is removed instead of being updated; cursor.next was moved on by
        // Unlink if the removal took the successor as well.
        if (thing->thingType == THING_TYPE_MISSILE) {
            const auto* missile = dynamic_cast<const CMissile*>(thing);
            if (missile != nullptr && missile->IsExpired()) {
                Remove(thing->id, true);
                thing = cursor.next;
                continue;
            }
        }
        if (static_cast<int32_t>(thing->id) == focusId_) {
            Vector3 position;
            thing->GetPosition(position);
            // Logs the focus thing's position only when it has moved in x or y; a change of height
            // alone is not logged.
            if (position.x != focusPosition_.x || position.y != focusPosition_.y) {
                DebugLog("FrozenPos: x %f y %f z %f\n", static_cast<double>(position.x),
                         static_cast<double>(position.y), static_cast<double>(position.z));
            }
            focusPosition_ = position;
        }
        thing->Update(dt);
        // The thing may have moved in its update, so its grid cell is renewed before the next
        // thing asks for its neighbours. A removed thing must not be filed again.
        if (!cursor.currentRemoved) grid_.Refile(*thing);
        // The successor is read only now, so a thing linked right behind the current one during
        // its update still gets its turn in this walk. If the current thing was removed, its next
        // pointer is null and the cursor's copy is used.
        thing = cursor.currentRemoved ? cursor.next : thing->next;
    }
    walk_ = cursor.outer;
    // Only the outermost walk may free the removed things, since an outer walk could still be
    // inside the update of one of them.
    if (walk_ == nullptr) doomed_.clear();
}

int32_t cActorList::CountSavedThings() const {
    int32_t saved = 0;
    for (const cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        // A treasure is counted even without a figure; the other types need one.
        if (thing->thingType == THING_TYPE_TREASURE) ++saved;
        if (thing->HasFigure() == 0) continue;
        if (thing->thingType == THING_TYPE_MONSTER) {
            // Both conditions are needed to leave a monster out: a dead monster without the effect
            // is still counted.
            if (thing->GetHitPoints() < 1 && thing->HasGameEffect(GONE_EFFECT_TYPE)) continue;
        }
        ++saved;
    }
    return saved;
}

// Only the focus player character can be somewhere else. Everything else counts as present, and so
// does the focus character while its recorded level is -1 or no world is loaded.
bool cActorList::IsInCurrentLevel(const cRenderedThing& thing) const {
    if (static_cast<int32_t>(thing.id) != focusId_ || thing.thingType != THING_TYPE_PLAYER_CHARACTER) return true;
    const int32_t recordedLevel = thing.GetRecordedLevel();
    const sGameState* state = GetGameState();
    if (recordedLevel == -1 || state == nullptr || state->world == nullptr) return true;
    return recordedLevel == state->world->GetLevelId();
}

bool cActorList::SaveFile(cFileHandle* file, bool recordArea) {
    if (file == nullptr) return false;
    ActorListSaveData record;
    record.selectedId = selectedId_;
    std::memcpy(record.highlight, highlight_, sizeof record.highlight);
    record.focusId = focusId_;
    const sGameState* state = GetGameState();
    const cRenderedThing* selected = FindById(static_cast<ThingId>(selectedId_));
    CMarkerManager* markers =
        state != nullptr && state->world != nullptr ? state->world->GetMarkerManager() : nullptr;
    // The area number is the start number of the actor-start marker nearest to the selected thing.
    // Without a request, a selected thing, a marker manager or such a marker, the record keeps its
    // default.
    if (recordArea && selected != nullptr && markers != nullptr) {
        Vector3 where;
        selected->GetPosition(where);
        const uint8_t* start = markers->FindNearestMarker(MARKER_TYPE_ACTOR_START, where.x, where.y, where.z);
        if (start != nullptr) record.areaNumber = sMarkerRecord(start).GetStartNumber();
    }
    ByteWriter writer;
    writer.I32(record.selectedId);
    writer.Bytes(record.highlight, sizeof record.highlight);
    // Fills the three bytes after the highlight flags that LoadFile skips; the two have to agree
    // or the ids behind them shift.
    writer.Zeros(3);
    writer.I32(record.focusId);
    writer.I32(record.areaNumber);
    if (file->Write(writer.Data().data(), writer.Size(), 1) < 1) {
        DebugLog("cActorList::SaveFile : Unable to write out data to file.");
        return false;
    }
    return true;
}

// Applies the record as it goes, so the things must have been added before: the selection, the
// highlights and the focus all work on the chain. False, with nothing applied, when the record
// can't be read in full.
bool cActorList::LoadFile(cFileHandle* file, int32_t version) {
    const uint32_t size = ActorListSaveData::SizeForVersion(version);
    uint8_t bytes[ActorListSaveData::SIZE] = {};
    if (ReadGameFile(bytes, size, 1, file) < 1) {
        DebugLog("cActorList::LoadFile: Can't read record.\n");
        return false;
    }
    ByteReader reader(bytes, size);
    ActorListSaveData record;
    record.selectedId = reader.I32();
    reader.Bytes(record.highlight, sizeof record.highlight);
    reader.Skip(3);
    // A field is read only if the version's record is long enough to hold it; otherwise its
    // default stays.
    if (size >= ActorListSaveData::SIZE_BEFORE_AREA) record.focusId = reader.I32();
    if (size >= ActorListSaveData::SIZE) record.areaNumber = reader.I32();

    // The highlights and the selection exist in every version. The focus and the area are applied
    // only for versions that saved them, so for an older save focusId_ stays as it was.
    SelectById(record.selectedId);
    for (int32_t type = 0; type < HIGHLIGHT_TYPES; ++type) HighlightType(type, record.highlight[type] != 0);
    if (version >= ActorListSaveData::FIRST_FOCUS_VERSION) SetFocusThing(record.focusId);
    const sGameState* state = GetGameState();
    if (version >= ActorListSaveData::FIRST_AREA_VERSION && record.areaNumber != -1 && state != nullptr &&
        state->world != nullptr) {
        state->world->PlaceThing(record.areaNumber, Vector3(0.0f, 0.0f, 0.0f));
    }
    if (auto* focus = dynamic_cast<cAnimatingThing*>(FindById(static_cast<ThingId>(focusId_)))) {
        if (CFigureInstance* figure = focus->figure.get()) {
            figure->StartAnimation(LOADED_FOCUS_ANIMATION, false, false, 200.0f, 1000.0f, 1.0f);
            figure->ToggleActive();
        }
    }
    return true;
}

cRenderedThing* cActorList::GetFirstOfType(int32_t type) const {
    if (type < 0 || type >= THING_TYPE_COUNT) return nullptr;
    return typeHeads_[type];
}

// Compares squares on the ground plane, which needs no root and never rejects a pair whose circles
// touch. With reaches 20 and 30 the limit is 50 on each axis: a gap of 50 is still near, 51 is far
// apart. Height is not considered.
bool cActorList::IsFarApart(cRenderedThing& a, cRenderedThing& b) {
    const float reach = ReachOf(a) + ReachOf(b);
    Vector3 p;
    Vector3 q;
    a.GetPosition(p);
    b.GetPosition(q);
    return p.x - reach > q.x || p.x + reach < q.x || p.y - reach > q.y || p.y + reach < q.y;
}

std::vector<cRenderedThing*> cActorList::ThingsNear(const cRenderedThing& t) const {
    std::vector<cRenderedThing*> near;
    GatherThingsNear(t, near);
    return near;
}

// Appends candidates, not confirmed neighbours. When the grid can't answer, the whole chain is
// handed out, so callers must still test the distance and pass over the thing itself.
void cActorList::GatherThingsNear(const cRenderedThing& t, std::vector<cRenderedThing*>& out) const {
    Vector3 p;
    t.GetPosition(p);
    if (grid_.Gather(p.x, p.y, ReachOf(t), out)) return;
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) out.push_back(thing);
}

// Runs the cheap exclusions first and the shape test last. Carried or loose objects, missiles,
// excluded figures and actors without hit points don't count as obstacles.
bool cActorList::IsOverlappingAny(cRenderedThing& t) {
    for (cRenderedThing* thing : ThingsNear(t)) {
        if (thing == &t || IsFarApart(t, *thing) || thing->IsNonBlocking()) continue;
        if (thing->collisionRadius == 0.0f || !thing->collides) continue;
        const int32_t type = thing->thingType;
        if (type == THING_TYPE_MISSILE || type == THING_TYPE_EQUIPMENT || type == THING_TYPE_TREASURE ||
            type == THING_TYPE_CACHE) {
            continue;
        }
        if (IsCollisionExcludedFigure(CollisionFigureOf(*thing))) continue;
        if (IsActorType(type) && thing->GetHitPoints() < 1) continue;
        if (t.Overlaps(*thing)) return true;
    }
    return false;
}

// Merges a push into the running one, each axis by itself: the larger of two agreeing values wins,
// and an opposing value is dropped, so the first direction stands. (5, 0) merged with (3, -2)
// gives (5, -2); merging (-4, -1) into that changes nothing, as x opposes and y is smaller. False
// only when both axes oppose.
bool cActorList::AccumulatePush(const Vector3& push, Vector3& accumulated) {
    bool conflictX = false;
    bool conflictY = false;
    auto merge = [](float p, float& acc, bool& conflict) {
        // A zero on either side opposes nothing, so the first real push on an axis is taken over
        // as it is.
        if (p == 0.0f || acc == 0.0f || (p > 0.0f) == (acc > 0.0f)) {
            if (std::fabs(p) > std::fabs(acc)) acc = p;
        } else {
            conflict = true;
        }
    };
    merge(push.x, accumulated.x, conflictX);
    merge(push.y, accumulated.y, conflictY);
    return !(conflictX && conflictY);
}

// Pushes a circle of radius r out of the level's wall edges near p, in x and y only. Without a
// collision map, or with no edge closer than r, the push is zero.
Vector3& cActorList::CollideWithWorld(Vector3& out, const Vector3& p, float r) {
    out = Vector3(0.0f, 0.0f, 0.0f);
    if (collisionMap_ == nullptr) return out;
    Vector3 accumulated(0.0f, 0.0f, 0.0f);
    float closest = r;
    Vector3 edges[2 * WALL_EDGE_CAPACITY];
    int count = WALL_EDGE_CAPACITY;
    collisionMap_->CollideMovingSphere(Vector3(p.x - r, p.y - r, p.z), Vector3(p.x + r, p.y + r, p.z + BODY_HEIGHT),
                                       edges, count, true);
    // A count outside the array's capacity is treated as no edges, so the loop never reads past
    // the array.
    if (count < 0 || count > WALL_EDGE_CAPACITY) count = 0;
    for (int e = 0; e < count; ++e) {
        const Vector3& a = edges[2 * e];
        const Vector3& b = edges[2 * e + 1];
        bool repeated = false;
        for (int earlier = 0; earlier < e && !repeated; ++earlier) {
            const Vector3& c = edges[2 * earlier];
            const Vector3& d = edges[2 * earlier + 1];
            // The same edge may be reported twice, also with its ends swapped; a second pass would
            // only yield the same push.
            repeated = (a == c && b == d) || (a == d && b == c);
        }
        if (repeated) continue;
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // An edge without horizontal extent has no direction in the plane, and its squared length
        // of zero would be the divisor below.
        if (dx == 0.0f && dy == 0.0f) continue;
        // Where p falls along the edge, 0 at a and 1 at b. For a = (0, 0), b = (10, 0) and p = (4,
        // 3), t is 40 / 100 = 0.4 and the nearest point is (4, 0), at distance 3. Beyond either
        // end the end point itself is the nearest.
        const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
        Vector3 nearest = a;
        if (t >= 1.0f) {
            nearest = b;
        } else if (t > 0.0f) {
            nearest = Vector3(a.x + t * dx, a.y + t * dy, a.z);
        }
        if (nearest.x < p.x - r || nearest.x > p.x + r || nearest.y < p.y - r || nearest.y > p.y + r) continue;
        Vector3 away(p.x - nearest.x, p.y - nearest.y, 0.0f);
        const float n = std::sqrt(away.x * away.x + away.y * away.y);
        if (!(n < r)) continue;
        if (n < closest) closest = n;
        // With p practically on the edge there is no direction to push in; the vector stays almost
        // zero, and so does the push, instead of being divided by almost nothing.
        if (n > 1e-10f) away = away / n;
        // Continuing the example with r = 20: the push is 20 - 3 + 1 = 18 along +y, which leaves p
        // at distance 21 from the edge.
        AccumulatePush(away * (r - n + WALL_PUSH_CLEARANCE), accumulated);
    }
    if (closest < r) out = accumulated;
    return out;
}

// Computes how far the mover has to be shifted from the wanted point to be clear of things and
// walls. Neighbours are chosen around its present position p, while the push-outs and the walls
// are judged at wanted, so a step should be small compared with the radii. The z of the result is
// always 0.
void cActorList::CollideThing(Vector3& out, cRenderedThing& mover, const Vector3& wanted, bool ignoreActors) {
    out = Vector3(0.0f, 0.0f, 0.0f);
    if (!IsInCurrentLevel(mover)) return;
    const int32_t moverType = mover.thingType;
    bool moverCollides = true;
    bool skipThings = false;
    // A downed creature or monster is not held up by things any more, but the walls below still
    // apply to it.
    if ((moverType == THING_TYPE_CREATURE || moverType == THING_TYPE_MONSTER) && mover.IsDown()) skipThings = true;
    if (IsPassingCreature(mover)) {
        moverCollides = false;
        // A passing creature of this type skips the things altogether; passing creatures of other
        // types go through the loop and are stopped by creatures only.
        if (moverType == THING_TYPE_CREATURE) skipThings = true;
    }
    Vector3 p;
    mover.GetPosition(p);
    const float r = mover.collisionRadius;
    int32_t moverTarget = 0;
    const bool moverHasTarget = mover.GetRulesTarget(moverTarget);
    const bool pushing = IsInActionState(mover, STATE_PUSH);
    const float foot = mover.GetFootHeight();
    Vector3 accumulated(0.0f, 0.0f, 0.0f);
    // A member reused from call to call, which saves an allocation per step. Nothing called inside
    // the loop may start another CollideThing on this list, as that would refill the vector being
    // walked.
    std::vector<cRenderedThing*>& near = collisionNear_;
    near.clear();
    if (!skipThings) GatherThingsNear(mover, near);
    const bool moverIsCreature = IsCreatureType(moverType);
    for (cRenderedThing* other : near) {
        // The distance first: the tests below ask the thing's type.
        Vector3 q;
        other->GetPosition(q);
        const float reach = ReachOf(*other) + r;
        if (p.x - reach > q.x || p.x + reach < q.x || p.y - reach > q.y || p.y + reach < q.y) continue;
        const int32_t type = other->thingType;
        // Two creatures push only while the wanted point is inside the
        // other's circle grown by the mover's radius (ComputePushOut); one
        // clearly outside it is passed over before its other tests. The
        // margin keeps every pair the push-out's own test could take.
        if (moverIsCreature && IsCreatureType(type) && other->collisionRadius >= 0.0f) {
            const float dx = wanted.x - q.x;
            const float dy = wanted.y - q.y;
            const float circle = other->collisionRadius + r;
            // Compares squared distances. With radii 12 and 18 the circle is 30, and the pair is
            // passed over only above 900 * 1.001 = 900.9.
            if (dx * dx + dy * dy > circle * circle * CIRCLE_MARGIN) continue;
        }
        if (other == &mover || !other->collides || !IsInCurrentLevel(*other)) continue;
        if (other->collisionRadius == 0.0f) continue;
        if (type == THING_TYPE_EQUIPMENT || type == THING_TYPE_TREASURE || type == THING_TYPE_MISSILE ||
            type == THING_TYPE_CACHE) {
            continue;
        }
        if (!moverCollides && (moverType == THING_TYPE_CREATURE || !IsCreatureType(type))) continue;
        // The type mask is read only where it decides.
        if ((!IsCreatureType(moverType) || type == THING_TYPE_CREATURE) && IsPassingCreature(*other)) continue;
        // A mover in the push state goes through the very player character it targets, but not
        // through others.
        if (type == THING_TYPE_PLAYER_CHARACTER && pushing && moverHasTarget &&
            moverTarget == static_cast<int32_t>(other->id)) {
            continue;
        }
        // A creature in the middle of an attack does not block anyone.
        if (IsCreatureType(type) && IsInActionState(*other, STATE_ATTACK)) continue;
        if (other->IsNonBlocking() || IsCollisionExcludedFigure(CollisionFigureOf(*other))) continue;
        if (IsActorType(type) && (ignoreActors || other->GetHitPoints() <= 0)) continue;
        if (!mover.OverlapsInHeight(*other, foot)) continue;
        // Creatures don't push a player character who is down.
        if (moverType == THING_TYPE_PLAYER_CHARACTER && mover.IsDown() && IsCreatureType(type)) continue;
        Vector3 push;
        other->ComputePushOut(push, mover, wanted);
        AccumulatePush(push, accumulated);
    }
    Vector3 walls;
    // Raised by the waist height, the query covers the band from 24 to 66 above the wanted point,
    // so that low edges near the feet don't act as walls.
    CollideWithWorld(walls, Vector3(wanted.x, wanted.y, wanted.z + WAIST_HEIGHT), r);
    // The two pushes are added, not merged like those within each group, so a wall and a thing on
    // opposite sides can cancel out.
    out = Vector3(walls.x + accumulated.x, walls.y + accumulated.y, 0.0f);
}

// Shows the position only with the cheat keys enabled and Control and F1 held together.
void cActorList::ShowSelectedPosition() const {
    const sGameState* state = GetGameState();
    cInterfaceManager* interface = GetInterfaceManager();
    if (state == nullptr || state->cheatKeys == 0 || interface == nullptr || selected_ == nullptr) return;
    const platform::KeyState& keys = platform::GetKeyState();
    if (!keys.IsDown(platform::KEY_CONTROL) || !keys.IsDown(platform::KEY_F1)) return;
    Vector3 position;
    selected_->GetPosition(position);
    char text[128];
    std::snprintf(text, sizeof text, "Selected actor pos:  %.0f, %.0f, %.0f ", static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z));
    interface->ShowMessage(text, DEBUG_TEXT_X, DEBUG_TEXT_Y, DEBUG_TEXT_MILLISECONDS, 255.0f, 255.0f, 255.0f, false,
                           false);
}

// Tells whether the selected thing's pending action is meant for an enemy, which lets PickThing
// prefer suitable targets. With no action pending (-1) the answer depends on being in combat.
bool cActorList::WantsEnemies() const {
    int32_t action = -1;
    int32_t argument = -1;
    if (selected_ == nullptr || !selected_->GetPendingAction(action, argument)) return false;
    if (action == ACTION_ATTACK) return true;
    if (action == -1) return InCombat();
    // Covers the whole range from 4 to 6; the action also decides which caster's spell list the
    // argument indexes.
    if (action >= ACTION_ARCANE_SPELL && action <= ACTION_OTHER_SPELL) {
        const sSpellRecord* spell = GetSpellRecord(CasterKindOfAction(action), argument);
        return spell != nullptr && spell->hostile != 0;
    }
    if (action != ACTION_USE_ITEM) return false;
    const cRenderedThing* equipment = FindById(static_cast<ThingId>(argument));
    const sItemRecord* item = equipment != nullptr ? equipment->GetEquipmentRecord() : nullptr;
    if (item == nullptr) return false;
    const sSpellRecord* spell = nullptr;
    // The first property whose spell has a target flag decides. If none has one, the last property
    // looked at does: one beyond the spell lists resets the spell to null, and an unknown property
    // leaves it as it was.
    for (uint16_t propertyId : item->propertyIds) {
        const sItemProperty* property = GetItemProperty(propertyId);
        if (property == nullptr) continue;
        if (property->spellList > ITEM_SPELL_POWER) {
            spell = nullptr;
            continue;
        }
        spell = GetSpellRecord(CasterKindOfSelector(property->spellList), property->spellIndex);
        if (spell != nullptr && (spell->targetFlags & ITEM_SPELL_TARGET_BITS) != 0) break;
    }
    return spell != nullptr && spell->hostile != 0;
}

// Returns the id of the nearest thing the ray hits, or -1. With preferByAction and a player
// character selected, a thing that suits the pending action wins over a nearer one that doesn't;
// the latter is returned only when nothing suitable was hit.
int32_t cActorList::PickThing(const Vector3& origin, const Vector3& direction, bool preferByAction) {
    const Vector3 end = origin + direction * PICK_REACH;
    // Nothing behind the level's floors and ceilings is picked, but a ray
    // that meets none of them has nothing in its way.
    float groundDistance = std::numeric_limits<float>::infinity();
    const sGameState* state = GetGameState();
    CCollisionMap* level = state != nullptr && state->world != nullptr ? state->world->GetCollisionMap() : nullptr;
    Vector3 ground;
    if (level != nullptr && level->IntersectRay(origin.x, origin.y, origin.z, end.x, end.y, end.z, ground)) {
        groundDistance = (ground - origin).Length();
    }
    const cRenderedThing* chooser = selected_;
    const bool judged = preferByAction && chooser != nullptr && chooser->thingType == THING_TYPE_PLAYER_CHARACTER;
    const bool enemiesWanted = judged && WantsEnemies();
    const cThingRelations* relations = GetThingRelations();

    cRenderedThing* best = nullptr;
    float bestDistance = PICK_REACH;
    cRenderedThing* fallback = nullptr;
    float fallbackDistance = 0.0f;
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        const int32_t type = thing->thingType;
        if (type == THING_TYPE_SCENERY || type == THING_TYPE_EQUIPMENT || type == THING_TYPE_CACHE) continue;
        if (IsPickExcludedFigure(thing->figureTypeId)) continue;
        // Unseen things are passed over, with three exceptions: monsters during combat, player
        // characters carrying the marking effect, and blocking obstructions.
        if (!thing->visible) {
            const bool monsterInCombat = InCombat() && type == THING_TYPE_MONSTER;
            const bool marked = type == THING_TYPE_PLAYER_CHARACTER && thing->HasGameEffect(PICKABLE_UNSEEN_EFFECT);
            if (!monsterInCombat && !marked && !IsHiddenBlocker(*thing)) continue;
        }
        if ((type == THING_TYPE_MONSTER || type == THING_TYPE_INTERACTIVE_ITEM) && thing->GetHitPoints() < 1) continue;
        CBoundingBox box;
        thing->GetBoundsCopy(box);
        Vector3 hit;
        Vector3 normal;
        bool crossed = false;
        // The whole box is the cheap first test; most figures must then pass a finer one.
        if (!box.IntersectSegment(origin, end, hit, normal, crossed, false, true)) continue;
        // The box was hit without its surface being crossed, so the thing is taken to be at the
        // ray's start.
        if (!crossed) hit = origin;
        const bool boulder = IsBoulder(*thing);
        if (boulder || thing->HasFigure() == 0) {
            // The box's hit stands.
        } else if (type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_CREATURE ||
                   (type == THING_TYPE_MONSTER && thing->figureTypeId != WHOLE_BOX_MONSTER_FIGURE)) {
            CBoundingBox grown;
            // Creatures are tested against a box grown by 4, which makes them easier to hit than
            // things tested by their bone boxes.
            thing->GetExpandedBounds(grown, CREATURE_PICK_MARGIN);
            if (!grown.SegmentHitPoint(origin, end, hit, true)) continue;
        } else if (!HitsBoneBox(*thing, origin, end, hit)) {
            continue;
        }
        float distance = (hit - origin).Length();
        // Must come before the biases. A treasure at 1100 behind ground at 1000 is dropped here;
        // reduced by 250 first, it would count as 850 and be picked through the floor. Creatures
        // are exempt from the ground test.
        if (!IsCreatureType(type) && distance > groundDistance) continue;
        // A creature at 1200 counts as 950 and so wins over an item at 1000. The result can be
        // negative for close things, which only makes them win more clearly.
        if (IsCreatureType(type) || type == THING_TYPE_TREASURE) distance -= CREATURE_PICK_BIAS;
        if (boulder) distance -= BOULDER_PICK_BIAS;
        // On equal distances the thing earlier in the chain stays.
        if (!(distance < bestDistance)) continue;
        if (!judged) {
            best = thing;
            bestDistance = distance;
            continue;
        }
        const bool hostile = relations != nullptr &&
                             relations->AreEnemies(static_cast<int32_t>(chooser->id), static_cast<int32_t>(thing->id));
        // Only a suitable thing lowers bestDistance, so an unsuitable one in front never hides it.
        if (hostile == enemiesWanted) {
            best = thing;
            bestDistance = distance;
        } else if (fallback == nullptr || distance < fallbackDistance) {
            fallback = thing;
            fallbackDistance = distance;
        }
    }
    if (best != nullptr) return static_cast<int32_t>(best->id);
    return fallback != nullptr ? static_cast<int32_t>(fallback->id) : -1;
}
