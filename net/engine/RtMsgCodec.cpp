#include "net/engine/RtMsgCodec.h"

#include <cstring>

#include "net/engine/RtLog.h"
#include "net/engine/RtSockets.h"

namespace {

void WriteVector(RtMsgWriter& writer, const float (&vector)[3]) {
    for (float value : vector) writer.F32(value);
}

void ReadVector(ByteReader& reader, float (&vector)[3]) {
    for (float& value : vector) value = reader.F32();
}

void WriteIds(RtMsgWriter& writer, const uint32_t* ids, uint32_t count) {
    for (uint32_t index = 0; index < count; ++index) writer.U32(ids[index]);
}

void ReadIds(ByteReader& reader, uint32_t* ids, uint32_t count) {
    for (uint32_t index = 0; index < count; ++index) ids[index] = reader.U32();
}

// Reads a size or count byte that must not pass the limit.
bool ReadBounded(ByteReader& reader, uint8_t& value, uint32_t limit) {
    value = reader.U8();
    if (value > limit) reader.Fail();
    return reader.Ok();
}

bool PackDataArea(const sRtDataArea& data, RtMsgWriter& writer) {
    if (data.dataLength > OBJ_MAX_DATA) return false;
    writer.U8(data.dataLength);
    writer.Bytes(data.data, 3);
    writer.Bytes(data.data, data.dataLength);
    return true;
}

bool UnpackDataArea(ByteReader& reader, sRtDataArea& data) {
    if (!ReadBounded(reader, data.dataLength, OBJ_MAX_DATA)) return false;
    reader.Bytes(data.data, 3);
    reader.Bytes(data.data, data.dataLength);
    return reader.Ok();
}

bool PackRealArea(const sRtRealArea& real, RtMsgWriter& writer) {
    if (real.gpSize > OBJ_MAX_GP_SIZE) return false;
    const uint32_t gpBytes = obj_GpBytes(real.gpSize);
    writer.U32(real.userWord);
    WriteVector(writer, real.position);
    WriteVector(writer, real.velocity);
    WriteVector(writer, real.acceleration);
    writer.U8(real.gpSize);
    writer.Bytes(real.gpData, gpBytes);
    writer.Bytes(real.gpRates, gpBytes);
    return true;
}

bool UnpackRealArea(ByteReader& reader, sRtRealArea& real) {
    real.userWord = reader.U32();
    ReadVector(reader, real.position);
    ReadVector(reader, real.velocity);
    ReadVector(reader, real.acceleration);
    if (!ReadBounded(reader, real.gpSize, OBJ_MAX_GP_SIZE)) return false;
    const uint32_t gpBytes = obj_GpBytes(real.gpSize);
    reader.Bytes(real.gpData, gpBytes);
    reader.Bytes(real.gpRates, gpBytes);
    real.childCount = 0;
    return reader.Ok();
}

bool PackEventArea(const sRtEventArea& event, RtMsgWriter& writer) {
    if (event.gpSize > OBJ_MAX_GP_SIZE || event.directedCount > OBJ_MAX_LIST) return false;
    writer.U32(event.timeout);
    writer.U32(event.appearance);
    WriteVector(writer, event.location);
    WriteVector(writer, event.velocity);
    writer.U8(event.gpSize);
    writer.Bytes(event.gpData, OBJ_GP_BYTES);
    writer.U8(event.directedCount);
    if (event.directedCount != 0) WriteIds(writer, event.directed, OBJ_MAX_LIST);
    return true;
}

bool UnpackEventArea(ByteReader& reader, sRtEventArea& event) {
    event.timeout = reader.U32();
    event.appearance = reader.U32();
    ReadVector(reader, event.location);
    ReadVector(reader, event.velocity);
    if (!ReadBounded(reader, event.gpSize, OBJ_MAX_GP_SIZE)) return false;
    reader.Bytes(event.gpData, OBJ_GP_BYTES);
    if (reader.U8() != 0) ReadIds(reader, event.directed, OBJ_MAX_LIST);
    event.directedCount = 0;
    return reader.Ok();
}

bool PackMaster(const MSG_FWD_MASTER& record, RtMsgWriter& writer) {
    if (record.parameterSize > RT_MAX_MASTER_PARAMETERS) return false;
    writer.U32(record.client);
    writer.U8(record.callId);
    writer.U8(record.function);
    writer.U8(record.parameterSize);
    writer.Bytes(record.parameters, record.parameterSize);
    return true;
}

bool UnpackMaster(ByteReader& reader, MSG_FWD_MASTER& record) {
    record.client = reader.U32();
    record.callId = reader.U8();
    record.function = reader.U8();
    if (!ReadBounded(reader, record.parameterSize, RT_MAX_MASTER_PARAMETERS)) return false;
    return reader.Bytes(record.parameters, record.parameterSize);
}

}  // namespace

