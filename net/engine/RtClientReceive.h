#pragma once

#include <cstdint>

// Reading what the server sent: the TCP connection (or the in-process
// server), the UDP connection and the PING connection, cut into messages by
// their size bytes and handed to the dispatcher.

// One non-blocking read of the TCP connection (from the in-process server
// while in-process) and one of the UDP connection. A message cut off at the
// end of a TCP read waits in the connection's carry buffer for the next
// read; a size byte below the header's 6 bytes drops the rest of the read.
// UDP datagrams count only when they come from the server's UDP endpoint;
// each message in one is checked (checksum, then sequence number) and a
// message with a bad checksum is dropped. Returns 3 when at least one
// message was dispatched, 1 when nothing was (or there is no TCP
// connection), 2 when a read failed: the engine has then disconnected.
int32_t clt_Receive();
// The same for the PING connection, read message by message; a failed read
// gives 2 without disconnecting. While the pings use the TCP connection (or
// the in-process server) this is clt_Receive.
int32_t clt_PingReceive();
// Logs the sockets layer's error for the socket when it is a closed or
// partial connection. Always 2.
int32_t clt_CheckSocketError(int32_t socketId);
