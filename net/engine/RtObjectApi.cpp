/*
 * Carries out the application's calls on shared objects and keeps the per-tick object and change
 * lists. A call that changes an object checks it first, applies the change to the local store and
 * then queues a message, so a rejected change sends nothing. Such calls return 1, or -1 with the
 * reason in g_RtEngine.lastError, while the list calls return a count. Lists are built by
 * clt_BuildObjectLists, read through pointers into the engine's own vectors, and emptied by
 * clt_ClearTickLists, after which those pointers must not be used.
 */
#include "net/engine/RtObjectApi.h"

#include <cstring>

#include "net/engine/RtClientParse.h"
#include "net/engine/RtClientSend.h"
#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtObjects.h"
#include "net/engine/detail/RtObjectStore.h"
#include "net/engine/RtTick.h"
#include "net/engine/RtTime.h"

namespace {

// Bytes of initial data that fit an unnamed data object's creation message.
constexpr uint32_t kMaxInitialData = RT_MSG_MAX_SIZE - 36;

// Stores the reason and returns -1, so a caller can reject with a single return statement.
int32_t Fail(int32_t code) {
    g_RtEngine.lastError = code;
    return -1;
}

// Clears the code left by an earlier failure. The getters below do not call it, so their success
// does not reset lastError here.
int32_t Done() {
    g_RtEngine.lastError = RT_OK;
    return 1;
}

bool Connected() { return g_RtEngine.state == RT_STATE_CONNECTED; }

// The common first checks: connected, a valid id, not another client's
// restricted object. 1 or the error code.
int32_t Check(uint32_t id) {
    // The connection is tested first, so a call made after a disconnect reports that rather than
    // an unknown id.
    if (!Connected()) return RT_ERR_CONNECTION_CLOSED;
    if (obj_Lookup(id) == nullptr) return RT_ERR_OBJECT_ID_INVALID;
    // A restricted object stays open to its owner, and an unrestricted one may be changed by any
    // client.
    if (obj_IsRestricted(id) && !obj_IsOwned(id)) return RT_ERR_OBJECT_RESTRICTED;
    return 1;
}

// Writes the type into both the record's header and the descriptor, which must agree. The
// descriptor points at the caller's record and starts with length 0, since the length is known
// only after encoding.
template <class Record>
int32_t Send(int32_t socketId, uint8_t type, Record& record) {
    record.header.type = type;
    sRtMsgDesc desc{type, 0, &record};
    return clt_SendMessage(socketId, desc);
}

// Carries everything sent from here except DATA UPDATE and REAL UPDATE, which use
// engine.updateChannel.
int32_t SendTcp(uint8_t type, auto& record) { return Send(g_RtEngine.tcp.socketId, type, record); }

// The send result is dropped, so the calling function reports success even when the message could
// not be queued.
void SendControl(uint32_t id, uint8_t control, uint8_t transport, uint16_t method) {
    MSG_OBJECT_CONTROL record;
    record.object = id;
    record.control = control;
    record.transport = transport;
    record.method = method;
    SendTcp(MSG_ID_OBJECT_CONTROL, record);
}

bool TransportAllowed(uint8_t objectClass, uint8_t transport) {
    if (objectClass == 0) return false;
    // Values above 5 are not judged by class; rt_ObjectControl passes them on to obj_SetTransport.
    if (transport > 5) return true;
    switch (objectClass) {
        case OBJ_CLASS_DATA:
        case OBJ_CLASS_REAL:
        case OBJ_CLASS_SDATA: return transport <= 4;
        // For example, 2 is accepted for a data object but refused for an event.
        case OBJ_CLASS_EVENT: return transport == 0 || transport == 1 || transport == 4;
        // 0 is not in this set, so rt_ObjectControl refuses to make a text object inactive.
        case OBJ_CLASS_TEXT: return transport == 4 || transport == 5;
        default: return true;
    }
}

// Whether an initial record can travel in a creation message.
int32_t CheckInitial(uint8_t objectClass, const sRtObject& initial) {
    switch (objectClass) {
        case OBJ_CLASS_DATA:
            // The limit is 255 - 36 = 219, one less than OBJ_MAX_DATA: 220 bytes are refused here
            // but accepted by rt_DataObjectUpdate.
            return initial.area.data.dataLength > kMaxInitialData ? RT_ERR_DATA_OBJECT_TOO_LARGE : 1;
        case OBJ_CLASS_REAL: return initial.area.real.gpSize > OBJ_MAX_GP_SIZE ? RT_ERR_INVALID_PARAMETER : 1;
        case OBJ_CLASS_EVENT: return initial.area.event.gpSize > OBJ_MAX_GP_SIZE ? RT_ERR_INVALID_PARAMETER : 1;
        // Text and stream objects pass whatever the initial record holds, because TakeInitial
        // copies nothing for them.
        default: return 1;
    }
}

// Takes the class area of an initial record; the lists start empty.
void TakeInitial(sRtObject& record, const sRtObject& initial) {
    // Goes by the class of the new record, not the one in initial. Only the class area is taken,
    // so an id, name or flags set in initial have no effect.
    switch (record.objectClass) {
        case OBJ_CLASS_DATA: record.area.data = initial.area.data; break;
        case OBJ_CLASS_REAL:
            record.area.real = initial.area.real;
            // Zero counts make the copied child and directed ids meaningless, so the caller's
            // relations are not taken over.
            record.area.real.childCount = 0;
            record.area.real.directedCount = 0;
            break;
        case OBJ_CLASS_EVENT:
            record.area.event = initial.area.event;
            record.area.event.directedCount = 0;
            break;
        default: break;
    }
}

void Note(sRtChangeList& list, uint32_t id, uint8_t objectClass, sRtObject* record) {
    // A full list keeps its older entries and drops the new one; the tick error carries the id of
    // the object left out.
    if (list.entries.size() >= g_RtEngine.changeCapacity) {
        log_Printf("CLT: change list full, object %u not listed\n", id);
        clt_AddTickError(RT_ERR_ID_LIST_FULL, id);
        return;
    }
    list.entries.push_back(sRtObjectRef{id, objectClass, record});
}

void DropHandedOut(sRtChangeList& list) {
    // Entries noted after the hand-out move to the front and wait for the next one: with 5 entries
    // and 3 handed out, 2 remain. handedOut must not exceed the entry count.
    list.entries.erase(list.entries.begin(), list.entries.begin() + list.handedOut);
    list.handedOut = 0;
}

}  // namespace

