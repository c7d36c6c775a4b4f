#include "things/cActorList.h"

#include <cmath>
#include <cstring>

#include "conversation/DialogueVariables.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/ShortName.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmClock.h"
#include "rules/CBrelActor.h"
#include "things/cActor.h"
#include "things/cAnimatingThing.h"
#include "things/cPlanScheduler.h"
#include "things/ThingTables.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// The monster's dead-and-gone effect: such a monster is not saved.
constexpr int32_t GONE_EFFECT_TYPE = 4;
// The focus keys: the dialogue variable that holds the number of the local
// player's character, and the names that number.
constexpr const char* FOCUS_VARIABLE = "MINTOMB";
constexpr const char* FOCUS_CHARACTERS[] = {"ROZUVI", "FAERIL", "JARIAL", "KELLAN",
                                            "BRONWYN", "ATHAN", "EMMERIC", "TUDO"};
constexpr uint16_t NO_FOCUS_CHARACTER = 10;
// The animation the focus character shows after a load.
constexpr int LOADED_FOCUS_ANIMATION = 6;

uint32_t BucketOf(const cRenderedThing* thing) { return ThingTypeOfId(thing->id); }

const CBrelActor* AsActor(const cRenderedThing* thing) { return dynamic_cast<const CBrelActor*>(thing); }

// Current plus temporary hit points of a rules actor; things without hit
// points count as alive.
constexpr int32_t NO_HIT_POINTS = 0x7FFFFFFF;
int32_t HitPointsOf(const cRenderedThing& thing) {
    const CBrelActor* actor = AsActor(&thing);
    return actor != nullptr ? actor->GetHitPoints() : NO_HIT_POINTS;
}

// The figure-type id that decides whether a thing collides: an item's
// figure's model, a scenery thing's own figure-type id, 0 otherwise.
int32_t CollisionFigureOf(const cRenderedThing& thing) {
    if (thing.thingType == THING_TYPE_INTERACTIVE_ITEM) {
        const auto* animating = dynamic_cast<const cAnimatingThing*>(&thing);
        return animating != nullptr && animating->figure ? animating->figure->GetModelId() : 0;
    }
    return thing.thingType == THING_TYPE_SCENERY ? thing.figureTypeId : 0;
}

// Horizontal reach of a thing in the square tests: its collision radius, or
// its model radius when its box is its shape.
float ReachOf(const cRenderedThing& thing) {
    return thing.collisionRadius < 0.0f ? thing.modelRadius : thing.collisionRadius;
}

}  // namespace

uint32_t ActorListSaveData::SizeForVersion(int32_t version) {
    if (version < FIRST_FOCUS_VERSION) return SIZE_BEFORE_FOCUS;
    if (version < FIRST_AREA_VERSION) return SIZE_BEFORE_AREA;
    return SIZE;
}

cActorList::cActorList() = default;

cActorList::~cActorList() { Clear(); }

ThingId cActorList::FindFreeId(ThingId candidate) const {
    bool clash = true;
    while (clash) {
        clash = false;
        for (const cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
            if (thing->id == candidate) {
                ++candidate;
                clash = true;
                break;
            }
        }
    }
    return candidate;
}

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
        if (ThingTypeOfId(id) != static_cast<uint32_t>(type)) id = ThingSerialOfId(id) + base;
        id = FindFreeId(id);
    }
    if (ThingTypeOfId(id) != static_cast<uint32_t>(type)) {
        DebugLog("WARNING: thing STILL assigned ID out of range for type!\n");
        if (ThingTypeOfId(id) >= static_cast<uint32_t>(THING_TYPE_COUNT)) return false;
    }
    cRenderedThing* added = thing.release();
    added->id = id;
    added->registry = this;
    Link(added, ThingTypeOfId(id));
    ++count_;
    for (int32_t highlighted = 0; highlighted < HIGHLIGHT_TYPES; ++highlighted) {
        if (highlight_[highlighted]) HighlightType(highlighted, true);
    }
    return true;
}

void cActorList::Link(cRenderedThing* thing, uint32_t bucket) {
    cRenderedThing** link = &head_;
    while (*link != nullptr && BucketOf(*link) <= bucket) link = &(*link)->next;
    thing->next = *link;
    *link = thing;
    if (typeHeads_[bucket] == nullptr) typeHeads_[bucket] = thing;
}

void cActorList::Unlink(cRenderedThing** link) {
    cRenderedThing* thing = *link;
    const uint32_t bucket = BucketOf(thing);
    *link = thing->next;
    if (typeHeads_[bucket] == thing) {
        typeHeads_[bucket] = thing->next != nullptr && BucketOf(thing->next) == bucket ? thing->next : nullptr;
    }
    for (WalkCursor* cursor = walk_; cursor != nullptr; cursor = cursor->outer) {
        if (cursor->next == thing) cursor->next = thing->next;
        if (cursor->current == thing) {
            cursor->currentRemoved = true;
            cursor->next = thing->next;
        }
    }
    if (selected_ == thing) selected_ = nullptr;
    thing->next = nullptr;
    thing->registry = nullptr;
}

