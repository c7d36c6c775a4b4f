#include "net/engine/RtMessages.h"

#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtTime.h"

namespace {

// The object a message concerns, recorded with it for recovery.
template <class Record>
uint32_t RecoveryObject(const Record&) {
    return 0;
}
uint32_t RecoveryObject(const MSG_OBJECT_CREATE& record) { return record.objectId; }
uint32_t RecoveryObject(const MSG_OBJECT_DELETE& record) { return record.objectId; }
uint32_t RecoveryObject(const MSG_REAL_UPDATE& record) { return record.object; }

template <class Record>
int32_t SendRecord(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    if (desc.record == nullptr) return -1;
    const Record& record = *static_cast<const Record*>(desc.record);
    if (msg_EncodeMessage(desc.type, record, static_cast<uint16_t>(rtt_NetTime()), buffer, size) != 1) {
        log_Printf("MSG: %s message cannot be sent\n", msg_TypeName(desc.type));
        return -1;
    }
    if (desc.type != MSG_ID_LOOK_FOR_SERVERS) {
        msg_SaveRecovery(socketId, record.header.sequence, desc.type, RecoveryObject(record));
    }
    desc.length = size;
    return 1;
}

template <class Record>
int32_t PostRecord(int32_t socketId, sRtMsgDesc& desc) {
    uint32_t size = 0;
    if (SendRecord<Record>(socketId, desc, msg_SendBuffer(), size) != 1) return -1;
    return msg_Write(socketId, msg_SendBuffer(), size);
}

bool BodyFits(const sRtMsgDesc& desc, uint32_t bodyBytes) {
    if (desc.record != nullptr && desc.length >= RT_MSG_HEADER_SIZE && desc.length <= RT_MSG_MAX_SIZE &&
        desc.length - RT_MSG_HEADER_SIZE <= bodyBytes) {
        return true;
    }
    log_Printf("MSG: %s message of size %u dropped, %u body bytes received\n", msg_TypeName(desc.type), desc.length,
               bodyBytes);
    return false;
}

template <class Record>
int32_t RecvRecord(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    if (!BodyFits(desc, bodyBytes)) return -1;
    if (msg_DecodeBody(body, desc.length - RT_MSG_HEADER_SIZE, *static_cast<Record*>(desc.record)) != 1) {
        log_Printf("MSG: malformed %s message of size %u dropped\n", msg_TypeName(desc.type), desc.length);
        return -1;
    }
    return 1;
}

}  // namespace

int32_t msg_Post(int32_t socketId, sRtMsgDesc& desc) {
    switch (desc.type) {
        case MSG_ID_MACHINE_TYPE: return PostRecord<MSG_MACHINE_TYPE>(socketId, desc);
        case MSG_ID_PING: return PostRecord<MSG_HEADER_ONLY>(socketId, desc);
        case MSG_ID_NET_TIME: return PostRecord<MSG_HEADER_ONLY>(socketId, desc);
        case MSG_ID_NET_OFFSET: return PostRecord<MSG_NET_OFFSET>(socketId, desc);
        case MSG_ID_RETRANSMIT: return PostRecord<MSG_RETRANSMIT>(socketId, desc);
        case MSG_ID_VERIFICATION: return PostRecord<MSG_VERIFICATION>(socketId, desc);
        case MSG_ID_OPEN_CHANNEL: return PostRecord<MSG_OPEN_CHANNEL>(socketId, desc);
        case MSG_ID_CLOSE_CHANNEL: return PostRecord<MSG_CLOSE_CHANNEL>(socketId, desc);
        case MSG_ID_FILTER_DATA: return PostRecord<MSG_FILTER_DATA>(socketId, desc);
        case MSG_ID_OBJECT_CREATE: return PostRecord<MSG_OBJECT_CREATE>(socketId, desc);
        case MSG_ID_OBJECT_DELETE: return PostRecord<MSG_OBJECT_DELETE>(socketId, desc);
        case MSG_ID_OBJECT_CONTROL: return PostRecord<MSG_OBJECT_CONTROL>(socketId, desc);
        case MSG_ID_OBJECT_TYPE: return PostRecord<MSG_OBJECT_TYPE>(socketId, desc);
        case MSG_ID_UNIQUE_ID: return PostRecord<MSG_UNIQUE_ID>(socketId, desc);
        case MSG_ID_TX_REQUEST: return PostRecord<MSG_TX_REQUEST>(socketId, desc);
        case MSG_ID_NAME: return PostRecord<MSG_NAME>(socketId, desc);
        case MSG_ID_NAME_RESULT: return PostRecord<MSG_NAME_RESULT>(socketId, desc);
        case MSG_ID_REAL_UPDATE: return PostRecord<MSG_REAL_UPDATE>(socketId, desc);
        case MSG_ID_EVENT_UPDATE: return PostRecord<MSG_EVENT_UPDATE>(socketId, desc);
        case MSG_ID_DATA_UPDATE: return PostRecord<MSG_DATA_UPDATE>(socketId, desc);
        case MSG_ID_TEXT_WRITE: return PostRecord<MSG_TEXT_WRITE>(socketId, desc);
        case MSG_ID_OBJ_ID_LIST: return PostRecord<MSG_OBJ_ID_LIST>(socketId, desc);
        case MSG_ID_FOUND_MASTER: return PostRecord<MSG_FOUND_MASTER>(socketId, desc);
        case MSG_ID_FWD_MASTER: return PostRecord<MSG_FWD_MASTER>(socketId, desc);
        case MSG_ID_SEND_MASTER_RESULT: return PostRecord<MSG_SEND_MASTER_RESULT>(socketId, desc);
        case MSG_ID_STREAMING_DATA_UPDATE: return PostRecord<MSG_STREAMING_DATA_UPDATE>(socketId, desc);
        case MSG_ID_LOOK_FOR_SERVERS: return PostRecord<MSG_LOOK_FOR_SERVERS>(socketId, desc);
        case MSG_ID_BANDWIDTH_VALUE: return PostRecord<MSG_BANDWIDTH_VALUE>(socketId, desc);
        default: return -1;
    }
}

