#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "net/engine/RtObject.h"
#include "platform/net/Socket.h"

class cRtServerClient;

// The engine server. It serves the hosting process's own client in process
// and joining machines over TCP at the game port + 1, with a UDP port at the
// game port + 2 for clients that take their updates over UDP, answers
// server searches at the game port + 6 and pings at the game port itself
// (where a machine that found the server by a search measures it).
//
// It keeps one table of every client's objects under ids of its own and
// tells each client of the others' objects under ids from that client's
// range. Every object gets a unique id, which its creator learns by UNIQUE
// ID and the others with the object; the first real object of the
// in-process client (the host's player object) gets 1 and its first data
// object 2. An object is
// announced to the other clients of its world once its transport is not 0;
// a client that joins later is told of every announced object, and one
// whose id range is full is told of what waited as soon as room comes back.
// A DATA UPDATE goes only to the clients owning the objects on the data
// object's directed list; object deletions go to everyone who knows the
// object, and a client that leaves takes its objects with it.
//
// Hostile peers: only an object's creator may update, change or delete it
// (others may still name it, in directed lists); a joiner owns at most
// kObjectQuota objects; a connection that does not introduce itself within
// kIntroductionMs is closed and only introduced joiners count against
// kMaxJoiners; a client's UDP endpoint is the address of its own TCP
// connection with a port no other client of that address holds. Refused
// messages are logged once per connection and kind.
//
// Within one pass, the TCP messages that arrived before a datagram are
// handled before it: datagrams are read first and handled last.
//
// Single-threaded: every call comes from the thread that runs it.
class cRtServer {
public:
    // Joiners (introduced connections that are not pings) at one time.
    static constexpr size_t kMaxJoiners = 32;
    // TCP connections at one time, introduced or not.
    static constexpr size_t kMaxConnections = 128;
    // Objects one joiner may own at one time (the host has no quota).
    static constexpr uint32_t kObjectQuota = 8;
    // The unique ids of the in-process client's first real object (the
    // host's player object) and first data object (the one that carries the
    // host's game packets), so joiners can tell the host's objects apart.
    static constexpr uint32_t kHostPlayerUnique = 1;
    static constexpr uint32_t kHostDataUnique = 2;
    // A connection has this long to introduce itself.
    static constexpr uint32_t kIntroductionMs = 5000;
    // A connection that only pings is closed after this long.
    static constexpr uint32_t kPingLifeMs = 30000;

    // A server for the game port; it serves the in-process client at once
    // and joiners once started.
    explicit cRtServer(int32_t gamePort);
    ~cRtServer();
    cRtServer(const cRtServer&) = delete;
    cRtServer& operator=(const cRtServer&) = delete;

    // Opens the TCP, UDP, search and ping sockets: false (logged) when the
    // TCP or UDP port cannot be had; a search or ping port that cannot be
    // had only stops searches from finding this server or pings at the game
    // port from reaching it. Once.
    bool Start();
    // One pass of the server's work: takes new connections, reads and
    // applies what every client sent, answers searches, sends what is
    // queued and closes the connections that ended. 1.
    int32_t Run();

    // The in-process client: one whole message from it (1), and up to
    // capacity bytes of what waits for it (the count).
    int32_t WriteFromHost(const uint8_t* bytes, uint32_t length);
    uint32_t ReadForHost(uint8_t* buffer, uint32_t capacity);

    // Closes the TCP connection that owns the object with the unique id:
    // false when there is none (the in-process client is never dropped).
    bool Drop(uint32_t uniqueId);
    // The dotted address the owner of the object with the unique id
    // connected from (loopback for the in-process client): false when no
    // object has the unique id.
    bool ObservedAddress(uint32_t uniqueId, char* text, size_t size) const;
    // Whether one connection owns both objects with the unique ids: 1 yes,
    // 0 no, -1 when either unique id names no object.
    int32_t SameOwner(uint32_t firstUniqueId, uint32_t secondUniqueId) const;

    size_t ObjectCount() const { return objects_.size(); }
    // Connections, the in-process one included.
    size_t ConnectionCount() const { return clients_.size(); }

private:
    struct sServerObject {
        // The owning connection's key.
        int32_t owner = 0;
        bool announced = false;
        // The object as its owner last described it; the parent is a server
        // id, the directed list below replaces the record's own.
        sRtObject record;
        uint8_t directedCount = 0;
        uint32_t directed[OBJ_MAX_LIST] = {};
    };

    using ClientMap = std::map<int32_t, std::unique_ptr<cRtServerClient>>;

    void Accept(platform::net::SocketHandle listener, bool pingsOnly);
    void ReadStreams();
    void ReadDatagrams();
    void HandleDatagrams();
    void AnswerSearches();
    void HandleAll();
    void AnnounceWaiting();
    void CloseSilent();
    size_t Joiners() const;
    // Logs a refusal the first time the connection earns one of its kind.
    void Refuse(int32_t key, uint32_t kind, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void FlushAll();
    void CloseEnded();
    void Close(int32_t key);
    void NewHostLink();

    void Handle(int32_t key, const uint8_t* message, uint8_t size, bool viaUdp);
    void OnMachineType(int32_t key, const uint8_t* message, uint8_t size);
    void OnNetTime(int32_t key, const uint8_t* message, bool viaUdp);
    void OnRetransmit(int32_t key, const uint8_t* message, uint8_t size);
    void OnOpenChannel(int32_t key, const uint8_t* message, uint8_t size);
    void OnObjectCreate(int32_t key, const uint8_t* message, uint8_t size);
    void OnObjectDelete(int32_t key, const uint8_t* message, uint8_t size);
    void OnObjectControl(int32_t key, const uint8_t* message, uint8_t size);
    void OnIdList(int32_t key, const uint8_t* message, uint8_t size);
    void OnRealUpdate(int32_t key, const uint8_t* message, uint8_t size);
    void OnDataUpdate(int32_t key, const uint8_t* message, uint8_t size);

    // The object the client's id names, when the client may change it.
    sServerObject* Changeable(int32_t key, uint32_t local, uint32_t& global);
    void Announce(uint32_t global);
    void AnnounceTo(int32_t key, uint32_t global);
    // Tells every client but the one given that the object is gone.
    void DeleteEverywhere(uint32_t global, int32_t except);
    cRtServerClient* Client(int32_t key) const;

    template <class Record>
    void Send(cRtServerClient& to, uint8_t type, Record& record);
    template <class Record>
    void SendDatagram(cRtServerClient& to, uint8_t type, Record& record);
    // On the client's update channel.
    template <class Record>
    void SendUpdate(cRtServerClient& to, uint8_t type, Record& record);

    int32_t gamePort_;
    platform::net::SocketHandle listener_ = platform::net::kInvalidSocket;
    platform::net::SocketHandle udp_ = platform::net::kInvalidSocket;
    platform::net::SocketHandle beacon_ = platform::net::kInvalidSocket;
    platform::net::SocketHandle pingListener_ = platform::net::kInvalidSocket;
    ClientMap clients_;
    // Datagrams read this pass, with the connection that sent each.
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> datagrams_;
    int32_t nextKey_ = 1;
    std::map<uint32_t, sServerObject> objects_;
    uint32_t nextGlobal_ = 1;
    uint32_t nextUnique_ = kHostDataUnique + 1;
    bool hostPlayerNamed_ = false;
    bool hostDataNamed_ = false;
};
