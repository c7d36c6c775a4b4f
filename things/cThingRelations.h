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
};

// The installed relations (not owned), null when none.
cThingRelations* GetThingRelations();
void SetThingRelations(cThingRelations* relations);
