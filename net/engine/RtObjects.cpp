/*
 * Keeps a table of object records by id, hands the ids out and takes them back. Low ids, up to the
 * client count, come from a free list; the ids above them are named by the caller. Both kinds are
 * linked into one in-use list, which the walks and the counting follow. obj_CreateModule has to
 * run before objects can be made; creating one gives back what its record still held, links the id
 * and resets the class area, after which the setters work by id. The store and the walk cursors
 * are shared by all callers without a lock.
 */
#include "net/engine/RtObjects.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtTime.h"
#include "net/engine/detail/RtObjectStore.h"

namespace {

// The table is indexed by id and its entry 0 stays null, so id 0 can mean no object. The update
// functions reach this same store through obj_Store.
sRtObjectStore store;

// A walk's place: the node returned last (null before the first), and
// whether that node was deleted since.
struct sWalkCursor {
    sIdfBuff* node = nullptr;
    bool ended = false;
};

enum eWalk { WALK_INACTIVE, WALK_DATA, WALK_REAL, WALK_EVENT, WALK_TEXT, WALK_COUNT };
// One place per kind of walk: a data walk and a real walk can run interleaved, but two data walks
// at once would move each other's place.
sWalkCursor cursors[WALK_COUNT];

// Streaming data needs its own test because its code, 6, lies outside the run from 1 to 4; 5 is
// refused.
bool IsClass(uint8_t objectClass) {
    return (objectClass >= OBJ_CLASS_DATA && objectClass <= OBJ_CLASS_TEXT) || objectClass == OBJ_CLASS_SDATA;
}

// The directed list of a class area, or null for classes without one.
bool DirectedList(sRtObject& record, uint8_t*& count, uint32_t*& ids) {
    sRtClassArea& area = record.area;
    switch (record.objectClass) {
        case OBJ_CLASS_DATA: count = &area.data.directedCount; ids = area.data.directed; return true;
        case OBJ_CLASS_REAL: count = &area.real.directedCount; ids = area.real.directed; return true;
        case OBJ_CLASS_EVENT: count = &area.event.directedCount; ids = area.event.directed; return true;
        case OBJ_CLASS_TEXT: count = &area.text.directedCount; ids = area.text.directed; return true;
        default: return false;
    }
}

// The inactive walk takes objects of every class. The others need a transport other than 0, and
// none of them asks for streaming data, so an active streaming object turns up in no walk.
bool Matches(eWalk walk, const sRtObject& record) {
    if (walk == WALK_INACTIVE) return record.transport == 0;
    if (record.transport == 0) return false;
    switch (walk) {
        case WALK_DATA: return record.objectClass == OBJ_CLASS_DATA;
        case WALK_REAL: return record.objectClass == OBJ_CLASS_REAL;
        case WALK_EVENT: return record.objectClass == OBJ_CLASS_EVENT;
        case WALK_TEXT: return record.objectClass == OBJ_CLASS_TEXT;
        default: return false;
    }
}

// An id of 0 starts the walk at the head of the list. Any other value only means "go on": the
// place comes from the cursor, not from the id. The end is reported as id 0 and a null record,
// with the result still 1, so passing that id in again starts over.
int32_t Next(eWalk walk, uint32_t& id, sRtObject*& record) {
    sWalkCursor& cursor = cursors[walk];
    sIdfBuff* node = nullptr;
    if (id == 0) {
        node = store.inUse.first;
    } else if (!cursor.ended && cursor.node != nullptr) {
        // The link is read only now, so objects deleted elsewhere in the list since the last call
        // do no harm. If the cursor's own node was deleted, node stays null and the walk ends
        // here.
        node = cursor.node->next;
    }
    id = 0;
    record = nullptr;
    for (; node != nullptr; node = node->next) {
        sRtObject& candidate = store.table[node->pri_id]->record;
        if (Matches(walk, candidate)) {
            cursor = sWalkCursor{node, false};
            id = node->pri_id;
            record = &candidate;
            return 1;
        }
    }
    cursor = sWalkCursor();
    return 1;
}

int32_t First(eWalk walk, uint32_t& id, sRtObject*& record) {
    id = 0;
    return Next(walk, id, record);
}

// A count above the limit is cut down and logged, not refused, so callers must go on with the
// returned value.
uint32_t Limited(uint32_t asked, uint32_t limit, const char* what) {
    if (asked <= limit) return asked;
    log_Console("number of %s objects exceeds maximum\n", what);
    return limit;
}

// A record that holds a stream gives its buffer back (a deleted record can
// still take stream pieces, as it stays marked in use).
void DropStream(sRtObject& record) {
    if (record.objectClass != OBJ_CLASS_SDATA) return;
    delete[] record.area.sdata.buffer;
    record.area.sdata.buffer = nullptr;
    record.area.sdata.end = nullptr;
    // With the capacity at 0, the next stream piece at offset 0 allocates a new buffer.
    record.area.sdata.capacity = 0;
}

// A text object gives its string buffers back (a deleted record stays
// marked in use and can still take texts until its id is created again).
void DropTexts(sRtObject& record) {
    if (record.objectClass != OBJ_CLASS_TEXT) return;
    // The whole ring is visited instead of the span between the indices, so no held buffer is
    // missed. Clearing each entry makes a second call harmless.
    for (sRtTextEntry& entry : record.area.text.texts) {
        if (entry.buffer != nullptr) obj_ReleaseText(entry.buffer);
        entry = sRtTextEntry{nullptr, nullptr};
    }
}

// Everything a record holds outside itself goes back.
void DropHeld(sRtObject& record) {
    DropStream(record);
    DropTexts(record);
}

// With 3 clients and 2 servers the table has 6 entries: ids 1 to 3 go on the free list, while 4
// and 5 stay unlinked until NewObjectWithId names them. A failure returns at once and leaves what
// was made for ReleaseObjects.
int32_t CreateObjects(uint32_t clients, uint32_t servers) {
    store.clientFree.first = nullptr;
    store.table.assign(clients + servers + 1, nullptr);
    for (uint32_t id = 1; id <= clients + servers; ++id) {
        auto* slot = new (std::nothrow) sRtObjectSlot();
        if (slot == nullptr) return -1;
        store.table[id] = slot;
        slot->record.id = id;
        if (GetIdBuff(slot->idLink) != 1) return -1;
        // The link carries the id so that code following a list can get from a node back to its
        // table entry.
        slot->idLink->pri_id = id;
        if (id <= clients) ReleaseId(&store.clientFree, slot->idLink);
    }
    return 1;
}

int32_t ReleaseObjects() {
    uint32_t freed = 0;
    for (uint32_t id = 1; id < store.table.size(); ++id) {
        sRtObjectSlot* slot = store.table[id];
        // A creation that failed part way leaves null entries.
        if (slot == nullptr) continue;
        if (slot->idLink != nullptr) ReturnIdBuff(slot->idLink);
        // This also catches buffers a record took on after its object was deleted.
        DropHeld(slot->record);
        delete slot;
        ++freed;
    }
    log_Printf("ReleaseObjects...Deallocated %u of %u objects\n", freed, store.clients + store.servers);
    store.table.clear();
    store.clientFree.first = nullptr;
    store.inUse.first = nullptr;
    return 1;
}

}  // namespace

