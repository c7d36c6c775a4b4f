#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/math/Vector3.h"
#include "things/ThingTypes.h"
#include "things/cThingGrid.h"

class CCollisionMap;
class cFileHandle;
class cRenderedThing;

// The save record of the registry: the selected id, the highlight switches
// of types 0-4, three bytes of padding, the focus id (from save version 22)
// and the number of the actor starting point nearest the selected thing
// (from save version 32). Little-endian, written whole (20 bytes).
struct ActorListSaveData {
    static constexpr uint32_t SIZE = 20;
    static constexpr uint32_t SIZE_BEFORE_FOCUS = 12;
    static constexpr uint32_t SIZE_BEFORE_AREA = 16;
    static constexpr int32_t FIRST_FOCUS_VERSION = 22;
    static constexpr int32_t FIRST_AREA_VERSION = 32;
    static constexpr int HIGHLIGHT_COUNT = 5;

    int32_t selectedId = -1;
    uint8_t highlight[HIGHLIGHT_COUNT] = {};
    int32_t focusId = -1;
    int32_t areaNumber = -1;

    // The record size a save of the version holds.
    static uint32_t SizeForVersion(int32_t version);
};

// The registry of one world's things. It owns them, gives each an id that
// encodes its thing type (type x 100000000 + serial), keeps them in one chain
// ordered by type (within a type in the order they were added), finds them
// by id or by the key of their marker, keeps the selected thing, the focus
// thing and the highlight switches of types 0-4, updates every thing once a
// frame, and clears or purges them at a new game or a level change. Picking
// and the collision of things with each other and with the level's walls
// walk the same chain. Game thread only.
class cActorList {
public:
    static constexpr int HIGHLIGHT_TYPES = ActorListSaveData::HIGHLIGHT_COUNT;

    cActorList();
    // Clear.
    ~cActorList();
    cActorList(const cActorList&) = delete;
    cActorList& operator=(const cActorList&) = delete;

    // Takes ownership and links the thing after the last thing of its type.
    // A thing without an id gets the next free id of its type; a thing that
    // brings one (a marker's key, a saved id) keeps its serial, re-based to
    // its type, moved up past ids already taken. False (the thing is
    // deleted) for a null thing or a type outside 0-10, or when the id runs
    // out of the registry's types.
    bool Add(std::unique_ptr<cRenderedThing> thing);
    // Unlinks the thing of the id. With destroy set it is deleted (at the end
    // of the update walk when one runs) and null returned; otherwise the
    // thing is handed back alive, a player character or monster stopped.
    // An unknown id changes nothing and gives null.
    std::unique_ptr<cRenderedThing> Remove(ThingId id, bool destroy);
    // Deletes every thing, equipment objects last (latest first), and starts
    // the serials again. The selected id and the focus id stay.
    void Clear();
    // The level change: keeps the party, its equipment, the focus thing, the
    // things of type 10 (and, in a network game, every player character) and
    // removes the rest; a character that goes first leaves its story items
    // to the game master.
    void Purge();

    // Null for 0, -1 and types above 10.
    cRenderedThing* FindById(ThingId id) const;
    // The first thing whose handle (its marker key) is the key.
    cRenderedThing* FindByHandle(uint32_t key) const;
    // Hides the ring of the selected thing and selects the thing of the id;
    // -1 clears the selection; an unknown id keeps the selected thing.
    void SelectById(int32_t id);
    // The selected thing's id, -1 when none.
    int32_t GetSelectedId() const;
    cRenderedThing* GetSelected() const { return selected_; }
    // Stores the switch of a type 0-4 and tells every thing.
    void HighlightType(int32_t type, bool on);
    bool IsHighlighted(int32_t type) const;
    // The focus thing (the local player's character); also stores its
    // character number into the dialogue variable "MINTOMB".
    void SetFocusThing(int32_t id);
    int32_t GetFocusThingId() const { return focusId_; }

    // Once per play frame: the default animation clock, the planning
    // scheduler, then every thing's update; a missile whose lifetime is
    // below 0 is destroyed instead. Things may remove and destroy
    // themselves and others while they update.
    void Update(float dt);
    // Thing records the saved game will hold.
    int32_t CountSavedThings() const;
    // False only for the focus character while it is recorded on another
    // level than the main world's.
    bool IsInCurrentLevel(const cRenderedThing& thing) const;
    // The save record; false with a log line when it cannot be written or
    // read (the registry is then unchanged).
    bool SaveFile(cFileHandle* file, bool recordArea);
    bool LoadFile(cFileHandle* file, int32_t version);

    // First thing of the chain; the rest follow through each thing's next.
    cRenderedThing* GetFirst() const { return head_; }
    // First thing of a type 0-10, null when the type has none.
    cRenderedThing* GetFirstOfType(int32_t type) const;
    // Things added minus things destroyed.
    int32_t GetCount() const { return count_; }

