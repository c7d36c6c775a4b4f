#pragma once

#include <cstdint>

// What the world objects ask of the game object about its actors: who is
// whose enemy. The game object installs itself; without one no thing is an
// enemy of another.
class cThingRelations {
public:
    virtual ~cThingRelations() = default;

    // Whether the actor b is hostile to the actor a.
    virtual bool AreEnemies(int32_t a, int32_t b) const = 0;
    // The players' actors of a network game: their number (0 outside one)
    // and the actor of one slot (-1 none).
    virtual int32_t GetLocalPlayerSlot() const { return 0; }
    virtual int32_t GetPlayerSlotActor(int32_t index) const {
        static_cast<void>(index);
        return -1;
    }
};

// The installed relations (not owned), null when none.
cThingRelations* GetThingRelations();
void SetThingRelations(cThingRelations* relations);
