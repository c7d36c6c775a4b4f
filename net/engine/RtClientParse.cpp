#include "net/engine/RtClientParse.h"

#include <cstring>

#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMessages.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtObjects.h"
#include "net/engine/detail/RtObjectStore.h"
#include "net/engine/RtPing.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTick.h"
#include "net/engine/RtTime.h"

namespace {

bool Receiving() { return log_DebugOn(RT_DEBUG_RECEIVE); }

// Decodes the body of a whole message into the type's record.
template <class Record>
bool Decode(const uint8_t* message, uint8_t size, Record& record) {
    record.header = msg_ReadHeader(message);
    sRtMsgDesc desc{record.header.type, size, &record};
    return msg_Recv(desc, message + RT_MSG_HEADER_SIZE, size - RT_MSG_HEADER_SIZE) == 1;
}

// The net time a wire stamp names.
uint32_t Widened(uint16_t stamp) { return rtt_WidenStamp(stamp); }

void ApplyControl(const MSG_OBJECT_CONTROL& record) {
    switch (record.control) {
        case 1:
            obj_SetTransport(record.object, record.transport);
            obj_SetDRMethod(record.object, record.method);
            break;
        case 2: obj_SetTransport(record.object, record.transport); break;
        case 3: obj_SetDRMethod(record.object, record.method); break;
        case 4: obj_SetControlFlag(record.object, (record.method & OBJ_FLAG_CONTROL) != 0); break;
        case 5: obj_SetRestricted(record.object, (record.method & OBJ_FLAG_RESTRICTED) != 0); break;
        default: break;
    }
}

void ApplyDataUpdate(const MSG_DATA_UPDATE& record) {
    obj_SetUpdateTime(record.dataId, Widened(record.timestamp), true);
    if (obj_DataUpdate(record.dataId, record.dataSize, record.data) == 1) clt_RunUpdateCallbacks(record.dataId);
}

void ApplyStreamPiece(const MSG_STREAMING_DATA_UPDATE& record) {
    obj_SetUpdateTime(record.objectId, Widened(record.timestamp), true);
    if (obj_SDataUpdate(record.objectId, record.pieceSize, record.data, record.offset, record.totalSize,
                        record.lastPiece != 0) == 1) {
        clt_RunUpdateCallbacks(record.objectId);
    }
}

void ApplyName(const MSG_NAME& record) {
    char name[OBJ_NAME_SIZE + 1] = {};
    std::memcpy(name, record.name, OBJ_NAME_SIZE);
    obj_SetName(record.object, name);
}

void ApplyText(const MSG_TEXT_WRITE& record) {
    char text[OBJ_TEXT_LENGTH + 1] = {};
    std::memcpy(text, record.text, OBJ_TEXT_LENGTH);
    obj_TextWrite(record.textId, record.attributes, text);
}

// Decodes the message into its record and applies it; false for a type the
// client does not handle.
bool Dispatch(uint8_t type, const uint8_t* message, uint8_t size) {
    switch (type) {
        case MSG_ID_MACHINE_TYPE: {
            MSG_MACHINE_TYPE record;
            if (Decode(message, size, record)) clt_SetServerType(record);
            return true;
        }
        case MSG_ID_PING: clt_ProcessPing(msg_ReadHeader(message).time); return true;
        case MSG_ID_NET_TIME:
        case MSG_ID_OPEN_CHANNEL:
        case MSG_ID_CLOSE_CHANNEL:
        case MSG_ID_FILTER_DATA:
        case MSG_ID_OBJECT_SUPPRESS:
        case MSG_ID_TX_REQUEST: return true;
        case MSG_ID_NET_OFFSET: {
            MSG_NET_OFFSET record;
            if (Decode(message, size, record)) clt_ProcessNetOffset(record);
            return true;
        }
        case MSG_ID_RETRANSMIT: {
            MSG_RETRANSMIT record;
            if (Decode(message, size, record)) clt_ProcessRetransmit(record);
            return true;
        }
        case MSG_ID_VERIFICATION: {
            MSG_VERIFICATION record;
            if (Decode(message, size, record)) g_RtEngine.pings.verified = record.value;
            return true;
        }
        case MSG_ID_OBJECT_CREATE: {
            MSG_OBJECT_CREATE record;
            if (Decode(message, size, record)) clt_ProcessObjectCreate(record);
            return true;
        }
        case MSG_ID_OBJECT_DELETE: {
            MSG_OBJECT_DELETE record;
            if (Decode(message, size, record)) clt_ProcessObjectDelete(record.objectId);
            return true;
        }
        case MSG_ID_OBJECT_CONTROL: {
            MSG_OBJECT_CONTROL record;
            if (Decode(message, size, record)) ApplyControl(record);
            return true;
        }
        case MSG_ID_OBJECT_TYPE: {
            MSG_OBJECT_TYPE record;
            if (!Decode(message, size, record)) return true;
            log_Printf("MSG_ID_OBJECT_TYPE recved, oid %u, type %d\n", record.object, record.type);
            obj_SetType(record.object, record.type);
            return true;
        }
        case MSG_ID_UNIQUE_ID: {
            MSG_UNIQUE_ID record;
            if (Decode(message, size, record)) obj_SetUniqueId(record.object, record.uniqueId);
            return true;
        }
        case MSG_ID_NAME: {
            MSG_NAME record;
            if (Decode(message, size, record)) ApplyName(record);
            return true;
        }
        case MSG_ID_NAME_RESULT: {
            MSG_NAME_RESULT record;
            Decode(message, size, record);
            return true;
        }
        case MSG_ID_REAL_UPDATE: {
            MSG_REAL_UPDATE record;
            if (Decode(message, size, record) && clt_ProcessRealUpdate(record)) clt_RunUpdateCallbacks(record.object);
            return true;
        }
        case MSG_ID_EVENT_UPDATE: {
            MSG_EVENT_UPDATE record;
            if (Decode(message, size, record) && clt_ProcessEventUpdate(record)) clt_RunUpdateCallbacks(record.eventId);
            return true;
        }
        case MSG_ID_DATA_UPDATE: {
            MSG_DATA_UPDATE record;
            if (Decode(message, size, record)) ApplyDataUpdate(record);
            return true;
        }
        case MSG_ID_TEXT_WRITE: {
            MSG_TEXT_WRITE record;
            if (Decode(message, size, record)) ApplyText(record);
            return true;
        }
        case MSG_ID_OBJ_ID_LIST: {
            MSG_OBJ_ID_LIST record;
            if (Decode(message, size, record)) clt_ProcessObjIdList(record);
            return true;
        }
        case MSG_ID_FOUND_MASTER: {
            MSG_FOUND_MASTER record;
            Decode(message, size, record);
            return true;
        }
        case MSG_ID_FWD_MASTER: {
            MSG_FWD_MASTER record;
            Decode(message, size, record);
            return true;
        }
        case MSG_ID_SEND_MASTER_RESULT: {
            MSG_SEND_MASTER_RESULT record;
            Decode(message, size, record);
            return true;
        }
        case MSG_ID_STREAMING_DATA_UPDATE: {
            MSG_STREAMING_DATA_UPDATE record;
            if (Decode(message, size, record)) ApplyStreamPiece(record);
            return true;
        }
        case MSG_ID_SERVER_BEACON: {
            sRtMsgDesc desc{type, size, &g_RtEngine.servers[0]};
            msg_RecvServerBeacon(desc, message + RT_MSG_HEADER_SIZE, size - RT_MSG_HEADER_SIZE);
            return true;
        }
        case MSG_ID_BANDWIDTH_VALUE: {
            MSG_BANDWIDTH_VALUE record;
            if (Decode(message, size, record)) g_RtEngine.bandwidth = record.value;
            return true;
        }
        default: return false;
    }
}

}  // namespace

