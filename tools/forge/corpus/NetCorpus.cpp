/*
 * Builds network inputs as byte vectors by filling message records, encoding each one and
 * stringing the results together. Builders such as Creation and DataUpdate hand their record to
 * Message, and Joined turns the encoded messages into a stream. The client, server and stream
 * corpora use such streams as they are, while the receive and joiner corpora cut them into
 * addressed pieces with AddPiece. Order matters in many inputs, because an update or a deletion
 * names an object that an earlier message creates. The last two corpora are written as text
 * instead.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "net/engine/RtMsgCodec.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

using Bytes = std::vector<uint8_t>;

// Takes the record by value, so stamping the type leaves the caller's copy alone and one record
// can serve several messages. The buffer starts at its full size and is cut to the size the
// encoder reports. A record that fails to encode gives an empty vector, which Joined then adds as
// nothing: the message is simply absent from the stream.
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

// The id goes into both the message and the object inside it, so the two agree. Only the data and
// real classes get a size here, 8 and 20; for other classes the area keeps the record's defaults.
Bytes Creation(uint32_t id, uint8_t objectClass, uint8_t transport) {
    MSG_OBJECT_CREATE create;
    create.objectId = id;
    create.object.objectClass = objectClass;
    create.object.id = id;
    create.object.transport = transport;
    create.object.flags = OBJ_FLAG_IN_USE | OBJ_FLAG_NAMED;
    // Copies the six letters alone; the rest of the name field stays as the record initialised it.
    std::memcpy(create.object.name, "player", 6);
    if (objectClass == OBJ_CLASS_DATA) create.object.area.data.dataLength = 8;
    if (objectClass == OBJ_CLASS_REAL) create.object.area.real.gpSize = 20;
    return Message(MSG_ID_OBJECT_CREATE, create);
}

// The machine and version fields are the same for every caller; only the two object counts vary,
// such as 40 and 200 for a session or 0 and 0 for a client's stream.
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

// The count doubles as the write index, so it ends equal to the number of ids. The ids must fit
// the record's array, since no limit is applied here; the callers in this file pass one each.
Bytes IdList(uint8_t selector, uint32_t id, std::initializer_list<uint32_t> ids) {
    MSG_OBJ_ID_LIST list;
    list.selector = selector;
    list.referenceId = id;
    for (uint32_t listed : ids) list.ids[list.count++] = listed;
    return Message(MSG_ID_OBJ_ID_LIST, list);
}

// Sets the announced size only; the payload bytes keep the record's defaults.
Bytes DataUpdate(uint32_t id, uint8_t size) {
    MSG_DATA_UPDATE update;
    update.dataId = id;
    update.dataSize = size;
    return Message(MSG_ID_DATA_UPDATE, update);
}

// The selector is the varying part: gpSize and the first coordinate are the same whichever bits it
// sets.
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

// Packs a beacon without a message header, which is why a caller that wants it inside a stream
// must put one in front. The scratch buffer is cut to the writer's final position. Worlds are
// numbered from 0, so BeaconBody(2) lists worlds 0 and 1, and BeaconBody(0) lists none; the count
// must fit the server record's worlds array.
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

// The first stream creates objects 41 to 45, one of each class used here. The second repeats that
// stream and goes on with messages about those objects, so it can be replayed by itself. The cut
// input and both regressions are derived from the same records.
std::vector<CorpusInput> NetClientCorpus() {
    MSG_UNIQUE_ID unique;
    unique.object = 41;
    unique.uniqueId = 1;
    MSG_NET_OFFSET offset;
    offset.offset = -5;
    MSG_RETRANSMIT retransmit;
    // The low end lies above the high end, a range that makes sense only by wrapping, as eight-bit
    // sequence numbers do: 250 to 255, then 0 to 3.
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
    // The header is laid out by hand because BeaconBody yields only the body. Its first byte is
    // the length of the whole message, these six bytes included, so a body of 100 bytes gives 106.
    // One byte holds that length, which limits the body to 249 bytes.
    Bytes beaconMessage = {static_cast<uint8_t>(beacon.size() + 6), 0, 0, MSG_ID_SERVER_BEACON, 0, 0};
    beaconMessage.insert(beaconMessage.end(), beacon.begin(), beacon.end());
    const Bytes objects = Joined({MachineType(0, 0), Creation(41, OBJ_CLASS_DATA, 4), Creation(42, OBJ_CLASS_REAL, 1),
                                  Creation(43, OBJ_CLASS_EVENT, 1), Creation(44, OBJ_CLASS_TEXT, 4),
                                  Creation(45, OBJ_CLASS_SDATA, 4), Message(MSG_ID_UNIQUE_ID, unique)});
    // The deletions must stay at the end, since the messages before them refer to 41 and 42. The
    // last one names 99, which no message in the stream creates.
    const Bytes updates = Joined({objects, DataUpdate(41, 8), RealUpdate(42, 0x7F), Message(MSG_ID_EVENT_UPDATE, event),
                                  Message(MSG_ID_TEXT_WRITE, text), Message(MSG_ID_STREAMING_DATA_UPDATE, piece),
                                  Message(MSG_ID_NAME, name), Control(42, 4, 0, 8), Control(42, 1, 2, 48),
                                  IdList(ID_LIST_CHILDREN, 42, {43}), IdList(ID_LIST_DIRECTED, 41, {42}),
                                  Message(MSG_ID_NET_OFFSET, offset), Message(MSG_ID_RETRANSMIT, retransmit),
                                  beaconMessage, Deletion(42), Deletion(41), Deletion(99)});
    Bytes cut = updates;
    // Half of the byte count pays no heed to message boundaries, so the input may stop in the
    // middle of a message.
    cut.resize(cut.size() / 2);
    // A piece announcing a stream of nearly 4 GB once made the client
    // allocate it.
    MSG_STREAMING_DATA_UPDATE huge = piece;
    // Only the total changes: the piece still brings 16 bytes while announcing 4177526783.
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

// Two seeds for the server side. The session opens with the machine type and creates objects 1 and
// 2 before using them; the other input puts a creation ahead of the machine type, so a message
// arrives before the introduction.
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

namespace {

// One piece of a harness input: [target][length][bytes].
void AddPiece(Bytes& input, uint8_t target, const Bytes& bytes) {
    // The length field is one byte, so longer data is split: 600 bytes become pieces of 255, 255
    // and 90, all for the same target, while 510 give exactly two. The test for start 0 lets empty
    // data through once, as a piece of length 0, which the joiner corpus relies on for its passes.
    for (size_t start = 0; start < bytes.size() || start == 0; start += 255) {
        const size_t length = std::min<size_t>(255, bytes.size() - start);
        input.push_back(target);
        input.push_back(static_cast<uint8_t>(length));
        input.insert(input.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
        if (bytes.empty()) break;
    }
}

// A message under a sequence number, as one connection numbers them.
template <class Record>
Bytes Numbered(uint8_t type, Record record, uint8_t sequence) {
    // Message sets the type and leaves the sequence, so the number set here reaches the encoder.
    record.header.sequence = sequence;
    return Message(type, record);
}

// The value follows the number, 103 for sequence 3, so each update in a run can be told from its
// neighbours.
Bytes UniqueIdUpdate(uint8_t sequence) {
    MSG_UNIQUE_ID unique;
    unique.object = 41;
    unique.uniqueId = 100u + sequence;
    return Numbered(MSG_ID_UNIQUE_ID, unique, sequence);
}

}  // namespace

// Each input is a row of pieces for the stream or the datagram side. The object is created on the
// stream first, so that the datagrams after it refer to something that exists.
std::vector<CorpusInput> NetReceiveCorpus() {
    constexpr uint8_t kStream = 0;
    constexpr uint8_t kDatagram = 1;
    const Bytes objects = Joined({Creation(41, OBJ_CLASS_DATA, 4), Creation(42, OBJ_CLASS_REAL, 1), DataUpdate(41, 8),
                                  RealUpdate(42, 0x7F), Deletion(41)});
    // The stream cut into reads that end inside messages.
    Bytes pieces;
    // The step of 37 is independent of message sizes, and the minimum keeps the last read within
    // the data: 100 bytes would give reads of 37, 37 and 26.
    for (size_t start = 0; start < objects.size(); start += 37) {
        AddPiece(pieces, kStream,
                 Bytes(objects.begin() + static_cast<std::ptrdiff_t>(start),
                       objects.begin() + static_cast<std::ptrdiff_t>(std::min(objects.size(), start + 37))));
    }
    // Datagrams of several messages, the last one cut at the datagram's end.
    Bytes datagrams;
    AddPiece(datagrams, kStream, Creation(41, OBJ_CLASS_DATA, 4));
    Bytes first = Joined({UniqueIdUpdate(0), UniqueIdUpdate(1)});
    Bytes cut = Joined({UniqueIdUpdate(2), UniqueIdUpdate(3)});
    // Three bytes are less than a message header, so update 2 stays whole and only update 3 is
    // damaged.
    cut.resize(cut.size() - 3);
    AddPiece(datagrams, kDatagram, first);
    AddPiece(datagrams, kDatagram, cut);
    // Number 4 is never sent and 3 arrived cut, so this datagram leaves a gap before it.
    AddPiece(datagrams, kDatagram, UniqueIdUpdate(5));
    // A datagram sent twice long after: it once pulled the window back and
    // had some hundred numbers asked for again.
    Bytes duplicate;
    AddPiece(duplicate, kStream, Creation(41, OBJ_CLASS_DATA, 4));
    for (uint8_t sequence = 0; sequence < 10; ++sequence) AddPiece(duplicate, kDatagram, UniqueIdUpdate(sequence));
    // Number 3 returns after 9 has been sent, and 10 then continues the run, showing whether the
    // receiver still accepts the next number in order.
    AddPiece(duplicate, kDatagram, UniqueIdUpdate(3));
    AddPiece(duplicate, kDatagram, UniqueIdUpdate(10));
    // Integer rates at the limit, reckoned half a minute on: the step once
    // overflowed its conversion.
    MSG_OBJECT_CREATE fast;
    fast.objectId = 42;
    fast.object.objectClass = OBJ_CLASS_REAL;
    fast.object.id = 42;
    fast.object.transport = 1;
    fast.object.flags = OBJ_FLAG_IN_USE | DR_GP_DATA;
    fast.object.area.real.gpSize = 18;
    // Nine rates of four bytes each fill 36 bytes. Even elements get INT32_MAX and odd ones
    // INT32_MIN, so both ends of the range occur in one object.
    for (uint32_t element = 0; element < 9; ++element) {
        const int32_t rate = element % 2 == 0 ? INT32_MAX : INT32_MIN;
        std::memcpy(fast.object.area.real.gpRates + element * 4, &rate, 4);
    }
    Bytes rates;
    AddPiece(rates, kStream, Message(MSG_ID_OBJECT_CREATE, fast));
    return {{"stream-in-pieces", pieces},
            {"datagrams", datagrams},
            {"regression-duplicate-datagram-behind-the-window", duplicate},
            {"regression-integer-rates-at-the-limit", rates}};
}

// Each piece goes to the host, to one of the joiners, to the first joiner's datagram side, or to
// the pass target. A pass piece carries no bytes and ends a round of traffic, so where it stands
// decides which messages are handled together.
std::vector<CorpusInput> NetJoinersCorpus() {
    constexpr uint8_t kHost = 0;
    constexpr uint8_t kFirst = 1;
    constexpr uint8_t kSecond = 2;
    constexpr uint8_t kThird = 3;
    constexpr uint8_t kFirstDatagram = 4;
    constexpr uint8_t kPass = 6;
    MSG_OPEN_CHANNEL udp;
    udp.channel = 1;
    Bytes session;
    // Kept in a variable because the forged input starts from the same host objects as the
    // session.
    const Bytes hostObjects =
        Joined({MachineType(40, 200), Creation(1, OBJ_CLASS_REAL, 1), Creation(2, OBJ_CLASS_DATA, 4)});
    AddPiece(session, kHost, hostObjects);
    AddPiece(session, kFirst, Joined({Creation(1, OBJ_CLASS_REAL, 1), Creation(2, OBJ_CLASS_DATA, 4),
                                      Message(MSG_ID_OPEN_CHANNEL, udp)}));
    AddPiece(session, kPass, {});
    AddPiece(session, kFirst, IdList(ID_LIST_DIRECTED, 2, {41}));
    AddPiece(session, kFirstDatagram, DataUpdate(2, 12));
    AddPiece(session, kHost, Joined({IdList(ID_LIST_DIRECTED, 2, {41}), DataUpdate(2, 20)}));
    AddPiece(session, kThird, MachineType(40, 200));
    AddPiece(session, kPass, {});
    AddPiece(session, kFirst, Joined({Deletion(2), Message(MSG_ID_CLOSE_CHANNEL, MSG_CLOSE_CHANNEL{})}));
    // Another machine's ids: deletes, controls, updates and lists of the
    // host's objects once went through, to their owner too.
    Bytes forged;
    AddPiece(forged, kHost, hostObjects);
    AddPiece(forged, kPass, {});
    AddPiece(forged, kSecond, Joined({Deletion(41), Control(42, 2, 0, 0), DataUpdate(42, 4), RealUpdate(41, 0x02),
                                      IdList(ID_LIST_DIRECTED, 42, {41})}));
    AddPiece(forged, kPass, {});
    // More objects than a joiner may own, and a receiver whose range fills.
    Bytes flood;
    AddPiece(flood, kHost, MachineType(40, 200));
    Bytes many;
    // Ids run from 1 to 40, and the growing stream is rebuilt with one more creation each round,
    // keeping them in ascending order.
    for (uint32_t id = 1; id <= 40; ++id) many = Joined({many, Creation(id, OBJ_CLASS_DATA, 4)});
    AddPiece(flood, kFirst, many);
    AddPiece(flood, kPass, {});
    // This joiner gives 2 as its server object count, where the other machines here give 200, so
    // its range is soon full.
    AddPiece(flood, kThird, MachineType(40, 2));
    AddPiece(flood, kPass, {});
    // A directed list on the stream and the update after it by datagram,
    // in one pass: the update once went out before the list was in place.
    Bytes order;
    AddPiece(order, kHost, Joined({MachineType(40, 200), Creation(1, OBJ_CLASS_REAL, 1)}));
    AddPiece(order, kFirst, Creation(1, OBJ_CLASS_DATA, 4));
    AddPiece(order, kPass, {});
    // No pass may stand between this piece and the next: the input depends on the list and the
    // datagram falling into the same round.
    AddPiece(order, kFirst, IdList(ID_LIST_DIRECTED, 1, {41}));
    AddPiece(order, kFirstDatagram, DataUpdate(1, 5));
    AddPiece(order, kPass, {});
    return {{"session", session},
            {"regression-forged-ids", forged},
            {"regression-flood-of-objects", flood},
            {"regression-datagram-after-a-list", order}};
}

// The cut reply still states three worlds but lacks its last two bytes, so a reader that trusts
// the count runs out of data. The request is a full message, while the replies are bare bodies
// without a header.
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
    // The stream must be longer than 60 bytes for this to shorten it, as resize would otherwise
    // pad with zeros; the update announcing 200 bytes is there to provide the length.
    cut.resize(60);
    // Two messages of six bytes: the first states a size of 3, less than its own header, and the
    // second states 6, which is correct.
    return {{"messages", messages}, {"cut", cut}, {"short-size", Bytes{3, 0, 0, 2, 0, 0, 6, 0, 0, 2, 0, 0}}};
}

// Covers a comment, an empty line, both line endings, a negative number and one beyond 32 bits,
// then a name of 300 characters.
std::vector<CorpusInput> ShmConfigCorpus() {
    return {TextInput("entries", "# monitor\n12\tfirst\r\n\n7\tsecond name\n-4\tminus\n99999999999\tbig\n"),
            TextInput("long-name", "1\t" + std::string(300, 'n') + "\n")};
}

// The ordinary lines hold seven numbers, so six-numbers is one short. The stray-zero input is
// spelled out as bytes to make the zero after its last digit part of the data.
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
