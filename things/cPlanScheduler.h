#pragma once

#include <cstdint>

// Hands the turn to re-plan a path round robin to SLOT_COUNT slots of actor
// ids, TURN_LENGTH frames each, so that at most one queued actor plans per
// turn and each waits at most SLOT_COUNT x TURN_LENGTH frames. An actor that
// gets stuck outside combat adds itself, plans on its turn and removes
// itself. The registry ticks the one global scheduler once per frame.
class cPlanScheduler {
public:
    static constexpr int32_t SLOT_COUNT = 8;
    static constexpr int32_t TURN_LENGTH = 5;

    // Empty, every slot -1, reset.
    cPlanScheduler();

    // No turn yet: the next tick starts the turn of slot 0.
    void Reset();
    // Counts a frame; every turn length frames the turn passes to the next
    // slot (after slot 7, slot 0), occupied or not.
    void Tick();
    // Tick on the global scheduler.
    static void TickGlobal();
    // The one scheduler of the game.
    static cPlanScheduler& GetGlobal();

    // Queues the actor in the free slot whose turn comes first (an empty
    // scheduler is reset first) and returns that slot; -1 when every slot
    // is taken, and for the id -1 (no actor). An id already queued is queued
    // again in a second slot.
    int32_t Add(int32_t actorId);
    // The first free slot after the current one (current + 1, + 2, ... modulo
    // the slot count); -1 when none is free.
    int32_t FindFreeSlot() const;
    // Frees the lowest slot that holds the id; the turn does not move.
    // Nothing happens for an id not queued.
    void Remove(int32_t actorId);
    // Whether the current turn is the slot that holds the id.
    bool IsTurnOf(int32_t actorId) const;

    int32_t GetCount() const { return count; }
    int32_t GetCurrent() const { return current; }
    int32_t GetSlot(int32_t slot) const { return slot >= 0 && slot < SLOT_COUNT ? slots[slot] : -1; }

private:
    int32_t count = 0;
    int32_t slots[SLOT_COUNT];
    int32_t current = -1;
    int32_t frame = TURN_LENGTH - 1;
    int32_t turnLength = TURN_LENGTH;
};