int32_t clt_ParseMessage(int32_t, const uint8_t* message, uint8_t size) {
    const uint8_t type = message[3];
    const bool handled = Dispatch(type, message, size);
    if (Receiving()) {
        if (handled) {
            log_Printf("CLT: Parse %s message\n", msg_TypeName(type));
        } else {
            log_Printf("CLT: message header (type %d).\n", type);
        }
    }
    msg_UpdateMetrics(1, type, size, RT_METRIC_RECEIVED);
    return 1;
}

void clt_SetServerType(const MSG_MACHINE_TYPE& record) {
    sRtEngine& engine = g_RtEngine;
    if (Receiving()) log_Printf("CLT: Set Server Type.\n");
    if (engine.state == RT_STATE_PINGING) {
        log_Printf("CLT: + PING server is machine type %d.\n", record.machine);
        engine.serverTypeReceived = true;
        return;
    }
    if (Receiving()) log_Printf("CLT: + NETCORE server is machine type %d.\n", record.machine);
    engine.version[3] = record.versionMajor;
    engine.version[4] = record.versionMinor;
    engine.version[5] = record.versionBuild;
    engine.serverUdpPort = static_cast<uint16_t>(record.custom);
    char versionText[16];
    rt_VersionText(engine.version + 3, versionText, sizeof versionText);
    log_Printf("\nNETCORE SERVER VERSION NUMBER -> %s\n", versionText);
    log_Printf("  server udp port is %d\n", engine.serverUdpPort);
    engine.serverTypeReceived = true;
}