int32_t rt_CreateObject(uint32_t& id, uint8_t objectClass, int32_t type, const sRtObject* initial) {
    if (!Connected()) return Fail(RT_ERR_CONNECTION_CLOSED);
    if (initial != nullptr) {
        // Tested before NewObject, so that an unusable initial record does not leave an object
        // behind.
        const int32_t fits = CheckInitial(objectClass, *initial);
        if (fits != 1) return Fail(fits);
    }
    uint32_t newId = 0;
    const int32_t created = NewObject(newId, objectClass, type);
    if (created != 1) return Fail(created);
    // The caller's id is written only once the object exists; after a failure it keeps its old
    // value.
    id = newId;
    sRtObject& record = *obj_Lookup(newId);
    obj_SetUpdateTime(newId, rtt_NetTime(), true);
    if (initial != nullptr) TakeInitial(record, *initial);
    MSG_OBJECT_CREATE message;
    message.objectId = newId;
    // The snapshot follows the time stamp and the initial data, so the message carries both.
    // Setting owned afterwards changes only the local record.
    message.object = record;
    record.owned = 1;
    if (SendTcp(MSG_ID_OBJECT_CREATE, message) != 1) {
        log_Printf("CLT: Failed to queue OBJECT CREATE to NETCORE.\n");
        // The object exists locally and its id is valid, so the result is still 1. Only lastError
        // tells the caller that the message was not queued.
        g_RtEngine.lastError = RT_ERR_MESSAGE_SEND;
        return 1;
    }
    return Done();
}