bool msg_PackFields(const MSG_HEADER_ONLY&, RtMsgWriter&) { return true; }
bool msg_UnpackFields(ByteReader&, MSG_HEADER_ONLY&) { return true; }

bool msg_PackFields(const MSG_MACHINE_TYPE& record, RtMsgWriter& writer) {
    writer.U8(record.machine);
    writer.U8(record.versionMajor);
    writer.U8(record.versionMinor);
    writer.U8(record.versionBuild);
    writer.U32(record.custom);
    writer.U32(record.clientObjects);
    writer.U32(record.serverObjects);
    writer.U16(record.worldId);
    writer.Bytes(record.name, RT_MACHINE_NAME_SIZE);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_MACHINE_TYPE& record) {
    record.machine = reader.U8();
    record.versionMajor = reader.U8();
    record.versionMinor = reader.U8();
    record.versionBuild = reader.U8();
    record.custom = reader.U32();
    record.clientObjects = reader.U32();
    record.serverObjects = reader.U32();
    record.worldId = reader.U16();
    return reader.Bytes(record.name, RT_MACHINE_NAME_SIZE);
}

bool msg_PackFields(const MSG_NET_OFFSET& record, RtMsgWriter& writer) {
    writer.U16(static_cast<uint16_t>(record.offset));
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_NET_OFFSET& record) {
    record.offset = reader.I16();
    return reader.Ok();
}

bool msg_PackFields(const MSG_RETRANSMIT& record, RtMsgWriter& writer) {
    writer.U8(record.low);
    writer.U8(record.high);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_RETRANSMIT& record) {
    record.low = reader.U8();
    record.high = reader.U8();
    return reader.Ok();
}

bool msg_PackFields(const MSG_VERIFICATION& record, RtMsgWriter& writer) {
    writer.U8(record.value);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_VERIFICATION& record) {
    record.value = reader.U8();
    return reader.Ok();
}

bool msg_PackFields(const MSG_OPEN_CHANNEL& record, RtMsgWriter& writer) {
    writer.U8(record.channel);
    writer.U32(record.reserved);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_OPEN_CHANNEL& record) {
    record.channel = reader.U8();
    record.reserved = reader.U32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_CLOSE_CHANNEL& record, RtMsgWriter& writer) {
    writer.U32(record.reserved);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_CLOSE_CHANNEL& record) {
    record.reserved = reader.U32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_FILTER_DATA& record, RtMsgWriter& writer) {
    if (record.termCount > RT_MAX_FILTER_TERMS) return false;
    writer.U32(record.objectId);
    for (uint32_t word : record.filter) writer.U32(word);
    writer.U8(record.termCount);
    for (uint32_t index = 0; index < record.termCount; ++index) {
        const sRtFilterTerm& term = record.terms[index];
        writer.U8(term.first);
        writer.U32(term.second);
        writer.U32(term.third);
        writer.U8(term.fourth);
    }
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_FILTER_DATA& record) {
    record.objectId = reader.U32();
    for (uint32_t& word : record.filter) word = reader.U32();
    if (!ReadBounded(reader, record.termCount, RT_MAX_FILTER_TERMS)) return false;
    for (uint32_t index = 0; index < record.termCount; ++index) {
        sRtFilterTerm& term = record.terms[index];
        term.first = reader.U8();
        term.second = reader.U32();
        term.third = reader.U32();
        term.fourth = reader.U8();
    }
    return reader.Ok();
}

bool msg_PackFields(const MSG_OBJECT_CREATE& record, RtMsgWriter& writer) {
    const sRtObject& object = record.object;
    writer.U32(record.objectId);
    writer.U8(object.objectClass);
    writer.U32(static_cast<uint32_t>(object.type));
    writer.U32(object.id);
    writer.U32(object.uniqueId);
    writer.U32(object.parentId);
    writer.U8(object.transport);
    writer.U16(object.flags);
    writer.U16(static_cast<uint16_t>(object.reckoningTime));
    if (object.flags & OBJ_FLAG_NAMED) writer.Bytes(object.name, OBJ_NAME_SIZE);
    switch (object.objectClass) {
        case OBJ_CLASS_DATA: return PackDataArea(object.area.data, writer);
        case OBJ_CLASS_REAL: return PackRealArea(object.area.real, writer);
        case OBJ_CLASS_EVENT: return PackEventArea(object.area.event, writer);
        case OBJ_CLASS_TEXT: writer.U8(object.area.text.notEmpty); return true;
        default: return true;
    }
}

bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_CREATE& record) {
    sRtObject& object = record.object;
    object = sRtObject();
    record.objectId = reader.U32();
    object.objectClass = reader.U8();
    object.type = reader.I32();
    object.id = reader.U32();
    object.uniqueId = reader.U32();
    object.parentId = reader.U32();
    object.transport = reader.U8();
    object.flags = reader.U16();
    object.reckoningTime = reader.U16();
    object.updateTime = object.reckoningTime;
    if (object.flags & OBJ_FLAG_NAMED) reader.Bytes(object.name, OBJ_NAME_SIZE);
    switch (object.objectClass) {
        case OBJ_CLASS_DATA: return UnpackDataArea(reader, object.area.data);
        case OBJ_CLASS_REAL: return UnpackRealArea(reader, object.area.real);
        case OBJ_CLASS_EVENT: return UnpackEventArea(reader, object.area.event);
        case OBJ_CLASS_TEXT:
            reader.U8();
            object.area.text = sRtTextArea{};
            return reader.Ok();
        case OBJ_CLASS_SDATA:
            object.area.sdata = sRtSDataArea{};
            return reader.Ok();
        default: return reader.Ok();
    }
}

bool msg_PackFields(const MSG_OBJECT_DELETE& record, RtMsgWriter& writer) {
    writer.U32(record.objectId);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_DELETE& record) {
    record.objectId = reader.U32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_OBJECT_CONTROL& record, RtMsgWriter& writer) {
    writer.U32(record.object);
    writer.U8(record.control);
    writer.U8(record.transport);
    writer.U16(record.method);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_CONTROL& record) {
    record.object = reader.U32();
    record.control = reader.U8();
    record.transport = reader.U8();
    record.method = reader.U16();
    return reader.Ok();
}

bool msg_PackFields(const MSG_OBJECT_TYPE& record, RtMsgWriter& writer) {
    writer.U32(record.object);
    writer.U32(static_cast<uint32_t>(record.type));
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_OBJECT_TYPE& record) {
    record.object = reader.U32();
    record.type = reader.I32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_UNIQUE_ID& record, RtMsgWriter& writer) {
    writer.U32(record.object);
    writer.U32(record.uniqueId);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_UNIQUE_ID& record) {
    record.object = reader.U32();
    record.uniqueId = reader.U32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_TX_REQUEST& record, RtMsgWriter& writer) {
    writer.U8(record.request);
    writer.U32(record.object);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_TX_REQUEST& record) {
    record.request = reader.U8();
    record.object = reader.U32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_NAME& record, RtMsgWriter& writer) {
    writer.U32(record.object);
    writer.U8(record.flag);
    writer.Bytes(record.name, OBJ_NAME_SIZE);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_NAME& record) {
    record.object = reader.U32();
    record.flag = reader.U8();
    return reader.Bytes(record.name, OBJ_NAME_SIZE);
}

bool msg_PackFields(const MSG_NAME_RESULT& record, RtMsgWriter& writer) {
    writer.U32(record.object);
    writer.U8(record.status);
    writer.U8(record.selector);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_NAME_RESULT& record) {
    record.object = reader.U32();
    record.status = reader.U8();
    record.selector = reader.U8();
    return reader.Ok();
}