sRtObjectStore& obj_Store() { return store; }

sRtObject* obj_Lookup(uint32_t id) {
    if (id == 0 || id >= store.table.size() || store.table[id] == nullptr) return nullptr;
    return &store.table[id]->record;
}

// Sets the result in every case: 1 with the record, otherwise the code with null. An inactive
// object passes, so callers that need an active one must test the transport themselves.
sRtObject* obj_LookupInUse(uint32_t id, int32_t& result) {
    sRtObject* record = obj_Lookup(id);
    if (record == nullptr) {
        result = RT_ERR_OBJECT_ID_INVALID;
        return nullptr;
    }
    if (!(record->flags & OBJ_FLAG_IN_USE)) {
        result = RT_ERR_OBJECT_NOT_IN_USE;
        return nullptr;
    }
    result = 1;
    return record;
}

// The cast holds only while link is the first member of sObjString; moving that member would break
// every buffer taken from the free list.
sObjString* obj_StringOf(sIdfBuff* link) { return reinterpret_cast<sObjString*>(link); }

void obj_DebugLine(const char* format, ...) {
    if (!log_DebugOn(RT_DEBUG_OBJECT)) return;
    va_list arguments;
    va_start(arguments, format);
    log_DebugV(format, arguments);
    va_end(arguments);
}