int32_t msg_Send(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    switch (desc.type) {
        case MSG_ID_MACHINE_TYPE: return SendRecord<MSG_MACHINE_TYPE>(socketId, desc, buffer, size);
        case MSG_ID_PING: return SendRecord<MSG_HEADER_ONLY>(socketId, desc, buffer, size);
        case MSG_ID_NET_TIME: return SendRecord<MSG_HEADER_ONLY>(socketId, desc, buffer, size);
        case MSG_ID_NET_OFFSET: return SendRecord<MSG_NET_OFFSET>(socketId, desc, buffer, size);
        case MSG_ID_RETRANSMIT: return SendRecord<MSG_RETRANSMIT>(socketId, desc, buffer, size);
        case MSG_ID_VERIFICATION: return SendRecord<MSG_VERIFICATION>(socketId, desc, buffer, size);
        case MSG_ID_OPEN_CHANNEL: return SendRecord<MSG_OPEN_CHANNEL>(socketId, desc, buffer, size);
        case MSG_ID_CLOSE_CHANNEL: return SendRecord<MSG_CLOSE_CHANNEL>(socketId, desc, buffer, size);
        case MSG_ID_FILTER_DATA: return SendRecord<MSG_FILTER_DATA>(socketId, desc, buffer, size);
        case MSG_ID_OBJECT_CREATE: return SendRecord<MSG_OBJECT_CREATE>(socketId, desc, buffer, size);
        case MSG_ID_OBJECT_DELETE: return SendRecord<MSG_OBJECT_DELETE>(socketId, desc, buffer, size);
        case MSG_ID_OBJECT_CONTROL: return SendRecord<MSG_OBJECT_CONTROL>(socketId, desc, buffer, size);
        case MSG_ID_OBJECT_TYPE: return SendRecord<MSG_OBJECT_TYPE>(socketId, desc, buffer, size);
        case MSG_ID_UNIQUE_ID: return SendRecord<MSG_UNIQUE_ID>(socketId, desc, buffer, size);
        case MSG_ID_TX_REQUEST: return SendRecord<MSG_TX_REQUEST>(socketId, desc, buffer, size);
        case MSG_ID_NAME: return SendRecord<MSG_NAME>(socketId, desc, buffer, size);
        case MSG_ID_NAME_RESULT: return SendRecord<MSG_NAME_RESULT>(socketId, desc, buffer, size);
        case MSG_ID_REAL_UPDATE: return SendRecord<MSG_REAL_UPDATE>(socketId, desc, buffer, size);
        case MSG_ID_EVENT_UPDATE: return SendRecord<MSG_EVENT_UPDATE>(socketId, desc, buffer, size);
        case MSG_ID_DATA_UPDATE: return SendRecord<MSG_DATA_UPDATE>(socketId, desc, buffer, size);
        case MSG_ID_TEXT_WRITE: return SendRecord<MSG_TEXT_WRITE>(socketId, desc, buffer, size);
        case MSG_ID_OBJ_ID_LIST: return SendRecord<MSG_OBJ_ID_LIST>(socketId, desc, buffer, size);
        case MSG_ID_FOUND_MASTER: return SendRecord<MSG_FOUND_MASTER>(socketId, desc, buffer, size);
        case MSG_ID_FWD_MASTER: return SendRecord<MSG_FWD_MASTER>(socketId, desc, buffer, size);
        case MSG_ID_SEND_MASTER_RESULT: return SendRecord<MSG_SEND_MASTER_RESULT>(socketId, desc, buffer, size);
        case MSG_ID_STREAMING_DATA_UPDATE: return SendRecord<MSG_STREAMING_DATA_UPDATE>(socketId, desc, buffer, size);
        case MSG_ID_LOOK_FOR_SERVERS: return SendRecord<MSG_LOOK_FOR_SERVERS>(socketId, desc, buffer, size);
        case MSG_ID_BANDWIDTH_VALUE: return SendRecord<MSG_BANDWIDTH_VALUE>(socketId, desc, buffer, size);
        default: return -1;
    }
}

