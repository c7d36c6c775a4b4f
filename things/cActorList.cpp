#include "things/cActorList.h"

#include "core/DebugLog.h"
#include "things/cRenderedThing.h"

cActorList::cActorList() = default;

cActorList::~cActorList() {
    Clear();
}

bool cActorList::Add(std::unique_ptr<cRenderedThing> thing) {
    if (!thing) return false;
    if (thing->thingType < 0 || thing->thingType >= TYPE_COUNT) {
        DebugLog("cActorList::Add : (ERROR) : thing type %d is out of range.\n", static_cast<int>(thing->thingType));
        return false;
    }
    cRenderedThing* added = thing.get();
    added->id = static_cast<uint32_t>(added->thingType) * TYPE_FACTOR + nextSerial_++;
    added->registry = this;
    // After the last thing whose type is not above the new one's.
    cRenderedThing** link = &head_;
    while (*link != nullptr && (*link)->thingType <= added->thingType) link = &(*link)->next;
    added->next = *link;
    *link = added;
    owned_.push_back(std::move(thing));
    return true;
}

cRenderedThing* cActorList::FindById(uint32_t id) const {
    if (id == 0 || id == 0xFFFFFFFFu) return nullptr;
    for (cRenderedThing* thing = head_; thing != nullptr; thing = thing->next) {
        if (thing->id == id) return thing;
    }
    return nullptr;
}

std::unique_ptr<cRenderedThing> cActorList::Remove(uint32_t id, bool destroy) {
    cRenderedThing** link = &head_;
    while (*link != nullptr && (*link)->id != id) link = &(*link)->next;
    if (*link == nullptr || id == 0) return nullptr;
    cRenderedThing* removed = *link;
    *link = removed->next;
    removed->next = nullptr;
    removed->registry = nullptr;
    if (selectedId_ == static_cast<int32_t>(id)) selectedId_ = -1;
    std::unique_ptr<cRenderedThing> thing;
    for (auto owned = owned_.begin(); owned != owned_.end(); ++owned) {
        if (owned->get() == removed) {
            thing = std::move(*owned);
            owned_.erase(owned);
            break;
        }
    }
    if (destroy) return nullptr;
    return thing;
}

void cActorList::Clear() {
    head_ = nullptr;
    selectedId_ = -1;
    owned_.clear();
}