int32_t obj_CreateModule(uint32_t clientCount, uint32_t serverCount, uint32_t stringCount) {
    log_Printf("\nCreating RT Object Module...\n");
    if (store.created) {
        log_Debug("OBJ: CreateObjects... module already created.\n");
        return -1;
    }
    store.clients = Limited(clientCount, OBJ_CLIENT_LIMIT, "client");
    store.servers = Limited(serverCount, OBJ_SERVER_LIMIT, "server");
    const uint32_t strings = Limited(stringCount, OBJ_STRING_LIMIT, "string");
    // Set before the allocations, so a creation that fails part way still counts as created.
    // obj_DestroyModule must then run before another attempt can get past the check above.
    store.created = true;
    if (CreateObjects(store.clients, store.servers) != 1) {
        log_Debug("OBJ: CreateObjects... object alloc failed.\n");
        return -1;
    }
    if (AllocateStrings(strings) != 1) {
        log_Debug("OBJ: CreateString... object alloc failed.\n");
        return -1;
    }
    log_Printf("Allocated space for %u client-owned and %u server-owned objects.\n", store.clients, store.servers);
    log_Printf("Allocated space for %u client-owned strings.\n", store.strings);
    store.inUse.first = nullptr;
    return 1;
}

int32_t obj_DestroyModule() {
    log_Printf("\nDestroy RT Object Module...\n");
    // The order matters: objects hand their text buffers back to the pool here and in
    // ReleaseObjects, so the strings may only be freed after both.
    obj_AbandonObjects();
    ReleaseObjects();
    // The cursors may still point at links that were just returned.
    for (sWalkCursor& cursor : cursors) cursor = sWalkCursor();
    store.created = false;
    return ReleaseStrings();
}

void obj_AbandonObjects() {
    sIdfBuff* node = store.inUse.first;
    while (node != nullptr) {
        // Read before the delete, which takes the node out of this list.
        sIdfBuff* next = node->next;
        log_Printf("Object %u abandoned\n", node->pri_id);
        DeleteObject(node->pri_id);
        node = next;
    }
}

uint32_t obj_ClientCount() { return store.clients; }
uint32_t obj_ServerCount() { return store.servers; }
uint32_t obj_StringCount() { return store.strings; }

// An unknown id sets the record to null, but an object not in use leaves the caller's pointer
// unchanged.
int32_t obj_GetObject(uint32_t id, sRtObject*& record) {
    int32_t result = 1;
    sRtObject* found = obj_LookupInUse(id, result);
    if (result == RT_ERR_OBJECT_ID_INVALID) record = nullptr;
    if (found != nullptr) record = found;
    return result;
}

// Never returns 1: for an object in use the answer itself is one of two codes, not active or
// already active.
int32_t obj_GetObjectStatus(uint32_t id) {
    int32_t result = 1;
    const sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    return record->transport == 0 ? RT_ERR_OBJECT_NOT_ACTIVE : RT_ERR_OBJECT_ALREADY_ACTIVE;
}