int32_t msg_Recv(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    switch (desc.type) {
        case MSG_ID_MACHINE_TYPE: return RecvRecord<MSG_MACHINE_TYPE>(desc, body, bodyBytes);
        case MSG_ID_PING: return RecvRecord<MSG_HEADER_ONLY>(desc, body, bodyBytes);
        case MSG_ID_NET_TIME: return RecvRecord<MSG_HEADER_ONLY>(desc, body, bodyBytes);
        case MSG_ID_NET_OFFSET: return RecvRecord<MSG_NET_OFFSET>(desc, body, bodyBytes);
        case MSG_ID_RETRANSMIT: return RecvRecord<MSG_RETRANSMIT>(desc, body, bodyBytes);
        case MSG_ID_VERIFICATION: return RecvRecord<MSG_VERIFICATION>(desc, body, bodyBytes);
        case MSG_ID_OPEN_CHANNEL: return RecvRecord<MSG_OPEN_CHANNEL>(desc, body, bodyBytes);
        case MSG_ID_CLOSE_CHANNEL: return RecvRecord<MSG_CLOSE_CHANNEL>(desc, body, bodyBytes);
        case MSG_ID_FILTER_DATA: return RecvRecord<MSG_FILTER_DATA>(desc, body, bodyBytes);
        case MSG_ID_OBJECT_CREATE: return RecvRecord<MSG_OBJECT_CREATE>(desc, body, bodyBytes);
        case MSG_ID_OBJECT_DELETE: return RecvRecord<MSG_OBJECT_DELETE>(desc, body, bodyBytes);
        case MSG_ID_OBJECT_CONTROL: return RecvRecord<MSG_OBJECT_CONTROL>(desc, body, bodyBytes);
        case MSG_ID_OBJECT_TYPE: return RecvRecord<MSG_OBJECT_TYPE>(desc, body, bodyBytes);
        case MSG_ID_UNIQUE_ID: return RecvRecord<MSG_UNIQUE_ID>(desc, body, bodyBytes);
        case MSG_ID_TX_REQUEST: return RecvRecord<MSG_TX_REQUEST>(desc, body, bodyBytes);
        case MSG_ID_NAME: return RecvRecord<MSG_NAME>(desc, body, bodyBytes);
        case MSG_ID_NAME_RESULT: return RecvRecord<MSG_NAME_RESULT>(desc, body, bodyBytes);
        case MSG_ID_REAL_UPDATE: return RecvRecord<MSG_REAL_UPDATE>(desc, body, bodyBytes);
        case MSG_ID_EVENT_UPDATE: return RecvRecord<MSG_EVENT_UPDATE>(desc, body, bodyBytes);
        case MSG_ID_DATA_UPDATE: return RecvRecord<MSG_DATA_UPDATE>(desc, body, bodyBytes);
        case MSG_ID_TEXT_WRITE: return RecvRecord<MSG_TEXT_WRITE>(desc, body, bodyBytes);
        case MSG_ID_OBJ_ID_LIST: return RecvRecord<MSG_OBJ_ID_LIST>(desc, body, bodyBytes);
        case MSG_ID_FOUND_MASTER: return RecvRecord<MSG_FOUND_MASTER>(desc, body, bodyBytes);
        case MSG_ID_FWD_MASTER: return RecvRecord<MSG_FWD_MASTER>(desc, body, bodyBytes);
        case MSG_ID_SEND_MASTER_RESULT: return RecvRecord<MSG_SEND_MASTER_RESULT>(desc, body, bodyBytes);
        case MSG_ID_STREAMING_DATA_UPDATE: return RecvRecord<MSG_STREAMING_DATA_UPDATE>(desc, body, bodyBytes);
        case MSG_ID_LOOK_FOR_SERVERS: return RecvRecord<MSG_LOOK_FOR_SERVERS>(desc, body, bodyBytes);
        case MSG_ID_BANDWIDTH_VALUE: return RecvRecord<MSG_BANDWIDTH_VALUE>(desc, body, bodyBytes);
        case MSG_ID_SERVER_BEACON: return msg_RecvServerBeacon(desc, body, bodyBytes);
        default: return -1;
    }
}

