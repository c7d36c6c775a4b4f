#pragma once

#include <cstdint>

// The id factory: a fixed stock of small id buffers and the doubly linked
// lists that hold them. An id is carried by a buffer; handing an id out moves
// its buffer from a free list to a used list, giving it back moves it again.
// All buffers are allocated when the factory is created, so handing ids out
// and taking them back allocates nothing.

// One id buffer. A buffer's previous link points at the link that points at
// it: the next field of the buffer before it, or the list head itself for
// the first buffer, so a buffer can leave a list without knowing which list
// holds it.
struct sIdfBuff {
    sIdfBuff* next = nullptr;
    sIdfBuff** previous = nullptr;
    uint32_t spare = 0;
    // 1 while handed out by GetIdBuff, 0 while in the factory.
    uint32_t useCount = 0;
    // The id that the buffer carries, written by its owner.
    uint32_t pri_id = 0;
    // A second value for the owner; the factory only reports it.
    uint32_t aux = 0;
};

// A list: the head pointer to its first buffer, null when empty.
struct sIdfList {
    sIdfBuff* first = nullptr;
};

// Creates n buffers: 1; 3 when already created; 2 when memory runs out (the
// buffers made so far stay). With n of 0 or less nothing is made and the
// factory counts as not created.
int32_t CreateIdFact(int32_t count);
// Frees the buffers in the factory: 1; 3 when not created. Buffers handed
// out at that moment are not freed; their owners give them back first.
int32_t DestroyIdFact();
// The first free buffer with use count 1: 1; 91 with null when none is left.
int32_t GetIdBuff(sIdfBuff*& buffer);
// Takes a buffer back (a use count other than 1 is logged and accepted).
int32_t ReturnIdBuff(sIdfBuff* buffer);
// Buffers created and buffers now in the factory.
int32_t IdFactCreatedCount();
int32_t IdFactFreeCount();

// Moves the first buffer of the free list to the front of the used list and
// gives its id: 1; 91 when the free list is empty.
int32_t GetFreeId(sIdfList* freeList, sIdfList* usedList, uint32_t& id);
// Moves the buffer from whatever list holds it to the end of the list: 1;
// 91 for a null buffer.
int32_t ReleaseId(sIdfList* list, sIdfBuff* buffer);
// Takes the buffer off its list: 1; 91 for a null buffer.
int32_t ForgetId(sIdfBuff* buffer);
// Links the buffer first or last: 1; 94 for a null list or buffer.
int32_t LinkIdFirst(sIdfList* list, sIdfBuff* buffer);
int32_t LinkIdLast(sIdfList* list, sIdfBuff* buffer);
// Joins the buffer's neighbours and clears its links: 1; 94 for null. A
// buffer on no list is left unchanged.
int32_t UnlinkId(sIdfBuff* buffer);
