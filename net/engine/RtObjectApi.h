#pragma once

#include <cstdint>

#include "net/engine/RtObject.h"
#include "net/engine/RtState.h"

// The engine's object interface: a client creates the objects it owns,
// changes their transport, dead-reckoning method and directed lists, sends
// their updates and sees the other clients' objects appear, change and go.
// Results are 1, or -1 with the code in rt_GetLastError. The calls that
// talk to the server need the engine connected (else 75); then the id (33
// when it names no object) and the restricted rule (32: a restricted object
// that another client owns cannot be changed) are checked in that order. A
// failed send is logged and does not undo the local change.

// A new owned object of the class (1 data, 2 real, 3 event, 4 text, 6
// streaming data) with its times at the net time; for data, real and event
// objects the class area is taken from the initial record when one is
// given. Refused with 40 when a data object's initial data would not fit
// the creation message (more than 219 bytes) and with 5 for a
// general-purpose size code above 72; 34 for a class that is not a class;
// 91 when no client id is free. Sends OBJ CREATE.
int32_t rt_CreateObject(uint32_t& id, uint8_t objectClass, int32_t type, const sRtObject* initial);
// Deletes the object and, when it was in use, sends OBJ DELETE.
int32_t rt_DeleteObject(uint32_t id);
// Stores the transport (0 inactive, 1..5 active) and sends OBJ CONTROL 2.
// 36 for a transport the class does not take: data, real and streaming
// objects 0..4, event objects 0, 1 and 4, text objects 4 and 5.
int32_t rt_ObjectControl(uint32_t id, uint8_t transport);
// Sets the dead-reckoning method and sends OBJ CONTROL 3: 19 for custom
// with another method, 34 for data and text objects.
int32_t rt_SetObjectType(uint32_t id, uint16_t method);
// Stores the directed list of an active object (at most 5 ids of active
// objects: 5, 38) and sends OBJ ID LIST 2.
int32_t rt_SetDirectedObjectList(uint32_t id, uint8_t count, const uint32_t* ids);
// Sends FILTER DATA: the three filter words and up to 20 values (5 above),
// each value as one term.
int32_t rt_SendFilterData(uint32_t id, const uint32_t filter[3], uint8_t count, const uint32_t* values);
// With a callback: registers it for the active object (38 when not active;
// 16 when 49 are registered) and sends TX REQUEST 2. With none: removes
// every entry of the object, in any state, and while connected sends TX
// REQUEST 3 for each.
int32_t rt_RegisterContinuousUpdate(uint32_t id, uint32_t user, RtUpdateCallback callback);
// Stores size bytes in a data object (40 above 220; 34 another class),
// sends DATA UPDATE on the update channel and runs the object's callbacks.
int32_t rt_DataObjectUpdate(uint32_t id, uint8_t size, const uint8_t* data);
// Stores the variables the mask names in a real object (1 user word, 2
// position, 4 velocity, 8 acceleration, 16 general-purpose size code, 32
// its data, 64 its rates; acceleration only with DR_ACCELERATION, data and
// rates only with DR_GP_DATA; 5 for no variable), sends REAL UPDATE on the
// update channel and runs the object's callbacks. Arrays a set bit names
// must be given (4).
int32_t rt_RealUpdate(uint32_t id, uint32_t value, const float position[3], const float velocity[3],
                      const float acceleration[3], uint8_t gpSize, const uint8_t* gpData, const uint8_t* gpRates,
                      uint8_t mask);

// Getters work in any state and leave the last error alone unless they
// fail. The record of an object in use (else null with 33 or 37).
int32_t rt_GetObject(uint32_t id, sRtObject*& record);
// The unique id the server gave an active object (33, 37, 38).
int32_t rt_GetObjectUserData(uint32_t id, uint32_t& value);
// Lists 1..4 (active data, real, event, text objects) and 5 (all of them,
// then the objects in use that are not active), as the last tick built
// them: the count, with the first entry. 0 for another number (the pointer
// unchanged).
int32_t rt_GetObjectList(uint8_t list, sRtObjectRef*& first);
// The objects the server created or deleted: those the last tick handed
// out. The count, with the first entry.
int32_t rt_GetCreatedObjects(sRtObjectRef*& first);
int32_t rt_GetDeletedObjects(sRtObjectRef*& first);

// Rebuilds the per-tick lists from the objects in use.
void clt_BuildObjectLists();
// Empties the per-tick lists and drops the change entries handed out by
// the last tick (a tick's first step).
void clt_ClearTickLists();
// Appends to the created or deleted list; a full list drops the entry and
// records tick error 43 with the object.
void clt_NoteCreated(uint32_t id, uint8_t objectClass, sRtObject* record);
void clt_NoteDeleted(uint32_t id, uint8_t objectClass);
// Removes every continuous update entry of the object, keeping the order of
// the others: the number removed.
uint32_t clt_RemoveUpdateCallbacks(uint32_t id);
// Empties the continuous update table (the objects it named were abandoned).
void clt_RemoveAllUpdateCallbacks();
