/*
 * Passes a planning turn round a ring of actor slots. Ticks move the turn whether or not its slot
 * is held, while Add and Remove change only who holds the slots.
 */
#include "things/cPlanScheduler.h"

namespace {

constexpr int32_t FREE_SLOT = -1;

cPlanScheduler globalScheduler;

}  // namespace

cPlanScheduler::cPlanScheduler() {
    Reset();
    for (int32_t& slot : slots) slot = FREE_SLOT;
}

void cPlanScheduler::Reset() {
    current = -1;
    // One frame short of a full turn, so the very next tick wraps the counter.
    frame = turnLength - 1;
}

void cPlanScheduler::Tick() {
    ++frame;
    if (frame < turnLength) return;
    frame = 0;
    current = (current + 1) % SLOT_COUNT;
}

void cPlanScheduler::TickGlobal() { globalScheduler.Tick(); }

cPlanScheduler& cPlanScheduler::GetGlobal() { return globalScheduler; }

int32_t cPlanScheduler::Add(int32_t actorId) {
    // -1 marks a free slot and is no actor.
    if (actorId == FREE_SLOT || count >= SLOT_COUNT) return -1;
    if (count == 0) Reset();
    const int32_t slot = FindFreeSlot();
    if (slot == -1) return -1;
    slots[slot] = actorId;
    ++count;
    return slot;
}

int32_t cPlanScheduler::FindFreeSlot() const {
    // The current slot is tried last: with current 3 the order is 4 to 7, then 0 to 3.
    for (int32_t step = 1; step <= SLOT_COUNT; ++step) {
        // current is -1 before the first turn: slot 0 comes first then.
        const int32_t slot = (current + step + SLOT_COUNT) % SLOT_COUNT;
        if (slots[slot] == FREE_SLOT) return slot;
    }
    return -1;
}

void cPlanScheduler::Remove(int32_t actorId) {
    if (actorId == FREE_SLOT) return;
    for (int32_t& slot : slots) {
        if (slot == actorId) {
            slot = FREE_SLOT;
            --count;
            // An id queued twice keeps its second slot, so each Add needs its own Remove.
            return;
        }
    }
}

bool cPlanScheduler::IsTurnOf(int32_t actorId) const {
    return current >= 0 && current < SLOT_COUNT && slots[current] == actorId;
}
