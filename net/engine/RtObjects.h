#pragma once

#include <cstdint>

#include "net/engine/RtObject.h"

// The object module: every shared object the engine knows, in a table by id.
// Ids 1..C are client ids (this client's objects, handed out first in,
// first out); ids C+1..C+S are server ids, which the server assigns. Id 0 is
// never an object, any id above C+S is invalid. All slots, id buffers and
// string buffers are allocated at creation; creating, deleting and updating
// objects allocates nothing (stream buffers excepted). Results are 1 or an
// eRtError code unless stated; every operation with an id answers 33 for an
// invalid one.

// Limits of each creation: C at most 1000, S at most 20000, N at most 500.
constexpr uint32_t OBJ_CLIENT_LIMIT = 1000;
constexpr uint32_t OBJ_SERVER_LIMIT = 20000;
constexpr uint32_t OBJ_STRING_LIMIT = 500;

// Creates the table for the counts (a count above its limit keeps the limit,
// with a console line): 1; -1 when memory or id buffers run out or the
// module exists. The id factory must hold a buffer for every slot.
int32_t obj_CreateModule(uint32_t clientCount, uint32_t serverCount, uint32_t stringCount);
// Abandons every object and frees everything: the result of ReleaseStrings
// (-1 when the module held no string buffers).
int32_t obj_DestroyModule();
// Deletes every object in use, newest first, logging each: everything the
// objects held goes back.
void obj_AbandonObjects();
uint32_t obj_ClientCount();
uint32_t obj_ServerCount();
uint32_t obj_StringCount();

int32_t obj_GetObject(uint32_t id, sRtObject*& record);
// 33, 37, 38 (in use, not active) or 39 (active).
int32_t obj_GetObjectStatus(uint32_t id);
// A new client object with the next free client id: 1; 34 for a class that
// is not a class; 91 when no client id is free.
int32_t NewObject(uint32_t& id, uint8_t objectClass, int32_t type);
// A server object under the server's id: 1; 33 for an id outside the server
// range or one in use; 34 for a class that is not a class.
int32_t NewObjectWithId(uint32_t id, uint8_t objectClass, int32_t type);
// The id is free again at once and what the object holds outside its
// record (a stream buffer, the string buffers of its texts) goes back; the
// record keeps the rest (the in-use flag included) until the id is created
// again. 37 when not in use.
int32_t DeleteObject(uint32_t id);
// Update and reckoning times to now and the class area to its empty state.
int32_t obj_ResetObject(uint32_t id);

int32_t obj_GetClass(uint32_t id, uint8_t& objectClass);
int32_t obj_GetTransport(uint32_t id, uint8_t& transport);
int32_t obj_SetUniqueId(uint32_t id, uint32_t uniqueId);
int32_t obj_SetType(uint32_t id, int32_t type);
// Copies at most 20 characters and sets OBJ_FLAG_NAMED.
int32_t obj_SetName(uint32_t id, const char* name);
// 0 clears the parent; 34 for a text object.
int32_t obj_SetParent(uint32_t id, uint32_t parentId);
int32_t obj_SetControlFlag(uint32_t id, bool on);
int32_t obj_SetRestricted(uint32_t id, bool on);
int32_t obj_SetTransport(uint32_t id, uint8_t transport);
// Replaces the dead-reckoning bits (16, 32, 64, 128 of the argument; 32
// brings 16): 19 for 128 with another; 34 for data and text objects.
int32_t obj_SetDRMethod(uint32_t id, uint16_t method);
// Net time (ms) of the update, also as the reckoning time when asked.
int32_t obj_SetUpdateTime(uint32_t id, uint32_t time, bool alsoReckoning);
// 34 unless class 1..4; 5 for more than 5 ids; 38 when a listed id is not an
// active object (nothing changes).
int32_t obj_SetDirectedList(uint32_t id, uint8_t count, const uint32_t* ids);
int32_t obj_GetUniqueId(uint32_t id, uint32_t& uniqueId);
bool obj_IsRestricted(uint32_t id);
bool obj_IsOwned(uint32_t id);

// Child lists of real objects: 5 for a parent that is not a real object or
// a child not in use; 44 duplicate; 43 full; 45 not listed.
int32_t obj_AddChild(uint32_t parentId, uint32_t childId);
int32_t obj_RemoveChild(uint32_t parentId, uint32_t childId);

// Walks of the objects in use, newest first; each pair keeps its own
// cursor. First starts over; Next continues after the id it returned last
// (0 starts over). At the end, or after the object returned last was
// deleted, the id is 0 and the record null. Always 1.
int32_t obj_FirstInactive(uint32_t& id, sRtObject*& record);
int32_t obj_NextInactive(uint32_t& id, sRtObject*& record);
int32_t obj_FirstData(uint32_t& id, sRtObject*& record);
int32_t obj_NextData(uint32_t& id, sRtObject*& record);
int32_t obj_FirstReal(uint32_t& id, sRtObject*& record);
int32_t obj_NextReal(uint32_t& id, sRtObject*& record);
int32_t obj_FirstEvent(uint32_t& id, sRtObject*& record);
int32_t obj_NextEvent(uint32_t& id, sRtObject*& record);
int32_t obj_FirstText(uint32_t& id, sRtObject*& record);
int32_t obj_NextText(uint32_t& id, sRtObject*& record);

// Nine counters the caller zeroed: objects in use; owned data, real, event,
// text; not owned real, event, text, data.
int32_t obj_CountObjects(uint32_t counts[9]);

// Stores length bytes (40 above 220; the record's own data is not copied).
int32_t obj_DataUpdate(uint32_t id, uint8_t length, const uint8_t* data);
// Stores one piece of a stream at its offset, growing the buffer when a
// piece at offset 0 announces a larger total: 1; 5 for a piece that does
// not fall inside the buffer or a total above OBJ_MAX_STREAM; -1 when the
// buffer cannot be allocated.
int32_t obj_SDataUpdate(uint32_t id, uint32_t length, const uint8_t* data, uint32_t offset, uint32_t totalSize,
                        bool lastPiece);
// Stores the variables the selector names (1 user word, 2 position, 4
// velocity, 8 acceleration, 16 gp size, 32 gp data, 64 gp rates): 5 for
// selector 0 or a gp size above 72.
int32_t obj_RealUpdate(uint32_t id, const float position[3], const float velocity[3], const float acceleration[3],
                       uint8_t gpSize, const uint8_t* gpData, const uint8_t* gpRates, uint32_t userWord,
                       uint8_t selector);
// Writes a text (at most 80 characters) into the ring: 41 when full; -1 when
// no string buffer is free.
int32_t obj_TextWrite(uint32_t id, uint8_t attributes, const char* text);

// String buffers of text objects.
int32_t AllocateStrings(uint32_t count);
int32_t ReleaseStrings();
int32_t obj_GetString(sObjString*& buffer);
int32_t obj_ReleaseString(sObjString* buffer);
int32_t obj_ReleaseText(sObjString* buffer);

// Copies the bytes a gp size code holds: 1; 5 for a code above 72.
int32_t obj_CopyGpData(uint8_t sizeCode, uint8_t* destination, const uint8_t* source);
