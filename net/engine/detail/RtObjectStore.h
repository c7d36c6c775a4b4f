#pragma once

#include <cstdint>
#include <vector>

#include "net/engine/IdFactory.h"
#include "net/engine/RtObject.h"

// The object module's state, shared by its source files.

struct sRtObjectSlot {
    // The object's id buffer: the node that the module's lists link.
    sIdfBuff* idLink = nullptr;
    sRtObject record;
};

struct sRtObjectStore {
    bool created = false;
    uint32_t clients = 0;
    uint32_t servers = 0;
    uint32_t strings = 0;
    // Indexed by id; entry 0 unused.
    std::vector<sRtObjectSlot*> table;
    sIdfList inUse;
    sIdfList clientFree;
    sIdfList stringFree;
    // Every string buffer allocated, wherever it is now.
    std::vector<sObjString*> stringBuffers;
};

sRtObjectStore& obj_Store();
// The record of a valid id (1..C+S), or null.
sRtObject* obj_Lookup(uint32_t id);
// The record of a valid id whose in-use flag is set; otherwise null with
// the result code (33 or 37).
sRtObject* obj_LookupInUse(uint32_t id, int32_t& result);
// The string buffer that holds a list link.
sObjString* obj_StringOf(sIdfBuff* link);
// Writes an object debug line when the object debug category is on.
void obj_DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