int32_t msg_RecvServerBeacon(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    if (!BodyFits(desc, bodyBytes)) return -1;
    ByteReader reader(body, desc.length - RT_MSG_HEADER_SIZE);
    if (!msg_UnpackServerBeacon(reader, *static_cast<sRtServerInfo*>(desc.record))) {
        log_Printf("MSG: server beacon reply of size %u dropped\n", desc.length);
        return -1;
    }
    return 1;
}

const char* msg_TypeName(uint8_t type) {
    switch (type) {
        case 1: return "MACHINE TYPE";
        case 2: return "PING";
        case 3: return "NET TIME";
        case 4: return "NET OFFSET";
        case 5: return "RETRANSMIT";
        case 6: return "VERIFICATION";
        case 7: return "OPEN CHANNEL";
        case 8: return "CLOSE CHANNEL";
        case 9: return "FILTER DATA";
        case 15: return "OBJ CREATE";
        case 16: return "OBJ DELETE";
        case 17: return "OBJ SUPPRESS";
        case 18: return "OBJ CONTROL";
        case 19: return "OBJ TYPE";
        case 20: return "UNIQUE ID";
        case 21: return "TX REQUEST";
        case 22: return "NAME";
        case 23: return "NAME RESULT";
        case 25: return "REAL UPDATE";
        case 26: return "EVENT UPDATE";
        case 27: return "DATA UPDATE";
        case 28: return "TEXT WRITE";
        case 29: return "OBJ ID LIST";
        case 35: return "AM MASTER";
        case 36: return "FIND MASTER";
        case 37: return "FOUND MASTER";
        case 38: return "CALL MASTER";
        case 39: return "FWD MASTER";
        case 40: return "MASTER RESULT";
        case 41: return "FWD MASTER RESULT";
        case 42: return "STREAMING DATA UPDATE";
        case 43: return "LOOK FOR SERVERS";
        case 44: return "SERVER BEACON";
        case 45: return "BANDWIDTH";
        case 46: return "BANDWIDTH VALUE";
        default: return "UNKNOWN";
    }
}