int32_t NewObject(uint32_t& id, uint8_t objectClass, int32_t type) {
    obj_DebugLine("\nOBJ: NewObject of class %d and type %d\n", objectClass, type);
    // Tested before an id is taken, so a refused class uses none up.
    if (!IsClass(objectClass)) return RT_ERR_OBJECT_CLASS_INVALID;
    if (GetFreeId(&store.clientFree, &store.inUse, id) != 1) {
        log_Error("-- ERROR -- \tOBJ New Object... no free id");
        return RT_ERR_NO_FREE_IDF_IDS;
    }
    obj_DebugLine("OBJ: + assigned id %u\n", id);
    sRtObject& record = store.table[id]->record;
    // Must run while the record still has its old class, because that class decides what is given
    // back. The reset below overwrites the text and stream areas together with their pointers.
    DropHeld(record);
    record.transport = 0;
    // A plain assignment, so the named, control, restricted and dead-reckoning bits of the id's
    // previous object go too.
    record.flags = OBJ_FLAG_IN_USE;
    record.objectClass = objectClass;
    record.type = type;
    record.id = id;
    std::memset(record.name, 0, sizeof record.name);
    return obj_ResetObject(id);
}

// Creates an object under a given id, which must lie above the client ids. All checks come before
// the first change, so a refusal leaves the record and the lists alone.
int32_t NewObjectWithId(uint32_t id, uint8_t objectClass, int32_t type) {
    obj_DebugLine("OBJ: NewObjectWithId id %u class %d, type %d\n", id, objectClass, type);
    sRtObject* record = obj_Lookup(id);
    if (record == nullptr || id <= store.clients) {
        log_Printf("OBJ: NewObjectWithId... id %u is not a server id\n", id);
        return RT_ERR_OBJECT_ID_INVALID;
    }
    sRtObjectSlot* slot = store.table[id];
    // Being linked is what counts as in use here. The flag would not do, since DeleteObject leaves
    // it set and the id could then never be created again.
    if (slot->idLink->previous != nullptr) {
        log_Printf("OBJ: NewObjectWithId... id %u is already in use\n", id);
        return RT_ERR_OBJECT_ID_INVALID;
    }
    if (!IsClass(objectClass)) {
        log_Printf("OBJ: NewObjectWithId... class %d is not a class\n", objectClass);
        return RT_ERR_OBJECT_CLASS_INVALID;
    }
    DropHeld(*record);
    record->transport = 0;
    record->flags = OBJ_FLAG_IN_USE;
    record->objectClass = objectClass;
    record->type = type;
    record->id = id;
    LinkIdFirst(&store.inUse, slot->idLink);
    return obj_ResetObject(id);
}

int32_t DeleteObject(uint32_t id) {
    obj_DebugLine("OBJ: DeleteObject id %u\n", id);
    sRtObject* record = obj_Lookup(id);
    if (record == nullptr) return RT_ERR_OBJECT_ID_INVALID;
    if (!(record->flags & OBJ_FLAG_IN_USE)) {
        obj_DebugLine("OBJ: + object %u not in use\n", id);
        return RT_ERR_OBJECT_NOT_IN_USE;
    }
    DropHeld(*record);
    sIdfBuff* link = store.table[id]->idLink;
    // The link is about to leave the in-use list, so a walk resting on it could no longer follow
    // its next pointer. If a data walk has just returned object 7 and 7 is deleted, that walk ends
    // at its next call.
    for (sWalkCursor& cursor : cursors) {
        if (cursor.node == link) cursor.ended = true;
    }
    // Client ids go back to the free list for NewObject to hand out; the others are only unlinked,
    // as their ids are chosen by the caller.
    return id <= store.clients ? ReleaseId(&store.clientFree, link) : ForgetId(link);
}