void cActorList::Destroy(std::unique_ptr<cRenderedThing> thing) {
    --count_;
    // A thing's own update may be running further up the stack: things
    // destroyed during a walk live until it ends.
    if (walk_ != nullptr) {
        doomed_.push_back(std::move(thing));
    } else {
        thing.reset();
    }
}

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
    if (thing->thingType == THING_TYPE_PLAYER_CHARACTER || thing->thingType == THING_TYPE_MONSTER) {
        if (auto* animating = dynamic_cast<cAnimatingThing*>(thing.get())) animating->StopMoving();
        thing->Update(0.0f);
    }
    return thing;
}

void cActorList::Clear() {
    cRenderedThing* thing = head_;
    head_ = nullptr;
    for (cRenderedThing*& typeHead : typeHeads_) typeHead = nullptr;
    selected_ = nullptr;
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
    for (auto item = equipment.rbegin(); item != equipment.rend(); ++item) {
        Destroy(std::unique_ptr<cRenderedThing>(*item));
    }
    nextSerial_ = 1;
    count_ = 0;
    for (uint8_t& on : highlight_) on = 0;
}

bool cActorList::StaysAtLevelChange(cRenderedThing& thing) const {
    const sGameState* state = GetGameState();
    const bool networkGame = state != nullptr && state->networkGame != 0;
    const int32_t type = thing.thingType;
    const auto* actor = dynamic_cast<const cActor*>(&thing);
    if (type == THING_TYPE_PLAYER_CHARACTER && ((actor != nullptr && actor->inParty) || networkGame)) return true;
    if (type == THING_TYPE_CACHE) return true;
    if (static_cast<int32_t>(thing.id) == focusId_) return true;
    if (type != THING_TYPE_EQUIPMENT) return false;
    const cRenderedThing* carrier = FindById(static_cast<ThingId>(thing.GetOwnerId()));
    if (carrier == nullptr) return false;
    if (carrier->thingType == THING_TYPE_PLAYER_CHARACTER) {
        const auto* character = dynamic_cast<const cActor*>(carrier);
        if (networkGame || static_cast<int32_t>(carrier->id) == focusId_) return true;
        if (character != nullptr && character->inParty) return true;
    }
    return carrier->thingType == THING_TYPE_TREASURE;
}

void cActorList::Purge() {
    const sGameState* state = GetGameState();
    const bool networkGame = state != nullptr && state->networkGame != 0;
    // After every removal the walk starts again from the head, since a
    // removed thing may take others with it and what stays may depend on a
    // carrier that is gone. The level-change care a thing gets is given once.
    std::vector<ThingId> visited;
    bool removed = true;
    while (removed) {
        removed = false;
        for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
            bool firstVisit = true;
            for (ThingId seen : visited) {
                if (seen == thing->id) firstVisit = false;
            }
            if (firstVisit) {
                visited.push_back(thing->id);
                if (thing->thingType == THING_TYPE_PLAYER_CHARACTER && !IsInCurrentLevel(*thing)) {
                    thing->visible = 0;
                    thing->ringShown = 0;
                }
            }
            const bool stays = StaysAtLevelChange(*thing);
            if (stays && thing->thingType == THING_TYPE_PLAYER_CHARACTER) thing->HideInfoBubble();
            if (stays || networkGame) thing->figureRefresh = 1;
            if (stays) continue;
            Remove(thing->id, true);
            removed = true;
            break;
        }
    }
}

cRenderedThing* cActorList::FindById(ThingId id) const {
    if (IsNoThing(id)) return nullptr;
    const uint32_t bucket = ThingTypeOfId(id);
    if (bucket >= static_cast<uint32_t>(THING_TYPE_COUNT)) return nullptr;
    for (cRenderedThing* thing = typeHeads_[bucket]; thing != nullptr && BucketOf(thing) == bucket;
         thing = thing->next) {
        if (thing->id == id) return thing;
    }
    return nullptr;
}

cRenderedThing* cActorList::FindByHandle(uint32_t key) const {
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (thing->handle == key) return thing;
    }
    return nullptr;
}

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

int32_t cActorList::GetSelectedId() const { return selected_ != nullptr ? static_cast<int32_t>(selected_->id) : -1; }

void cActorList::HighlightType(int32_t type, bool on) {
    if (type < 0 || type >= HIGHLIGHT_TYPES) return;
    highlight_[type] = on ? 1 : 0;
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) thing->SetHighlight(type, on);
}

