#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cRenderedThing;

// The registry of one world's things: owns them, gives each an id (type x
// 100000000 + serial) and keeps them in one chain ordered by type.
class cActorList {
public:
    static constexpr uint32_t TYPE_FACTOR = 100000000;

    cActorList();
    ~cActorList();
    cActorList(const cActorList&) = delete;
    cActorList& operator=(const cActorList&) = delete;

    // Takes ownership; links the thing after the last thing of its type and
    // gives it the next id of its type. False for a null thing or a type
    // outside 0-10.
    bool Add(std::unique_ptr<cRenderedThing> thing);
    // The thing, or null (ids 0 and -1 and unknown ids give null).
    cRenderedThing* FindById(uint32_t id) const;
    // First thing of the chain; the rest follow through each thing's next.
    cRenderedThing* GetFirst() const { return head_; }
    // Unlinks the thing (clearing the selection when it was selected). With
    // destroy set the thing is deleted and null returned; otherwise it is
    // handed to the caller alive. An unknown id does nothing and gives null.
    std::unique_ptr<cRenderedThing> Remove(uint32_t id, bool destroy);
    // The selected thing's id, -1 when none.
    int32_t GetSelectedId() const { return selectedId_; }
    // Selects a thing by id; -1 clears the selection.
    void SelectById(int32_t id) { selectedId_ = id; }
    // Deletes every thing.
    void Clear();
    // The registry's focus thing (the thing the camera and the party centre
    // on), -1 when none.
    void SetFocusThing(int32_t id) { focusThingId_ = id; }
    int32_t GetFocusThingId() const { return focusThingId_; }

private:
    static constexpr int TYPE_COUNT = 11;
    cRenderedThing* head_ = nullptr;
    int32_t focusThingId_ = -1;
    int32_t selectedId_ = -1;
    uint32_t nextSerial_ = 1;
    std::vector<std::unique_ptr<cRenderedThing>> owned_;
};
