#pragma once

#include <cstdint>

#include "net/engine/RtMsgRecords.h"

// The dispatcher of the engine client: applies each message the server sent
// to the engine's objects and state. Messages for objects the engine does
// not hold are ignored (after their log lines).

// Applies one whole received message of size bytes (at least the 6-byte
// header; the caller checked the size byte) and counts it. A message whose
// body is malformed is dropped with a log line. Always 1.
int32_t clt_ParseMessage(int32_t socketId, const uint8_t* message, uint8_t size);

// The server's MACHINE TYPE: during a ping exchange only the flag that it
// answered; otherwise its version and UDP port too.
void clt_SetServerType(const MSG_MACHINE_TYPE& record);
// The server asks again for the TCP messages from low to high (wrapping
// past 255): each number's recovery plan is looked up and logged.
void clt_ProcessRetransmit(const MSG_RETRANSMIT& record);
// A server object appears: created under the server's id, listed among the
// tick's created objects, filled from the message and linked to its parent.
void clt_ProcessObjectCreate(const MSG_OBJECT_CREATE& record);
// A server object goes: unlinked from parent and children, its texts and
// update callbacks dropped, listed among the deleted objects, deleted.
void clt_ProcessObjectDelete(uint32_t id);
// Copies the variables the selector names; false when the object is not a
// real object in use.
bool clt_ProcessRealUpdate(const MSG_REAL_UPDATE& record);
// Copies the event's variables; false when it is not an event object.
bool clt_ProcessEventUpdate(const MSG_EVENT_UPDATE& record);
// Replaces an object's child list (selector 1) or directed list (2).
void clt_ProcessObjIdList(const MSG_OBJ_ID_LIST& record);
// Calls the object's continuous update callbacks in registration order.
void clt_RunUpdateCallbacks(uint32_t id);
