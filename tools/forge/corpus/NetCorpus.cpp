#include <cstring>

#include "net/engine/RtMsgCodec.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

template <class Record>
Bytes Message(uint8_t type, Record record) {
    record.header.type = type;
    Bytes bytes(RT_MSG_MAX_SIZE + 1);
    uint32_t size = 0;
    if (msg_EncodeMessage(type, record, 0x1234, bytes.data(), size) != 1) return {};
    bytes.resize(size);
    return bytes;
}

Bytes Joined(std::initializer_list<Bytes> messages) {
    Bytes stream;
    for (const Bytes& message : messages) stream.insert(stream.end(), message.begin(), message.end());
    return stream;
}

Bytes Creation(uint32_t id, uint8_t objectClass, uint8_t transport) {
    MSG_OBJECT_CREATE create;
    create.objectId = id;
    create.object.objectClass = objectClass;
    create.object.id = id;
    create.object.transport = transport;
    create.object.flags = OBJ_FLAG_IN_USE | OBJ_FLAG_NAMED;
    std::memcpy(create.object.name, "player", 6);
    if (objectClass == OBJ_CLASS_DATA) create.object.area.data.dataLength = 8;
    if (objectClass == OBJ_CLASS_REAL) create.object.area.real.gpSize = 20;
    return Message(MSG_ID_OBJECT_CREATE, create);
}

Bytes MachineType(uint32_t clientObjects, uint32_t serverObjects) {
    MSG_MACHINE_TYPE hello;
    hello.machine = 2;
    hello.versionMajor = 3;
    hello.versionMinor = 44;
    hello.versionBuild = 1;
    hello.custom = 2010;
    hello.clientObjects = clientObjects;
    hello.serverObjects = serverObjects;
    hello.worldId = 1;
    return Message(MSG_ID_MACHINE_TYPE, hello);
}

Bytes Control(uint32_t id, uint8_t control, uint8_t transport, uint16_t method) {
    MSG_OBJECT_CONTROL record;
    record.object = id;
    record.control = control;
    record.transport = transport;
    record.method = method;
    return Message(MSG_ID_OBJECT_CONTROL, record);
}

Bytes IdList(uint8_t selector, uint32_t id, std::initializer_list<uint32_t> ids) {
    MSG_OBJ_ID_LIST list;
    list.selector = selector;
    list.referenceId = id;
    for (uint32_t listed : ids) list.ids[list.count++] = listed;
    return Message(MSG_ID_OBJ_ID_LIST, list);
}

Bytes DataUpdate(uint32_t id, uint8_t size) {
    MSG_DATA_UPDATE update;
    update.dataId = id;
    update.dataSize = size;
    return Message(MSG_ID_DATA_UPDATE, update);
}

Bytes RealUpdate(uint32_t id, uint8_t selector) {
    MSG_REAL_UPDATE update;
    update.object = id;
    update.selector = selector;
    update.real.gpSize = 3;
    update.real.position[0] = 1.5f;
    return Message(MSG_ID_REAL_UPDATE, update);
}

Bytes Deletion(uint32_t id) {
    MSG_OBJECT_DELETE deletion;
    deletion.objectId = id;
    return Message(MSG_ID_OBJECT_DELETE, deletion);
}

Bytes BeaconBody(uint16_t worlds) {
    sRtServerInfo server;
    server.port = 3000;
    server.worldCount = worlds;
    for (uint16_t world = 0; world < worlds; ++world) server.worlds[world] = sRtWorldEntry{world, 2};
    Bytes bytes(4096);
    RtMsgWriter writer(bytes.data(), bytes.size());
    msg_PackServerBeacon(server, writer);
    bytes.resize(writer.Position());
    return bytes;
}

}  // namespace