int32_t msg_PostMachineType(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_MACHINE_TYPE>(socketId, desc); }
int32_t msg_SendMachineType(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_MACHINE_TYPE>(socketId, desc, buffer, size);
}
int32_t msg_PostPing(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_HEADER_ONLY>(socketId, desc); }
int32_t msg_SendPing(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_HEADER_ONLY>(socketId, desc, buffer, size);
}
int32_t msg_PostNetTime(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_HEADER_ONLY>(socketId, desc); }
int32_t msg_SendNetTime(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_HEADER_ONLY>(socketId, desc, buffer, size);
}
int32_t msg_PostRetransmit(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_RETRANSMIT>(socketId, desc); }
int32_t msg_SendRetransmit(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_RETRANSMIT>(socketId, desc, buffer, size);
}
int32_t msg_PostOpenChannel(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_OPEN_CHANNEL>(socketId, desc); }
int32_t msg_SendOpenChannel(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_OPEN_CHANNEL>(socketId, desc, buffer, size);
}
int32_t msg_PostCloseChannel(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_CLOSE_CHANNEL>(socketId, desc); }
int32_t msg_SendCloseChannel(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_CLOSE_CHANNEL>(socketId, desc, buffer, size);
}
int32_t msg_PostFilterData(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_FILTER_DATA>(socketId, desc); }
int32_t msg_SendFilterData(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_FILTER_DATA>(socketId, desc, buffer, size);
}
int32_t msg_PostObjectCreate(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_OBJECT_CREATE>(socketId, desc); }
int32_t msg_SendObjectCreate(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_OBJECT_CREATE>(socketId, desc, buffer, size);
}
int32_t msg_PostObjectDelete(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_OBJECT_DELETE>(socketId, desc); }
int32_t msg_SendObjectDelete(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_OBJECT_DELETE>(socketId, desc, buffer, size);
}
int32_t msg_PostObjectControl(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_OBJECT_CONTROL>(socketId, desc); }
int32_t msg_SendObjectControl(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_OBJECT_CONTROL>(socketId, desc, buffer, size);
}
int32_t msg_PostTxRequest(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_TX_REQUEST>(socketId, desc); }
int32_t msg_SendTxRequest(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_TX_REQUEST>(socketId, desc, buffer, size);
}
int32_t msg_PostRealUpdate(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_REAL_UPDATE>(socketId, desc); }
int32_t msg_SendRealUpdate(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_REAL_UPDATE>(socketId, desc, buffer, size);
}
int32_t msg_PostDataUpdate(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_DATA_UPDATE>(socketId, desc); }
int32_t msg_SendDataUpdate(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_DATA_UPDATE>(socketId, desc, buffer, size);
}
int32_t msg_PostObjIdList(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_OBJ_ID_LIST>(socketId, desc); }
int32_t msg_SendObjIdList(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_OBJ_ID_LIST>(socketId, desc, buffer, size);
}
int32_t msg_PostLookForServers(int32_t socketId, sRtMsgDesc& desc) { return PostRecord<MSG_LOOK_FOR_SERVERS>(socketId, desc); }
int32_t msg_SendLookForServers(int32_t socketId, sRtMsgDesc& desc, uint8_t* buffer, uint32_t& size) {
    return SendRecord<MSG_LOOK_FOR_SERVERS>(socketId, desc, buffer, size);
}

int32_t msg_RecvMachineType(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_MACHINE_TYPE>(desc, body, bodyBytes);
}
int32_t msg_RecvNetOffset(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_NET_OFFSET>(desc, body, bodyBytes);
}
int32_t msg_RecvRetransmit(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_RETRANSMIT>(desc, body, bodyBytes);
}
int32_t msg_RecvVerification(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_VERIFICATION>(desc, body, bodyBytes);
}
int32_t msg_RecvObjectCreate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_OBJECT_CREATE>(desc, body, bodyBytes);
}
int32_t msg_RecvObjectDelete(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_OBJECT_DELETE>(desc, body, bodyBytes);
}
int32_t msg_RecvObjectControl(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_OBJECT_CONTROL>(desc, body, bodyBytes);
}
int32_t msg_RecvObjectType(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_OBJECT_TYPE>(desc, body, bodyBytes);
}
int32_t msg_RecvUniqueId(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_UNIQUE_ID>(desc, body, bodyBytes);
}
int32_t msg_RecvName(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_NAME>(desc, body, bodyBytes);
}
int32_t msg_RecvNameResult(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_NAME_RESULT>(desc, body, bodyBytes);
}
int32_t msg_RecvRealUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_REAL_UPDATE>(desc, body, bodyBytes);
}
int32_t msg_RecvEventUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_EVENT_UPDATE>(desc, body, bodyBytes);
}
int32_t msg_RecvDataUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_DATA_UPDATE>(desc, body, bodyBytes);
}
int32_t msg_RecvTextWrite(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_TEXT_WRITE>(desc, body, bodyBytes);
}
int32_t msg_RecvObjIdList(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_OBJ_ID_LIST>(desc, body, bodyBytes);
}
int32_t msg_RecvStreamingDataUpdate(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_STREAMING_DATA_UPDATE>(desc, body, bodyBytes);
}
int32_t msg_RecvFoundMaster(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_FOUND_MASTER>(desc, body, bodyBytes);
}
int32_t msg_RecvFwdMaster(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_FWD_MASTER>(desc, body, bodyBytes);
}
int32_t msg_RecvSendMasterResult(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_SEND_MASTER_RESULT>(desc, body, bodyBytes);
}
int32_t msg_RecvBandwidthValue(sRtMsgDesc& desc, const uint8_t* body, uint32_t bodyBytes) {
    return RecvRecord<MSG_BANDWIDTH_VALUE>(desc, body, bodyBytes);
}
