#include "net/engine/RtMsgHeader.h"

#include "net/engine/RtLog.h"
#include "net/engine/RtMsgWriter.h"
#include "net/engine/RtTime.h"

uint32_t msg_sizeof(uint32_t type) {
    switch (type & 0xFF) {
        case 1: return 48;
        case 2:
        case 3:
        case 47: return 6;
        case 4:
        case 5:
        case 6:
        case 36: return 8;
        case 7:
        case 8:
        case 16:
        case 37: return 12;
        case 9: return 348;
        case 15: return 316;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 23: return 16;
        case 22:
        case 29: return 36;
        case 25: return 180;
        case 26: return 108;
        case 27: return 236;
        case 28: return 96;
        case 35: return 10;
        case 38:
        case 39:
        case 40:
        case 41: return 20;
        default:
            log_Console("weird msg type in msg_sizeof()\n");
            return 0;
    }
}

bool msg_IsCounted(uint8_t type) {
    switch (type) {
        case MSG_ID_FILTER_DATA:
        case MSG_ID_OBJECT_CREATE:
        case MSG_ID_REAL_UPDATE:
        case MSG_ID_EVENT_UPDATE:
        case MSG_ID_DATA_UPDATE:
        case MSG_ID_OBJ_ID_LIST:
        case MSG_ID_FWD_MASTER:
        case MSG_ID_SEND_MASTER_RESULT:
        case MSG_ID_STREAMING_DATA_UPDATE:
        case MSG_ID_LOOK_FOR_SERVERS:
        case MSG_ID_SERVER_BEACON:
        case MSG_ID_BANDWIDTH:
        case MSG_ID_BANDWIDTH_VALUE: return true;
        default: return false;
    }
}

uint8_t msg_ComputeChecksum(const uint8_t* message, uint8_t size) {
    uint32_t sum = 0;
    for (uint32_t offset = 2; offset < size; ++offset) {
        sum += message[offset];
        if (sum > 0xFF) sum = (sum & 0xFF) + 1;
    }
    return static_cast<uint8_t>(sum);
}

int32_t msg_ValidateChecksum(const uint8_t* message, uint8_t size, uint8_t checksum) {
    const uint8_t computed = msg_ComputeChecksum(message, size);
    if (computed == checksum) return 1;
    if (!log_Allow(RT_LIMIT_CHECKSUM)) return 0;
    log_Printf("msg_ValidateChecksum, bad checksum, computed checksum 0x%02x, checksum in msg 0x%02x\n", computed,
               checksum);
    log_Printf("  msg size %d:\n", size);
    for (uint32_t row = 0; row < size; row += 8) {
        uint8_t bytes[8] = {};
        for (uint32_t column = 0; column < 8 && row + column < size; ++column) bytes[column] = message[row + column];
        log_Printf("    0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x\n", bytes[0], bytes[1], bytes[2],
                   bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    }
    return 0;
}

int32_t msg_CheckMessage(const uint8_t* message, uint8_t size) {
    return msg_ValidateChecksum(message, size, message[1]) == 1 ? 1 : -1;
}

int32_t msg_WriteHeaderAt(uint8_t type, uint8_t sequence, uint16_t time, RtMsgWriter& writer) {
    writer.Zeros(2);
    writer.U8(sequence);
    writer.U8(type);
    writer.U16(time);
    return 1;
}

int32_t msg_WriteHeader(uint8_t type, uint8_t sequence, RtMsgWriter& writer) {
    return msg_WriteHeaderAt(type, sequence, static_cast<uint16_t>(rtt_NetTime()), writer);
}

int32_t msg_Finish(uint8_t* message, uint8_t size) {
    message[0] = size;
    message[1] = msg_ComputeChecksum(message, size);
    return 1;
}

sRtMsgHeader msg_ReadHeader(const uint8_t* message) {
    sRtMsgHeader header;
    header.size = message[0];
    header.checksum = message[1];
    header.sequence = message[2];
    header.type = message[3];
    header.time = static_cast<uint16_t>(message[4] | (message[5] << 8));
    return header;
}

int32_t msg_CopyHeader(const uint8_t* message, sRtMsgHeader& record) {
    const sRtMsgHeader header = msg_ReadHeader(message);
    record.size = header.size;
    record.type = header.type;
    record.time = header.time;
    return 1;
}