// Needs the in-use flag and the class set beforehand. Text and stream areas are replaced whole, so
// their buffers must already have been given back; for data, real and event objects the old
// contents stay behind the zeroed sizes and counts.
int32_t obj_ResetObject(uint32_t id) {
    int32_t result = 1;
    sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    record->updateTime = rtt_NetTime();
    // Copied instead of reading the clock again, so both times start out equal.
    record->reckoningTime = record->updateTime;
    record->parentId = 0;
    record->owned = 0;
    sRtClassArea& area = record->area;
    switch (record->objectClass) {
        case OBJ_CLASS_DATA:
            area.data.dataLength = 0;
            area.data.directedCount = 0;
            break;
        case OBJ_CLASS_REAL:
            area.real.gpSize = 0;
            area.real.childCount = 0;
            for (uint32_t& child : area.real.children) child = 0;
            area.real.directedCount = 0;
            break;
        case OBJ_CLASS_EVENT:
            area.event.timeout = 60;
            area.event.gpSize = 0;
            area.event.directedCount = 0;
            break;
        case OBJ_CLASS_TEXT:
            area.text = sRtTextArea{};
            break;
        case OBJ_CLASS_SDATA:
            area.sdata = sRtSDataArea{};
            break;
        default:
            break;
    }
    return 1;
}

int32_t obj_GetClass(uint32_t id, uint8_t& objectClass) {
    int32_t result = 1;
    if (const sRtObject* record = obj_LookupInUse(id, result)) objectClass = record->objectClass;
    return result;
}

// Uses the plain lookup, so it also answers for an id that is not in use.
int32_t obj_GetTransport(uint32_t id, uint8_t& transport) {
    const sRtObject* record = obj_Lookup(id);
    if (record == nullptr) return RT_ERR_OBJECT_ID_INVALID;
    transport = record->transport;
    return 1;
}

int32_t obj_SetUniqueId(uint32_t id, uint32_t uniqueId) {
    int32_t result = 1;
    if (sRtObject* record = obj_LookupInUse(id, result)) record->uniqueId = uniqueId;
    return result;
}

int32_t obj_SetType(uint32_t id, int32_t type) {
    int32_t result = 1;
    if (sRtObject* record = obj_LookupInUse(id, result)) record->type = type;
    return result;
}

// The field is cleared first, so a short name leaves no tail of a longer one. Names are cut at
// OBJ_NAME_SIZE characters, and name must not be null.
int32_t obj_SetName(uint32_t id, const char* name) {
    int32_t result = 1;
    sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    std::memset(record->name, 0, sizeof record->name);
    std::memcpy(record->name, name, strnlen(name, OBJ_NAME_SIZE));
    record->flags |= OBJ_FLAG_NAMED;
    return 1;
}

// Sets only the child's side: the parent id is not checked and no child list changes. obj_AddChild
// keeps both sides together.
int32_t obj_SetParent(uint32_t id, uint32_t parentId) {
    sRtObject* record = obj_Lookup(id);
    if (record == nullptr) return RT_ERR_OBJECT_ID_INVALID;
    if (record->objectClass == OBJ_CLASS_TEXT) return RT_ERR_OBJECT_CLASS_INVALID;
    if (!(record->flags & OBJ_FLAG_IN_USE)) return RT_ERR_OBJECT_NOT_IN_USE;
    record->parentId = parentId;
    return 1;
}

namespace {

int32_t SetFlag(uint32_t id, uint16_t flag, bool on) {
    int32_t result = 1;
    sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    record->flags = static_cast<uint16_t>(on ? record->flags | flag : record->flags & ~flag);
    return 1;
}

}  // namespace

int32_t obj_SetControlFlag(uint32_t id, bool on) { return SetFlag(id, OBJ_FLAG_CONTROL, on); }

int32_t obj_SetRestricted(uint32_t id, bool on) { return SetFlag(id, OBJ_FLAG_RESTRICTED, on); }

// The value is not checked here. Going to or from 0 also changes which walks see the object.
int32_t obj_SetTransport(uint32_t id, uint8_t transport) {
    int32_t result = 1;
    if (sRtObject* record = obj_LookupInUse(id, result)) record->transport = transport;
    return result;
}