bool msg_PackFields(const MSG_REAL_UPDATE& record, RtMsgWriter& writer) {
    uint8_t selector = record.selector;
    if (selector == 0) {
        log_Printf("MSG: no instance variables selected\n");
        return false;
    }
    if (selector & (REAL_SEL_GP_DATA | REAL_SEL_GP_RATES)) selector |= REAL_SEL_GP_SIZE;
    const sRtRealArea& real = record.real;
    if ((selector & REAL_SEL_GP_SIZE) && real.gpSize > OBJ_MAX_GP_SIZE) return false;
    const uint32_t gpBytes = obj_GpBytes(real.gpSize);
    writer.U16(record.time);
    writer.U32(record.object);
    writer.U8(selector);
    if (selector & REAL_SEL_USER) writer.U32(real.userWord);
    if (selector & REAL_SEL_POSITION) WriteVector(writer, real.position);
    if (selector & REAL_SEL_VELOCITY) WriteVector(writer, real.velocity);
    if (selector & REAL_SEL_ACCELERATION) WriteVector(writer, real.acceleration);
    if (selector & REAL_SEL_GP_SIZE) writer.U8(real.gpSize);
    if (selector & REAL_SEL_GP_DATA) writer.Bytes(real.gpData, gpBytes);
    if (selector & REAL_SEL_GP_RATES) writer.Bytes(real.gpRates, gpBytes);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_REAL_UPDATE& record) {
    record.time = reader.U16();
    record.object = reader.U32();
    record.selector = reader.U8();
    sRtRealArea& real = record.real;
    real = sRtRealArea{};
    const uint8_t selector = record.selector;
    if (selector & REAL_SEL_USER) real.userWord = reader.U32();
    if (selector & REAL_SEL_POSITION) ReadVector(reader, real.position);
    if (selector & REAL_SEL_VELOCITY) ReadVector(reader, real.velocity);
    if (selector & REAL_SEL_ACCELERATION) ReadVector(reader, real.acceleration);
    if ((selector & REAL_SEL_GP_SIZE) && !ReadBounded(reader, real.gpSize, OBJ_MAX_GP_SIZE)) return false;
    const uint32_t gpBytes = obj_GpBytes(real.gpSize);
    if (selector & REAL_SEL_GP_DATA) reader.Bytes(real.gpData, gpBytes);
    if (selector & REAL_SEL_GP_RATES) reader.Bytes(real.gpRates, gpBytes);
    return reader.Ok();
}

bool msg_PackFields(const MSG_EVENT_UPDATE& record, RtMsgWriter& writer) {
    if (record.gpSize > OBJ_MAX_GP_SIZE) return false;
    writer.U16(record.timestamp);
    writer.U32(record.eventId);
    writer.U32(record.timeout);
    writer.U32(record.appearance);
    WriteVector(writer, record.location);
    WriteVector(writer, record.velocity);
    writer.U8(record.gpSize);
    writer.Bytes(record.gpData, obj_GpBytes(record.gpSize));
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_EVENT_UPDATE& record) {
    record.timestamp = reader.U16();
    record.eventId = reader.U32();
    record.timeout = reader.U32();
    record.appearance = reader.U32();
    ReadVector(reader, record.location);
    ReadVector(reader, record.velocity);
    if (!ReadBounded(reader, record.gpSize, OBJ_MAX_GP_SIZE)) return false;
    return reader.Bytes(record.gpData, obj_GpBytes(record.gpSize));
}

bool msg_PackFields(const MSG_DATA_UPDATE& record, RtMsgWriter& writer) {
    if (record.dataSize > OBJ_MAX_DATA) return false;
    writer.U16(record.timestamp);
    writer.U32(record.dataId);
    writer.U8(record.dataSize);
    writer.Bytes(record.data, record.dataSize);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_DATA_UPDATE& record) {
    record.timestamp = reader.U16();
    record.dataId = reader.U32();
    if (!ReadBounded(reader, record.dataSize, OBJ_MAX_DATA)) return false;
    return reader.Bytes(record.data, record.dataSize);
}

bool msg_PackFields(const MSG_TEXT_WRITE& record, RtMsgWriter& writer) {
    writer.U32(record.textId);
    writer.U8(record.attributes);
    writer.Bytes(record.text, OBJ_TEXT_LENGTH);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_TEXT_WRITE& record) {
    record.textId = reader.U32();
    record.attributes = reader.U8();
    return reader.Bytes(record.text, OBJ_TEXT_LENGTH);
}

bool msg_PackFields(const MSG_OBJ_ID_LIST& record, RtMsgWriter& writer) {
    if (record.count > OBJ_MAX_LIST) return false;
    writer.U8(record.selector);
    writer.U32(record.referenceId);
    writer.U8(record.count);
    WriteIds(writer, record.ids, record.count);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_OBJ_ID_LIST& record) {
    record.selector = reader.U8();
    record.referenceId = reader.U32();
    if (!ReadBounded(reader, record.count, OBJ_MAX_LIST)) return false;
    ReadIds(reader, record.ids, record.count);
    return reader.Ok();
}