    // A thing of the registry has moved: the grid files it anew.
    void NoteMoved(cRenderedThing& thing) { grid_.Refile(thing); }

    // The current level's collision map (not owned), set by the world.
    void SetCollisionMap(CCollisionMap* map) { collisionMap_ = map; }
    CCollisionMap* GetCollisionMap() const { return collisionMap_; }

    // Collision. Cylinders are tested in the ground plane; a thing with a
    // negative collision radius collides through its box.
    // The two things' squares (radius, or model radius for a box thing)
    // are apart.
    static bool IsFarApart(cRenderedThing& a, cRenderedThing& b);
    // Another blocking thing overlaps t.
    bool IsOverlappingAny(cRenderedThing& t);
    // The things that may stand within reach of t (its reach plus theirs,
    // along both axes), in chain order: those of the grid's cells about it,
    // or every thing when it stands off the grid.
    std::vector<cRenderedThing*> ThingsNear(const cRenderedThing& t) const;
    // The same into out (its memory kept from call to call).
    void GatherThingsNear(const cRenderedThing& t, std::vector<cRenderedThing*>& out) const;
    // Merges a push into the accumulated push, x and y apart: pushes of one
    // sign keep the larger; opposite signs leave the axis as it was. False
    // when both axes were in conflict.
    static bool AccumulatePush(const Vector3& push, Vector3& accumulated);
    // The push that keeps a body of radius r at p clear of the level's
    // walls; (0, 0, 0) when it touches none. Needs the collision map.
    Vector3& CollideWithWorld(Vector3& out, const Vector3& p, float r);
    // The push (z 0) that keeps the mover, wanting to stand at wanted,
    // clear of the other things and of the walls. With ignoreActors set,
    // characters, creatures, monsters and items do not block it.
    void CollideThing(Vector3& out, cRenderedThing& mover, const Vector3& wanted, bool ignoreActors);
    // The thing under a pick ray, its id or -1. Creatures rank 250 units
    // nearer than they are. With preferByAction, the selected character's
    // pending action decides whether enemies or friends are preferred; the
    // others are taken only when no preferred thing is hit.
    int32_t PickThing(const Vector3& origin, const Vector3& direction, bool preferByAction);

private:
    // Where the update walk stands; removals keep it pointing at live
    // things. Walks may nest (a thing that updates others).
    struct WalkCursor {
        cRenderedThing* next = nullptr;
        cRenderedThing* current = nullptr;
        bool currentRemoved = false;
        WalkCursor* outer = nullptr;
    };

    // The free id at or above the candidate: one that no thing holds.
    ThingId FindFreeId(ThingId candidate) const;
    // The thing the id index gives for the id when it still holds the id.
    cRenderedThing* IndexedThing(ThingId id) const;
    // The first thing of the chain holding the id.
    cRenderedThing* WalkForId(ThingId id) const;
    // Files a linked thing in the id index under the id it holds now.
    void Reindex(cRenderedThing& thing) const;
    void Link(cRenderedThing* thing, uint32_t bucket);
    // Removes a thing from the chain and the type heads; the walk cursors
    // move past it.
    void Unlink(cRenderedThing** link);
    void Destroy(std::unique_ptr<cRenderedThing> thing);
    // Whether Purge keeps the thing.
    bool StaysAtLevelChange(cRenderedThing& thing) const;
    // The cheat keys' position display: Control and F1 show where the
    // selected thing stands.
    void ShowSelectedPosition() const;
    // Whether the selected character's pending action wants enemies.
    bool WantsEnemies() const;

    cRenderedThing* head_ = nullptr;
    // First thing of each type; the entry after type 10 is always null.
    cRenderedThing* typeHeads_[THING_TYPE_COUNT + 1] = {};
    cRenderedThing* selected_ = nullptr;
    int32_t selectedId_ = -1;
    uint32_t nextSerial_ = 1;
    int32_t count_ = 0;
    // Things added since the registry was made; never reset, so that no two
    // things of the registry have the same registry serial.
    uint64_t addedCount_ = 0;
    uint8_t highlight_[HIGHLIGHT_TYPES] = {};
    int32_t focusId_ = -1;
    CCollisionMap* collisionMap_ = nullptr;
    // The things filed by position for the collision tests, and the count
    // of things linked, which orders them along the chain.
    cThingGrid grid_;
    uint64_t linked_ = 0;
    // The things a collision test meets (kept for its capacity).
    std::vector<cRenderedThing*> collisionNear_;
    // The linked things by id, so that a find needs no walk. An entry is
    // taken only while its thing still holds the id; a miss walks the
    // thing's type in the chain, which stays the rule, and mends the entry.
    mutable std::unordered_map<ThingId, cRenderedThing*> byId_;
    WalkCursor* walk_ = nullptr;
    // Things destroyed during an update walk, deleted when it ends.
    std::vector<std::unique_ptr<cRenderedThing>> doomed_;
    // The focus thing's position at the previous frame.
    Vector3 focusPosition_;
};