std::vector<CorpusInput> NetClientCorpus() {
    MSG_UNIQUE_ID unique;
    unique.object = 41;
    unique.uniqueId = 1;
    MSG_NET_OFFSET offset;
    offset.offset = -5;
    MSG_RETRANSMIT retransmit;
    retransmit.low = 250;
    retransmit.high = 3;
    MSG_TEXT_WRITE text;
    text.textId = 44;
    std::memcpy(text.text, "hello", 5);
    MSG_STREAMING_DATA_UPDATE piece;
    piece.objectId = 45;
    piece.pieceSize = 16;
    piece.totalSize = 64;
    MSG_EVENT_UPDATE event;
    event.eventId = 43;
    event.gpSize = 40;
    MSG_NAME name;
    name.object = 42;
    std::memcpy(name.name, "twenty-characters-xx", 20);
    Bytes beacon = BeaconBody(2);
    Bytes beaconMessage = {static_cast<uint8_t>(beacon.size() + 6), 0, 0, MSG_ID_SERVER_BEACON, 0, 0};
    beaconMessage.insert(beaconMessage.end(), beacon.begin(), beacon.end());
    const Bytes objects = Joined({MachineType(0, 0), Creation(41, OBJ_CLASS_DATA, 4), Creation(42, OBJ_CLASS_REAL, 1),
                                  Creation(43, OBJ_CLASS_EVENT, 1), Creation(44, OBJ_CLASS_TEXT, 4),
                                  Creation(45, OBJ_CLASS_SDATA, 4), Message(MSG_ID_UNIQUE_ID, unique)});
    const Bytes updates = Joined({objects, DataUpdate(41, 8), RealUpdate(42, 0x7F), Message(MSG_ID_EVENT_UPDATE, event),
                                  Message(MSG_ID_TEXT_WRITE, text), Message(MSG_ID_STREAMING_DATA_UPDATE, piece),
                                  Message(MSG_ID_NAME, name), Control(42, 4, 0, 8), Control(42, 1, 2, 48),
                                  IdList(ID_LIST_CHILDREN, 42, {43}), IdList(ID_LIST_DIRECTED, 41, {42}),
                                  Message(MSG_ID_NET_OFFSET, offset), Message(MSG_ID_RETRANSMIT, retransmit),
                                  beaconMessage, Deletion(42), Deletion(41), Deletion(99)});
    Bytes cut = updates;
    cut.resize(cut.size() / 2);
    // A piece announcing a stream of nearly 4 GB once made the client
    // allocate it.
    MSG_STREAMING_DATA_UPDATE huge = piece;
    huge.totalSize = 0xF8FFFFFFu;
    const Bytes hugeStream = Joined({Creation(45, OBJ_CLASS_SDATA, 4), Message(MSG_ID_STREAMING_DATA_UPDATE, huge)});
    // A piece for a deleted stream object, whose id then came back as a
    // data object, once lost the piece's buffer.
    MSG_STREAMING_DATA_UPDATE late = piece;
    const Bytes reused = Joined({Creation(45, OBJ_CLASS_SDATA, 4), Deletion(45),
                                 Message(MSG_ID_STREAMING_DATA_UPDATE, late), Creation(45, OBJ_CLASS_DATA, 4)});
    return {{"objects", objects},
            {"updates", updates},
            {"cut", cut},
            {"regression-stream-of-4-gigabytes", hugeStream},
            {"regression-stream-of-a-deleted-object", reused}};
}

std::vector<CorpusInput> NetServerCorpus() {
    MSG_OPEN_CHANNEL open;
    open.channel = 1;
    const Bytes session = Joined({MachineType(40, 200), Creation(1, OBJ_CLASS_REAL, 0), Creation(2, OBJ_CLASS_DATA, 4),
                                  Control(1, 2, 1, 0), Control(2, 5, 0, 2), IdList(ID_LIST_DIRECTED, 2, {1}),
                                  DataUpdate(2, 12), RealUpdate(1, 0x17), Message(MSG_ID_PING, MSG_HEADER_ONLY{}),
                                  Message(MSG_ID_NET_TIME, MSG_HEADER_ONLY{}), Message(MSG_ID_OPEN_CHANNEL, open),
                                  Deletion(2), Message(MSG_ID_CLOSE_CHANNEL, MSG_CLOSE_CHANNEL{})});
    const Bytes beforeIntroduction = Joined({Creation(1, OBJ_CLASS_DATA, 4), MachineType(0, 0), DataUpdate(1, 3)});
    return {{"session", session}, {"before-introduction", beforeIntroduction}};
}

std::vector<CorpusInput> NetBeaconCorpus() {
    MSG_LOOK_FOR_SERVERS look;
    look.replyPort = 49152;
    Bytes counted = BeaconBody(3);
    counted.resize(counted.size() - 2);
    return {{"reply", BeaconBody(2)}, {"no-worlds", BeaconBody(0)}, {"count-past-end", counted},
            {"request", Message(MSG_ID_LOOK_FOR_SERVERS, look)}};
}

std::vector<CorpusInput> NetStreamCorpus() {
    const Bytes messages = Joined({MachineType(0, 0), Message(MSG_ID_PING, MSG_HEADER_ONLY{}), DataUpdate(41, 200)});
    Bytes cut = messages;
    cut.resize(60);
    return {{"messages", messages}, {"cut", cut}, {"short-size", Bytes{3, 0, 0, 2, 0, 0, 6, 0, 0, 2, 0, 0}}};
}

std::vector<CorpusInput> ShmConfigCorpus() {
    return {TextInput("entries", "# monitor\n12\tfirst\r\n\n7\tsecond name\n-4\tminus\n99999999999\tbig\n"),
            TextInput("long-name", "1\t" + std::string(300, 'n') + "\n")};
}

std::vector<CorpusInput> ActorStateCorpus() {
    return {
        TextInput("outside-a-site", "200000002 1234 -500 200 4 -1 0"),
        TextInput("inside-a-site", "200000002 -30050 1225 200 3 1 1"),
        TextInput("six-numbers", "200000002 1 2 3 4 5"),
        // Numbers out of range, signs and stray bytes.
        TextInput("regression-out-of-range", "200000002 99999999999 2 3 4 5 6"),
        TextInput("regression-signs", "-200000002 +1 -2 3 4 -5 6"),
        {"regression-stray-zero", {'2', ' ', '1', ' ', '2', ' ', '3', ' ', '4', ' ', '5', ' ', '6', 0}},
    };
}

}  // namespace forge