void clt_ProcessRetransmit(const MSG_RETRANSMIT& record) {
    if (Receiving()) log_Printf("CLT: Process RETRANSMIT.\n");
    const sRtConnection& tcp = g_RtEngine.tcp;
    uint32_t last = record.high;
    if (record.low > last) last += 256;
    for (uint32_t number = record.low; number <= last; ++number) {
        msg_Recover(tcp.socketId, static_cast<uint8_t>(number), tcp.sendSequence);
    }
}

void clt_ProcessObjectCreate(const MSG_OBJECT_CREATE& record) {
    const sRtObject& source = record.object;
    const uint32_t id = record.objectId;
    if (Receiving()) log_Printf("CLT: Process OBJECT CREATE, oid %u.\n", id);
    const int32_t created = NewObjectWithId(id, source.objectClass, source.type);
    if (created != 1) {
        log_Printf("CLT: Failed to create object on network receive, error %d.\n", created);
        return;
    }
    sRtObject* object = obj_Lookup(id);
    clt_NoteCreated(id, source.objectClass, object);
    if (source.name[0] != 0) obj_SetName(id, source.name);
    object->owned = 0;
    object->uniqueId = source.uniqueId;
    object->parentId = source.parentId;
    object->transport = source.transport;
    object->flags = source.flags | OBJ_FLAG_IN_USE;
    object->updateTime = Widened(static_cast<uint16_t>(source.reckoningTime));
    object->reckoningTime = object->updateTime;
    switch (source.objectClass) {
        case OBJ_CLASS_DATA: object->area.data = source.area.data; break;
        case OBJ_CLASS_REAL: object->area.real = source.area.real; break;
        case OBJ_CLASS_EVENT: object->area.event = source.area.event; break;
        default: break;
    }
    if (source.parentId != 0) {
        const int32_t added = obj_AddChild(source.parentId, id);
        if (Receiving()) {
            log_Printf("CLT: + Child oid %u added to parent oid %u child list with result %d.\n", id, source.parentId,
                       added);
        }
    }
}

void clt_ProcessObjectDelete(uint32_t id) {
    if (Receiving()) log_Printf("CLT: Process OBJECT DELETE.\n");
    sRtObject* object = nullptr;
    if (obj_GetObject(id, object) != 1) {
        log_Printf("CLT: Delete object id is not valid.\n");
        return;
    }
    if (object->parentId != 0) obj_RemoveChild(object->parentId, id);
    switch (object->objectClass) {
        case OBJ_CLASS_REAL:
            for (uint32_t index = 0; index < object->area.real.childCount; ++index) {
                obj_SetParent(object->area.real.children[index], 0);
            }
            break;
        case OBJ_CLASS_TEXT:
            for (sRtTextEntry& entry : object->area.text.texts) {
                if (entry.buffer != nullptr) obj_ReleaseText(entry.buffer);
                entry = sRtTextEntry{nullptr, nullptr};
            }
            break;
        case OBJ_CLASS_DATA: clt_RemoveUpdateCallbacks(id); break;
        default: break;
    }
    clt_NoteDeleted(id, object->objectClass);
    DeleteObject(id);
    if (Receiving()) log_Printf("CLT: + Deleted client oid %u.\n", id);
}

