#include "net/engine/IdFactory.h"

#include <new>

#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"

namespace {

sIdfList factoryFree;
int32_t createdCount = 0;
bool reportedEmpty = false;

}  // namespace

int32_t UnlinkId(sIdfBuff* buffer) {
    if (buffer == nullptr) return RT_ERR_BAD_IDF_LINK;
    if (buffer->previous == nullptr) return 1;
    *buffer->previous = buffer->next;
    if (buffer->next != nullptr) buffer->next->previous = buffer->previous;
    buffer->next = nullptr;
    buffer->previous = nullptr;
    return 1;
}

int32_t LinkIdFirst(sIdfList* list, sIdfBuff* buffer) {
    if (list == nullptr || buffer == nullptr) return RT_ERR_BAD_IDF_LINK;
    buffer->next = list->first;
    if (list->first != nullptr) list->first->previous = &buffer->next;
    buffer->previous = &list->first;
    list->first = buffer;
    return 1;
}

int32_t LinkIdLast(sIdfList* list, sIdfBuff* buffer) {
    if (list == nullptr || buffer == nullptr) return RT_ERR_BAD_IDF_LINK;
    sIdfBuff** link = &list->first;
    while (*link != nullptr) link = &(*link)->next;
    *link = buffer;
    buffer->next = nullptr;
    buffer->previous = link;
    return 1;
}

int32_t CreateIdFact(int32_t count) {
    log_Printf("\nCreating RT ID Factory...\n");
    if (createdCount > 0) {
        log_Debug("IDF AllocateIdBuffs... id buffers already allocated.\n");
        return RT_ERR_TASK_ALREADY_DONE;
    }
    factoryFree.first = nullptr;
    createdCount = count > 0 ? count : 0;
    for (int32_t made = 0; made < count; ++made) {
        auto* buffer = new (std::nothrow) sIdfBuff();
        if (buffer == nullptr) return RT_ERR_INSUFFICIENT_MEMORY;
        LinkIdLast(&factoryFree, buffer);
    }
    log_Printf("Allocating %d id buffers!\n", count);
    return 1;
}

int32_t DestroyIdFact() {
    log_Printf("\nDestroy RT ID Factory ...");
    if (createdCount == 0) {
        log_Debug("IDF: DestroyIdFact... id buffers already de-allocated.\n");
        return RT_ERR_TASK_ALREADY_DONE;
    }
    while (sIdfBuff* buffer = factoryFree.first) {
        UnlinkId(buffer);
        delete buffer;
    }
    log_Printf(" done\n");
    createdCount = 0;
    return 1;
}

int32_t GetIdBuff(sIdfBuff*& buffer) {
    buffer = factoryFree.first;
    if (buffer == nullptr) {
        if (!reportedEmpty) log_Debug("IDF: GetIdBuff...out of id buffers.\n");
        reportedEmpty = true;
        return RT_ERR_NO_FREE_IDF_IDS;
    }
    buffer->useCount = 1;
    UnlinkId(buffer);
    return 1;
}

int32_t ReturnIdBuff(sIdfBuff* buffer) {
    if (buffer == nullptr) return RT_ERR_BAD_IDF_LINK;
    if (buffer->useCount != 1) {
        log_Printf("use cnt: %u, pri_id: %u, aux: %u\n", buffer->useCount, buffer->pri_id, buffer->aux);
    }
    buffer->useCount = 0;
    UnlinkId(buffer);
    LinkIdLast(&factoryFree, buffer);
    return 1;
}

int32_t IdFactCreatedCount() { return createdCount; }

int32_t IdFactFreeCount() {
    int32_t count = 0;
    for (const sIdfBuff* buffer = factoryFree.first; buffer != nullptr; buffer = buffer->next) ++count;
    return count;
}

int32_t GetFreeId(sIdfList* freeList, sIdfList* usedList, uint32_t& id) {
    if (freeList == nullptr || freeList->first == nullptr) return RT_ERR_NO_FREE_IDF_IDS;
    sIdfBuff* buffer = freeList->first;
    UnlinkId(buffer);
    LinkIdFirst(usedList, buffer);
    id = buffer->pri_id;
    return 1;
}

int32_t ReleaseId(sIdfList* list, sIdfBuff* buffer) {
    if (buffer == nullptr) return RT_ERR_NO_FREE_IDF_IDS;
    UnlinkId(buffer);
    return LinkIdLast(list, buffer);
}

int32_t ForgetId(sIdfBuff* buffer) {
    if (buffer == nullptr) return RT_ERR_NO_FREE_IDF_IDS;
    return UnlinkId(buffer);
}