int32_t rt_DeleteObject(uint32_t id) {
    const int32_t checked = Check(id);
    if (checked != 1) return Fail(checked);
    // The server is told only when DeleteObject returns 1; with any other result the call still
    // returns 1.
    if (DeleteObject(id) == 1) {
        MSG_OBJECT_DELETE message;
        message.objectId = id;
        if (SendTcp(MSG_ID_OBJECT_DELETE, message) != 1) log_Printf("CLT: Failed to queue OBJECT DELETE to NETCORE.\n");
    }
    return Done();
}

int32_t rt_ObjectControl(uint32_t id, uint8_t transport) {
    if (!Connected()) return Fail(RT_ERR_CONNECTION_CLOSED);
    int32_t result = 1;
    // Asks for an object in use, then lets Check add the test for another client's restricted
    // object. The result code is not passed on; a null record is reported as an invalid id.
    const sRtObject* record = obj_LookupInUse(id, result);
    if (record == nullptr) return Fail(RT_ERR_OBJECT_ID_INVALID);
    const int32_t checked = Check(id);
    if (checked != 1) return Fail(checked);
    if (!TransportAllowed(record->objectClass, transport)) return Fail(RT_ERR_OBJECT_TRANSPORT_INVALID);
    // A control message goes out only if obj_SetTransport returns 1. Other results send nothing,
    // yet the call succeeds.
    if (obj_SetTransport(id, transport) == 1) SendControl(id, 2, transport, 0);
    return Done();
}

// Sets the dead-reckoning method through obj_SetDRMethod; the type field of sRtObject is not
// written here.
int32_t rt_SetObjectType(uint32_t id, uint16_t method) {
    const int32_t checked = Check(id);
    if (checked != 1) return Fail(checked);
    const int32_t set = obj_SetDRMethod(id, method);
    if (set != 1) return Fail(set);
    SendControl(id, 3, 0, method);
    return Done();
}

int32_t rt_SetDirectedObjectList(uint32_t id, uint8_t count, const uint32_t* ids) {
    const int32_t checked = Check(id);
    if (checked != 1) return Fail(checked);
    // The limit also protects message.ids, which has 5 places. A count of 0 may come with null ids
    // and stores an empty list.
    if (count > OBJ_MAX_LIST || (count > 0 && ids == nullptr)) return Fail(RT_ERR_INVALID_PARAMETER);
    // Here the "already active" code is the wanted answer: obj_GetObjectStatus reports the state
    // of the object as a code.
    if (obj_GetObjectStatus(id) != RT_ERR_OBJECT_ALREADY_ACTIVE) return Fail(RT_ERR_OBJECT_NOT_ACTIVE);
    const int32_t stored = obj_SetDirectedList(id, count, ids);
    if (stored != 1) return Fail(stored);
    MSG_OBJ_ID_LIST message;
    message.selector = ID_LIST_DIRECTED;
    message.referenceId = id;
    message.count = count;
    for (uint32_t index = 0; index < count; ++index) message.ids[index] = ids[index];
    SendTcp(MSG_ID_OBJ_ID_LIST, message);
    return Done();
}

// Only forwards the filter: the id is not looked up and nothing is stored locally. Values 7 and 9
// give termCount 2, with 7 and 9 in the second field of the first two terms.
int32_t rt_SendFilterData(uint32_t id, const uint32_t filter[3], uint8_t count, const uint32_t* values) {
    if (!Connected()) return Fail(RT_ERR_CONNECTION_CLOSED);
    if (count > RT_MAX_FILTER_TERMS || (count > 0 && values == nullptr)) return Fail(RT_ERR_INVALID_PARAMETER);
    MSG_FILTER_DATA message;
    message.objectId = id;
    // A null filter sends three zero words.
    for (uint32_t word = 0; word < 3; ++word) message.filter[word] = filter == nullptr ? 0 : filter[word];
    message.termCount = count;
    for (uint32_t index = 0; index < count; ++index) message.terms[index].second = values[index];
    SendTcp(MSG_ID_FILTER_DATA, message);
    return Done();
}

