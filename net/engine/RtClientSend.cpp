/*
 * Sends messages by way of clt_SendMessage, which finds the connection of the socket, stamps its
 * sequence number, posts the record and counts it. The functions below it build a record, wrap it
 * in an sRtMsgDesc on the stack and hand it over, so the record has to live only until the call
 * returns. A failed send shows in the result and in g_RtEngine.tcp.open.
 */
#include "net/engine/RtClientSend.h"

#include "net/engine/RtLog.h"
#include "net/engine/RtMessageModule.h"
#include "net/engine/RtMessages.h"
#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtState.h"

namespace {

// Server types: named in the log, but the client has nothing to post.
bool IsServerOnly(uint8_t type) { return type == MSG_ID_UNIQUE_ID || type == MSG_ID_NAME_RESULT; }

// Types with a post operation (those without a record fail when posted).
bool CanPost(uint8_t type) {
    switch (type) {
        case MSG_ID_MACHINE_TYPE:
        case MSG_ID_PING:
        case MSG_ID_NET_TIME:
        case MSG_ID_NET_OFFSET:
        case MSG_ID_RETRANSMIT:
        case MSG_ID_OPEN_CHANNEL:
        case MSG_ID_CLOSE_CHANNEL:
        case MSG_ID_FILTER_DATA:
        case MSG_ID_OBJECT_CREATE:
        case MSG_ID_OBJECT_DELETE:
        case MSG_ID_OBJECT_SUPPRESS:
        case MSG_ID_OBJECT_CONTROL:
        case MSG_ID_OBJECT_TYPE:
        case MSG_ID_TX_REQUEST:
        case MSG_ID_NAME:
        case MSG_ID_REAL_UPDATE:
        case MSG_ID_EVENT_UPDATE:
        case MSG_ID_DATA_UPDATE:
        case MSG_ID_TEXT_WRITE:
        case MSG_ID_OBJ_ID_LIST:
        case MSG_ID_AM_MASTER:
        case MSG_ID_FIND_MASTER:
        case MSG_ID_CALL_MASTER:
        case MSG_ID_MASTER_RESULT:
        case MSG_ID_STREAMING_DATA_UPDATE:
        case MSG_ID_LOOK_FOR_SERVERS:
        case MSG_ID_BANDWIDTH:
        case MSG_ID_BANDWIDTH_VALUE: return true;
        default: return false;
    }
}

}  // namespace

int32_t clt_SendMessage(int32_t socketId, sRtMsgDesc& desc) {
    sRtConnection* connection = rt_ConnectionOf(socketId);
    if (connection == nullptr || desc.record == nullptr) return -1;
    const uint8_t type = desc.type;
    // Server types count as known for the log but can't be posted, so they end in -1 like unknown
    // ones.
    const bool known = CanPost(type) || IsServerOnly(type);
    if (log_DebugOn(RT_DEBUG_SEND)) {
        if (!known) {
            log_Printf("CLV: Unknown message header (type %d).\n", type);
        } else if (type == MSG_ID_CLOSE_CHANNEL) {
            log_Printf("CLT: Sending CLOSE message\n");
        } else if (type != MSG_ID_OPEN_CHANNEL) {
            log_Printf("CLT: Sending %s message\n", msg_TypeName(type));
        }
    }
    int32_t result = -1;
    if (CanPost(type)) {
        // The cast needs the header at the very start of the record. The number is used up even
        // when the post then fails, while a type that can't be posted takes none.
        static_cast<sRtMsgHeader*>(desc.record)->sequence = connection->sendSequence++;
        result = msg_Post(socketId, desc);
    }
    // Counted whatever the result. The length is read after the post; the senders in this file
    // pass 0 for it.
    msg_UpdateMetrics(1, type, static_cast<uint8_t>(desc.length), RT_METRIC_SENT);
    if (result == 1) return 1;
    // This happens for a failure on the UDP or PING socket too. The TCP socket itself stays until
    // clt_CreateTcpConn closes and replaces it.
    g_RtEngine.tcp.open = false;
    return -1;
}

namespace {

// Fills what both MACHINE TYPE senders share; fields not set here or by the sender keep the
// record's initial values.
MSG_MACHINE_TYPE ClientMachineType() {
    MSG_MACHINE_TYPE record;
    record.header.type = MSG_ID_MACHINE_TYPE;
    record.machine = g_RtEngine.machineType;
    record.versionMajor = g_RtEngine.version[0];
    record.versionMinor = g_RtEngine.version[1];
    record.versionBuild = g_RtEngine.version[2];
    return record;
}

}  // namespace

int32_t clt_SendNetTime() {
    MSG_HEADER_ONLY record;
    record.header.type = MSG_ID_NET_TIME;
    sRtMsgDesc desc{MSG_ID_NET_TIME, 0, &record};
    return clt_SendMessage(g_RtEngine.updateChannel, desc);
}

int32_t clt_SendMachineType(uint16_t worldId, uint16_t udpPort) {
    MSG_MACHINE_TYPE record = ClientMachineType();
    // The custom field has two uses: the UDP port here, the ping count in clt_SendPingMachineType.
    record.custom = udpPort;
    record.clientObjects = g_RtEngine.maxClientObjects;
    record.serverObjects = g_RtEngine.maxServerObjects;
    record.worldId = worldId;
    // Copies the whole array, including what follows the text, so the name field must be at least
    // as long as serverAddress.
    for (uint32_t index = 0; index < sizeof g_RtEngine.serverAddress; ++index) {
        record.name[index] = g_RtEngine.serverAddress[index];
    }
    sRtMsgDesc desc{MSG_ID_MACHINE_TYPE, 0, &record};
    return clt_SendMessage(g_RtEngine.tcp.socketId, desc);
}

int32_t clt_SendPingMachineType(int32_t socketId, uint32_t pingCount) {
    MSG_MACHINE_TYPE record = ClientMachineType();
    record.custom = pingCount;
    sRtMsgDesc desc{MSG_ID_MACHINE_TYPE, 0, &record};
    return clt_SendMessage(socketId, desc);
}