bool clt_ProcessRealUpdate(const MSG_REAL_UPDATE& record) {
    if (Receiving()) log_Printf("CLT: Process REAL UPDATE, object %u, iv 0x%x.\n", record.object, record.selector);
    const sRtRealArea& real = record.real;
    const int32_t result = obj_RealUpdate(record.object, real.position, real.velocity, real.acceleration, real.gpSize,
                                          real.gpData, real.gpRates, real.userWord, record.selector);
    if (result != 1) {
        if (log_DebugOn(RT_DEBUG_REAL_UPDATE)) {
            log_Printf("RealUpdate for object %u returned %d (object not present?)\n", record.object, result);
        }
        return false;
    }
    obj_SetUpdateTime(record.object, Widened(record.time), (record.selector & REAL_SEL_POSITION) != 0);
    return true;
}

bool clt_ProcessEventUpdate(const MSG_EVENT_UPDATE& record) {
    if (Receiving()) {
        log_Printf("CLT: Parse EVENT UPDATE Message.\n");
        log_Printf("CLT: + Updated event %u\n", record.eventId);
    }
    int32_t result = 1;
    sRtObject* object = obj_LookupInUse(record.eventId, result);
    if (object == nullptr || object->objectClass != OBJ_CLASS_EVENT) return false;
    sRtEventArea& event = object->area.event;
    event.timeout = record.timeout;
    event.appearance = record.appearance;
    std::memcpy(event.location, record.location, sizeof event.location);
    std::memcpy(event.velocity, record.velocity, sizeof event.velocity);
    event.gpSize = record.gpSize;
    std::memcpy(event.gpData, record.gpData, sizeof event.gpData);
    obj_SetUpdateTime(record.eventId, Widened(record.timestamp), true);
    return true;
}

void clt_ProcessObjIdList(const MSG_OBJ_ID_LIST& record) {
    if (Receiving()) log_Printf("CLT: Parse OBJ ID LIST Message.\n");
    int32_t result = 1;
    sRtObject* object = obj_LookupInUse(record.referenceId, result);
    if (object == nullptr) return;
    if (record.selector == ID_LIST_CHILDREN) {
        if (Receiving()) log_Printf("CLT: + Child Id List %u\n", record.referenceId);
        if (object->objectClass != OBJ_CLASS_REAL) return;
        sRtRealArea& real = object->area.real;
        for (uint32_t index = 0; index < real.childCount; ++index) obj_SetParent(real.children[index], 0);
        real.childCount = record.count;
        for (uint32_t index = 0; index < OBJ_MAX_LIST; ++index) {
            real.children[index] = index < record.count ? record.ids[index] : 0;
        }
        for (uint32_t index = 0; index < record.count; ++index) obj_SetParent(record.ids[index], record.referenceId);
    } else if (record.selector == ID_LIST_DIRECTED) {
        if (Receiving()) log_Printf("CLT: + Directed Object List %u\n", record.referenceId);
        obj_SetDirectedList(record.referenceId, record.count, record.ids);
    }
}

void clt_RunUpdateCallbacks(uint32_t id) {
    sRtObject* object = obj_Lookup(id);
    if (object == nullptr) return;
    // A callback may register or remove entries: the walk runs over the
    // table as it stood.
    sRtUpdateEntry entries[RT_MAX_UPDATE_CALLBACKS];
    const uint32_t count = g_RtEngine.updateCount;
    std::memcpy(entries, g_RtEngine.updates, sizeof entries);
    for (uint32_t index = 0; index < count; ++index) {
        const sRtUpdateEntry& entry = entries[index];
        if (entry.id == id && entry.callback != nullptr) entry.callback(id, object->objectClass, object, entry.user);
    }
}