int32_t rt_RegisterContinuousUpdate(uint32_t id, uint32_t user, RtUpdateCallback callback) {
    sRtEngine& engine = g_RtEngine;
    if (log_DebugOn(RT_DEBUG_OBJECT)) log_Printf("rt_RegisterContinuousUpdate.\n");
    MSG_TX_REQUEST request;
    request.object = id;
    if (callback == nullptr) {
        // Removal works in any state: the object may be gone with its
        // connection. The server hears of it only while connected.
        const uint32_t removed = clt_RemoveUpdateCallbacks(id);
        request.request = 3;
        // Sends one request per removed entry, to match the one sent at each registration. The
        // connection is tested each time round, so the loop stops if it is lost midway.
        for (uint32_t index = 0; index < removed && Connected(); ++index) SendTcp(MSG_ID_TX_REQUEST, request);
        return Done();
    }
    if (!Connected()) return Fail(RT_ERR_CONNECTION_CLOSED);
    const int32_t status = obj_GetObjectStatus(id);
    if (status != RT_ERR_OBJECT_ALREADY_ACTIVE) {
        // Passes on the two codes that say the object does not exist; any other state is reported
        // as not active.
        return Fail(status == RT_ERR_OBJECT_NOT_IN_USE || status == RT_ERR_OBJECT_ID_INVALID
                        ? status
                        : RT_ERR_OBJECT_NOT_ACTIVE);
    }
    if (engine.updateCount >= RT_MAX_UPDATE_CALLBACKS) return Fail(RT_ERR_CONTINUOUS_UPDATE_TABLE_FULL);
    // Entries 0 to updateCount - 1 are in use without gaps. Registering the same id again adds a
    // second entry rather than replacing the first.
    engine.updates[engine.updateCount++] = sRtUpdateEntry{id, user, callback};
    request.request = 2;
    SendTcp(MSG_ID_TX_REQUEST, request);
    return Done();
}

int32_t rt_DataObjectUpdate(uint32_t id, uint8_t size, const uint8_t* data) {
    sRtEngine& engine = g_RtEngine;
    if (log_DebugOn(RT_DEBUG_OBJECT)) log_Printf("rt_DataObjectUpdate\n");
    const int32_t checked = Check(id);
    if (checked != 1) return Fail(checked);
    if (size > OBJ_MAX_DATA) return Fail(RT_ERR_DATA_OBJECT_TOO_LARGE);
    if (size > 0 && data == nullptr) return Fail(RT_ERR_INVALID_POINTER);
    const int32_t stored = obj_DataUpdate(id, size, data);
    if (stored != 1) return Fail(stored);
    // Read once, so that the local update time and the message agree. The message keeps the low 16
    // bits: 70000 ms is sent as 4464.
    const uint32_t now = rtt_NetTime();
    obj_SetUpdateTime(id, now, true);
    MSG_DATA_UPDATE message;
    message.timestamp = static_cast<uint16_t>(now);
    message.dataId = id;
    message.dataSize = size;
    if (size > 0) std::memcpy(message.data, data, size);
    // A failed send is only logged, because the local object already holds the new data.
    if (Send(engine.updateChannel, MSG_ID_DATA_UPDATE, message) != 1) {
        log_Printf("CLT: Failed to queue DATA UPDATE to NETCORE.\n");
    }
    // Runs last, when the record and its update time are already new.
    clt_RunUpdateCallbacks(id);
    return Done();
}