bool msg_PackFields(const MSG_STREAMING_DATA_UPDATE& record, RtMsgWriter& writer) {
    if (record.pieceSize > RT_MAX_STREAM_PIECE) return false;
    writer.U16(record.timestamp);
    writer.U32(record.objectId);
    writer.U8(record.pieceSize);
    writer.U32(record.totalSize);
    writer.U32(record.offset);
    writer.U8(record.lastPiece);
    writer.Bytes(record.data, record.pieceSize);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_STREAMING_DATA_UPDATE& record) {
    record.timestamp = reader.U16();
    record.objectId = reader.U32();
    if (!ReadBounded(reader, record.pieceSize, RT_MAX_STREAM_PIECE)) return false;
    record.totalSize = reader.U32();
    record.offset = reader.U32();
    record.lastPiece = reader.U8();
    return reader.Bytes(record.data, record.pieceSize);
}

bool msg_PackFields(const MSG_FOUND_MASTER& record, RtMsgWriter& writer) {
    writer.U8(record.callId);
    writer.U32(record.masterId);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_FOUND_MASTER& record) {
    record.callId = reader.U8();
    record.masterId = reader.U32();
    return reader.Ok();
}

bool msg_PackFields(const MSG_FWD_MASTER& record, RtMsgWriter& writer) { return PackMaster(record, writer); }

bool msg_UnpackFields(ByteReader& reader, MSG_FWD_MASTER& record) { return UnpackMaster(reader, record); }

bool msg_PackFields(const MSG_LOOK_FOR_SERVERS& record, RtMsgWriter& writer) {
    writer.Bytes(RT_BEACON_REQUEST_TEXT, RT_BEACON_REQUEST_SIZE);
    writer.U32BigEndian(record.replyPort);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_LOOK_FOR_SERVERS& record) {
    char text[RT_BEACON_REQUEST_SIZE] = {};
    reader.Bytes(text, sizeof text);
    if (std::memcmp(text, RT_BEACON_REQUEST_TEXT, sizeof text) != 0) reader.Fail();
    record.replyPort = reader.U32();
    rt_SwapBytes(&record.replyPort, 4);
    return reader.Ok();
}

bool msg_PackFields(const MSG_BANDWIDTH_VALUE& record, RtMsgWriter& writer) {
    writer.U32(record.value);
    return true;
}

bool msg_UnpackFields(ByteReader& reader, MSG_BANDWIDTH_VALUE& record) {
    record.value = reader.U32();
    return reader.Ok();
}

bool msg_PackServerBeacon(const sRtServerInfo& server, RtMsgWriter& writer) {
    if (server.worldCount > RT_MAX_BEACON_WORLDS) return false;
    writer.Bytes(RT_BEACON_REPLY_TEXT, RT_BEACON_REPLY_SIZE);
    writer.U16BigEndian(server.port);
    writer.U16BigEndian(server.worldCount);
    for (uint32_t index = 0; index < server.worldCount; ++index) {
        writer.U16BigEndian(server.worlds[index].worldId);
        writer.U16BigEndian(server.worlds[index].clients);
    }
    return writer.Ok();
}

bool msg_UnpackServerBeacon(ByteReader& reader, sRtServerInfo& server) {
    char text[RT_BEACON_REPLY_SIZE] = {};
    reader.Bytes(text, sizeof text);
    if (!reader.Ok() || std::memcmp(text, RT_BEACON_REPLY_TEXT, sizeof text) != 0) return false;
    const auto bigEndian16 = [&reader]() {
        uint16_t value = reader.U16();
        rt_SwapBytes(&value, 2);
        return value;
    };
    const uint16_t port = bigEndian16();
    const uint16_t count = bigEndian16();
    if (!reader.Ok() || count > RT_MAX_BEACON_WORLDS || reader.Remaining() < count * 4u) return false;
    server.port = port;
    server.worldCount = count;
    for (uint32_t index = 0; index < count; ++index) {
        server.worlds[index].worldId = bigEndian16();
        server.worlds[index].clients = bigEndian16();
    }
    return true;
}

int32_t msg_FinishMessage(uint8_t type, RtMsgWriter& writer, uint32_t& size) {
    if (!msg_IsCounted(type)) {
        const uint32_t recordSize = msg_sizeof(type);
        if (writer.Position() < recordSize) writer.Zeros(recordSize - writer.Position());
    }
    if (!writer.Ok() || writer.Position() > RT_MSG_MAX_SIZE) return -1;
    size = static_cast<uint32_t>(writer.Position());
    msg_Finish(writer.Data(), static_cast<uint8_t>(size));
    return 1;
}