int32_t obj_SetDRMethod(uint32_t id, uint16_t method) {
    if (obj_Lookup(id) == nullptr) return RT_ERR_OBJECT_ID_INVALID;
    // Drops everything but the method bits, so a caller cannot change other flags through this
    // value.
    method &= DR_METHOD_BITS;
    if ((method & DR_CUSTOM) && (method & (DR_VELOCITY | DR_ACCELERATION | DR_GP_DATA))) {
        return RT_ERR_DR_METHOD_CONFLICT;
    }
    int32_t result = 1;
    sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    if (record->objectClass == OBJ_CLASS_DATA || record->objectClass == OBJ_CLASS_TEXT) {
        return RT_ERR_OBJECT_CLASS_INVALID;
    }
    // Acceleration brings velocity with it: asking for DR_ACCELERATION alone stores both bits.
    if (method & DR_ACCELERATION) method |= DR_VELOCITY;
    record->flags = static_cast<uint16_t>((record->flags & ~DR_METHOD_BITS) | method);
    return 1;
}

int32_t obj_SetUpdateTime(uint32_t id, uint32_t time, bool alsoReckoning) {
    sRtObject* record = obj_Lookup(id);
    if (record == nullptr) return RT_ERR_OBJECT_ID_INVALID;
    record->updateTime = time;
    if (alsoReckoning) record->reckoningTime = time;
    return 1;
}

// A count of 0 empties the list, and ids is then not read.
int32_t obj_SetDirectedList(uint32_t id, uint8_t count, const uint32_t* ids) {
    int32_t result = 1;
    sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    uint8_t* storedCount = nullptr;
    uint32_t* storedIds = nullptr;
    if (!DirectedList(*record, storedCount, storedIds)) return RT_ERR_OBJECT_CLASS_INVALID;
    if (count > OBJ_MAX_LIST) return RT_ERR_INVALID_PARAMETER;
    // Every id is checked before anything is stored, so one inactive object in the list leaves the
    // old list whole.
    for (uint32_t index = 0; index < count; ++index) {
        const sRtObject* listed = obj_Lookup(ids[index]);
        if (listed == nullptr || listed->transport == 0) return RT_ERR_OBJECT_NOT_ACTIVE;
    }
    *storedCount = count;
    for (uint32_t index = 0; index < count; ++index) storedIds[index] = ids[index];
    return 1;
}

int32_t obj_GetUniqueId(uint32_t id, uint32_t& uniqueId) {
    int32_t result = 1;
    const sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return result;
    if (record->transport == 0) return RT_ERR_OBJECT_NOT_ACTIVE;
    uniqueId = record->uniqueId;
    return 1;
}

// An unknown id also gives false, so false does not prove that the object exists.
bool obj_IsRestricted(uint32_t id) {
    const sRtObject* record = obj_Lookup(id);
    return record != nullptr && (record->flags & OBJ_FLAG_RESTRICTED) != 0;
}

bool obj_IsOwned(uint32_t id) {
    const sRtObject* record = obj_Lookup(id);
    return record != nullptr && record->owned != 0;
}

namespace {

// Checks a parent and a child for the child-list operations.
sRtRealArea* ChildList(uint32_t parentId, uint32_t childId, int32_t& result) {
    sRtObject* parent = obj_LookupInUse(parentId, result);
    if (parent == nullptr) return nullptr;
    if (parent->objectClass != OBJ_CLASS_REAL) {
        result = RT_ERR_INVALID_PARAMETER;
        return nullptr;
    }
    int32_t childResult = 1;
    if (obj_LookupInUse(childId, childResult) == nullptr) {
        // A bad child is reported as an invalid parameter whatever its own lookup said, so the id
        // and in-use codes always speak of the parent.
        result = RT_ERR_INVALID_PARAMETER;
        return nullptr;
    }
    return &parent->area.real;
}

}  // namespace