int32_t rt_RealUpdate(uint32_t id, uint32_t value, const float position[3], const float velocity[3],
                      const float acceleration[3], uint8_t gpSize, const uint8_t* gpData, const uint8_t* gpRates,
                      uint8_t mask) {
    sRtEngine& engine = g_RtEngine;
    const int32_t checked = Check(id);
    if (checked != 1) return Fail(checked);
    const sRtObject& record = *obj_Lookup(id);
    // Parts the object's method does not use are removed before the pointer checks, so their
    // pointers may be null. With only DR_VELOCITY set, mask 14 (position, velocity, acceleration)
    // becomes 6.
    if (!(record.flags & DR_ACCELERATION)) mask &= static_cast<uint8_t>(~REAL_SEL_ACCELERATION);
    if (!(record.flags & DR_GP_DATA)) mask &= static_cast<uint8_t>(~(REAL_SEL_GP_DATA | REAL_SEL_GP_RATES));
    if (((mask & REAL_SEL_POSITION) && position == nullptr) || ((mask & REAL_SEL_VELOCITY) && velocity == nullptr) ||
        ((mask & REAL_SEL_ACCELERATION) && acceleration == nullptr) ||
        ((mask & REAL_SEL_GP_DATA) && gpData == nullptr) || ((mask & REAL_SEL_GP_RATES) && gpRates == nullptr)) {
        return Fail(RT_ERR_INVALID_POINTER);
    }
    const uint32_t now = rtt_NetTime();
    // The last argument is true only when the update brings a position.
    obj_SetUpdateTime(id, now, (mask & REAL_SEL_POSITION) != 0);
    const int32_t stored = obj_RealUpdate(id, position, velocity, acceleration, gpSize, gpData, gpRates, value, mask);
    if (stored != 1) return Fail(stored);
    MSG_REAL_UPDATE message;
    message.time = static_cast<uint16_t>(now);
    message.object = id;
    message.selector = mask;
    // record refers to the stored object, so this copies the values as they stand after
    // obj_RealUpdate, including parts the mask left alone.
    message.real = record.area.real;
    if (Send(engine.updateChannel, MSG_ID_REAL_UPDATE, message) != 1) {
        log_Printf("CLT: Failed to queue REAL UPDATE to NETCORE.\n");
    }
    clt_RunUpdateCallbacks(id);
    return Done();
}

int32_t rt_GetObject(uint32_t id, sRtObject*& record) {
    const int32_t result = obj_GetObject(id, record);
    if (result == 1) return 1;
    // Makes sure the caller does not go on with an old pointer after a failure.
    record = nullptr;
    return Fail(result);
}

// Delivers the unique id of the object, not the userWord of a real object.
int32_t rt_GetObjectUserData(uint32_t id, uint32_t& value) {
    const int32_t result = obj_GetUniqueId(id, value);
    return result == 1 ? 1 : Fail(result);
}

int32_t rt_GetObjectList(uint8_t list, sRtObjectRef*& first) {
    sRtEngine& engine = g_RtEngine;
    // An unknown list number returns 0 and leaves both first and lastError as they were.
    if (list < 1 || list > RT_OBJECT_LISTS) return 0;
    // List 1 (data) and the last list (all objects) start at the same place, since data objects
    // lead the full array; only their counts differ. Lists 2, 3 and 4 are real, event and text
    // objects.
    first = (list == 1 || list == RT_OBJECT_LISTS) ? engine.listArray.data() : engine.listParts[list - 2].data();
    return static_cast<int32_t>(engine.listCount[list - 1]);
}

int32_t rt_GetCreatedObjects(sRtObjectRef*& first) {
    sRtChangeList& list = g_RtEngine.createdObjects;
    first = list.entries.data();
    // Counts only the entries handed out, not those noted since. The pointer holds until the list
    // next changes, as adding or erasing may move the entries.
    return static_cast<int32_t>(list.handedOut);
}

int32_t rt_GetDeletedObjects(sRtObjectRef*& first) {
    sRtChangeList& list = g_RtEngine.deletedObjects;
    first = list.entries.data();
    return static_cast<int32_t>(list.handedOut);
}