bool cActorList::IsHighlighted(int32_t type) const {
    return type >= 0 && type < HIGHLIGHT_TYPES && highlight_[type] != 0;
}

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

    WalkCursor cursor;
    cursor.outer = walk_;
    walk_ = &cursor;
    for (cRenderedThing* thing = head_; thing != nullptr;) {
        cursor.current = thing;
        cursor.next = thing->next;
        cursor.currentRemoved = false;
        if (static_cast<int32_t>(thing->id) == focusId_) {
            Vector3 position;
            thing->GetPosition(position);
            if (position.x != focusPosition_.x || position.y != focusPosition_.y) {
                DebugLog("FrozenPos: x %f y %f z %f\n", static_cast<double>(position.x),
                         static_cast<double>(position.y), static_cast<double>(position.z));
            }
            focusPosition_ = position;
        }
        thing->Update(dt);
        thing = cursor.currentRemoved ? cursor.next : thing->next;
    }
    walk_ = cursor.outer;
    if (walk_ == nullptr) doomed_.clear();
}

int32_t cActorList::CountSavedThings() const {
    int32_t saved = 0;
    for (const cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (thing->thingType == THING_TYPE_TREASURE) ++saved;
        if (thing->HasFigure() == 0) continue;
        if (thing->thingType == THING_TYPE_MONSTER) {
            const CBrelActor* monster = AsActor(thing);
            if (monster != nullptr && monster->GetHitPoints() < 1 && monster->HasGameEffect(GONE_EFFECT_TYPE)) continue;
        }
        ++saved;
    }
    return saved;
}

bool cActorList::IsInCurrentLevel(const cRenderedThing& thing) const {
    if (static_cast<int32_t>(thing.id) != focusId_ || thing.thingType != THING_TYPE_PLAYER_CHARACTER) return true;
    const CBrelActor* character = AsActor(&thing);
    const sGameState* state = GetGameState();
    if (character == nullptr || character->recordedLevel == -1 || state == nullptr || state->world == nullptr) {
        return true;
    }
    return character->recordedLevel == state->world->GetLevelId();
}

bool cActorList::SaveFile(cFileHandle* file, bool recordArea) {
    if (file == nullptr) return false;
    static_cast<void>(recordArea);
    ActorListSaveData record;
    record.selectedId = selectedId_;
    std::memcpy(record.highlight, highlight_, sizeof record.highlight);
    record.focusId = focusId_;
    ByteWriter writer;
    writer.I32(record.selectedId);
    writer.Bytes(record.highlight, sizeof record.highlight);
    writer.Zeros(3);
    writer.I32(record.focusId);
    writer.I32(record.areaNumber);
    if (file->Write(writer.Data().data(), writer.Size(), 1) < 1) {
        DebugLog("cActorList::SaveFile : Unable to write out data to file.");
        return false;
    }
    return true;
}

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
    if (size >= ActorListSaveData::SIZE_BEFORE_AREA) record.focusId = reader.I32();
    if (size >= ActorListSaveData::SIZE) record.areaNumber = reader.I32();

    SelectById(record.selectedId);
    for (int32_t type = 0; type < HIGHLIGHT_TYPES; ++type) HighlightType(type, record.highlight[type] != 0);
    if (version >= ActorListSaveData::FIRST_FOCUS_VERSION) SetFocusThing(record.focusId);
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

bool cActorList::IsFarApart(cRenderedThing& a, cRenderedThing& b) {
    const float reach = ReachOf(a) + ReachOf(b);
    Vector3 p;
    Vector3 q;
    a.GetPosition(p);
    b.GetPosition(q);
    return p.x - reach > q.x || p.x + reach < q.x || p.y - reach > q.y || p.y + reach < q.y;
}

bool cActorList::IsOverlappingAny(cRenderedThing& t) {
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (thing == &t || IsFarApart(t, *thing) || thing->IsNonBlocking()) continue;
        if (thing->collisionRadius == 0.0f || !thing->collides) continue;
        const int32_t type = thing->thingType;
        if (type == THING_TYPE_MISSILE || type == THING_TYPE_EQUIPMENT || type == THING_TYPE_TREASURE ||
            type == THING_TYPE_CACHE) {
            continue;
        }
        if (IsCollisionExcludedFigure(CollisionFigureOf(*thing))) continue;
        if (IsActorType(type) && HitPointsOf(*thing) < 1) continue;
        if (t.Overlaps(*thing)) return true;
    }
    return false;
}

bool cActorList::AccumulatePush(const Vector3& push, Vector3& accumulated) {
    bool conflictX = false;
    bool conflictY = false;
    auto merge = [](float p, float& acc, bool& conflict) {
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