int32_t obj_AddChild(uint32_t parentId, uint32_t childId) {
    int32_t result = 1;
    sRtRealArea* list = ChildList(parentId, childId, result);
    if (list == nullptr) return result;
    // Duplicates are looked for before the room is, so adding a listed child to a full list
    // reports the duplicate.
    for (uint32_t index = 0; index < list->childCount; ++index) {
        if (list->children[index] == childId) return RT_ERR_ID_LIST_DUPLICATE;
    }
    if (list->childCount >= OBJ_MAX_LIST) return RT_ERR_ID_LIST_FULL;
    list->children[list->childCount++] = childId;
    // The lookup cannot give null here, because ChildList has already found the child.
    obj_Lookup(childId)->parentId = parentId;
    return 1;
}

int32_t obj_RemoveChild(uint32_t parentId, uint32_t childId) {
    int32_t result = 1;
    sRtRealArea* list = ChildList(parentId, childId, result);
    if (list == nullptr) return result;
    obj_Lookup(childId)->parentId = 0;
    const uint32_t count = list->childCount < OBJ_MAX_LIST ? list->childCount : OBJ_MAX_LIST;
    for (uint32_t index = 0; index < count; ++index) {
        if (list->children[index] != childId) continue;
        // Closes the gap and keeps the order: removing 12 from 11, 12, 13, 0, 0 leaves 11, 13, 0,
        // 0, 0. The bound keeps the read of the next entry inside the array.
        for (uint32_t later = index; later + 1 < OBJ_MAX_LIST; ++later) list->children[later] = list->children[later + 1];
        list->children[OBJ_MAX_LIST - 1] = 0;
        --list->childCount;
        return 1;
    }
    return RT_ERR_ID_LIST_NOT_FOUND;
}

// Callers start with the First function and pass the id they got to the matching Next until it
// comes back as 0. The result is 1 even at the end, so it cannot stop the loop.
int32_t obj_FirstInactive(uint32_t& id, sRtObject*& record) { return First(WALK_INACTIVE, id, record); }
int32_t obj_NextInactive(uint32_t& id, sRtObject*& record) { return Next(WALK_INACTIVE, id, record); }
int32_t obj_FirstData(uint32_t& id, sRtObject*& record) { return First(WALK_DATA, id, record); }
int32_t obj_NextData(uint32_t& id, sRtObject*& record) { return Next(WALK_DATA, id, record); }
int32_t obj_FirstReal(uint32_t& id, sRtObject*& record) { return First(WALK_REAL, id, record); }
int32_t obj_NextReal(uint32_t& id, sRtObject*& record) { return Next(WALK_REAL, id, record); }
int32_t obj_FirstEvent(uint32_t& id, sRtObject*& record) { return First(WALK_EVENT, id, record); }
int32_t obj_NextEvent(uint32_t& id, sRtObject*& record) { return Next(WALK_EVENT, id, record); }
int32_t obj_FirstText(uint32_t& id, sRtObject*& record) { return First(WALK_TEXT, id, record); }
int32_t obj_NextText(uint32_t& id, sRtObject*& record) { return Next(WALK_TEXT, id, record); }

// Adds to the counts without clearing them, so the caller must zero them first. Entry 0 is the
// total; 1 to 4 are owned data, real, event and text objects; 5 to 7 are real, event and text
// objects not owned, and 8 is data not owned. Streaming objects count only in the total, which can
// therefore exceed the sum of the rest.
int32_t obj_CountObjects(uint32_t counts[9]) {
    for (const sIdfBuff* node = store.inUse.first; node != nullptr; node = node->next) {
        const sRtObject& record = store.table[node->pri_id]->record;
        ++counts[0];
        const bool owned = record.owned != 0;
        switch (record.objectClass) {
            case OBJ_CLASS_DATA: ++counts[owned ? 1 : 8]; break;
            case OBJ_CLASS_REAL: ++counts[owned ? 2 : 5]; break;
            case OBJ_CLASS_EVENT: ++counts[owned ? 3 : 6]; break;
            case OBJ_CLASS_TEXT: ++counts[owned ? 4 : 7]; break;
            default: break;
        }
    }
    return 1;
}