void clt_ClearTickLists() {
    sRtEngine& engine = g_RtEngine;
    engine.listArray.clear();
    for (std::vector<sRtObjectRef>& part : engine.listParts) part.clear();
    for (uint32_t& count : engine.listCount) count = 0;
    // Only changes already handed out are dropped; newer ones must survive until the application
    // can see them.
    DropHandedOut(engine.createdObjects);
    DropHandedOut(engine.deletedObjects);
}

void clt_BuildObjectLists() {
    sRtEngine& engine = g_RtEngine;
    using Walk = int32_t (*)(uint32_t&, sRtObject*&);
    struct sWalk {
        Walk first;
        Walk next;
        std::vector<sRtObjectRef>* into;
    };
    // Data objects go straight into listArray and the other groups into parts of their own. The
    // order of the rows fixes the order of the full list.
    const sWalk walks[] = {
        {obj_FirstData, obj_NextData, &engine.listArray},
        {obj_FirstReal, obj_NextReal, &engine.listParts[0]},
        {obj_FirstEvent, obj_NextEvent, &engine.listParts[1]},
        {obj_FirstText, obj_NextText, &engine.listParts[2]},
        {obj_FirstInactive, obj_NextInactive, &engine.listParts[3]},
    };
    engine.listArray.clear();
    for (const sWalk& walk : walks) {
        walk.into->clear();
        uint32_t id = 0;
        sRtObject* record = nullptr;
        // Each step replaces id and record in place, and an id of 0 ends the walk.
        for (walk.first(id, record); id != 0; walk.next(id, record)) {
            walk.into->push_back(sRtObjectRef{id, record->objectClass, record});
        }
    }
    // Must be taken before the parts are appended, while listArray holds data objects alone. With
    // 2 data, 3 real, 1 event, no text and 1 inactive object the counts are 2, 3, 1, 0 and, for
    // the last list, 7.
    engine.listCount[0] = static_cast<uint32_t>(engine.listArray.size());
    for (uint32_t part = 0; part < 3; ++part) engine.listCount[part + 1] = static_cast<uint32_t>(engine.listParts[part].size());
    for (const std::vector<sRtObjectRef>& part : engine.listParts) {
        engine.listArray.insert(engine.listArray.end(), part.begin(), part.end());
    }
    engine.listCount[RT_OBJECT_LISTS - 1] = static_cast<uint32_t>(engine.listArray.size());
}

void clt_NoteCreated(uint32_t id, uint8_t objectClass, sRtObject* record) {
    Note(g_RtEngine.createdObjects, id, objectClass, record);
}

// The record is null because records are reused and may soon hold another object; the id and class
// are all that is kept.
void clt_NoteDeleted(uint32_t id, uint8_t objectClass) { Note(g_RtEngine.deletedObjects, id, objectClass, nullptr); }

uint32_t clt_RemoveUpdateCallbacks(uint32_t id) {
    sRtEngine& engine = g_RtEngine;
    uint32_t kept = 0;
    for (uint32_t index = 0; index < engine.updateCount; ++index) {
        // Moves the kept entries forward in their old order. kept never passes index, so no unread
        // entry is overwritten. Removing 5 from ids 5, 7, 5, 9 leaves 7, 9 and returns 2.
        if (engine.updates[index].id != id) engine.updates[kept++] = engine.updates[index];
    }
    const uint32_t removed = engine.updateCount - kept;
    // Blanks the vacated places so that no old callback stays in the table.
    for (uint32_t index = kept; index < engine.updateCount; ++index) engine.updates[index] = sRtUpdateEntry();
    engine.updateCount = kept;
    return removed;
}

// Empties the table locally and, unlike a removal through rt_RegisterContinuousUpdate, sends the
// server nothing.
void clt_RemoveAllUpdateCallbacks() {
    sRtEngine& engine = g_RtEngine;
    for (sRtUpdateEntry& entry : engine.updates) entry = sRtUpdateEntry();
    engine.updateCount = 0;
}
