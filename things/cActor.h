#pragma once

#include "things/cAnimatingThing.h"
#include "world/CPath.h"

// An animating thing that walks paths (characters and creatures).
class cActor : public cAnimatingThing {
public:
    cActor();
    ~cActor() override;

    // The path the actor is following; empty when it stands.
    CPath path;
    // Set when the actor joined the party.
    uint8_t inParty = 0;
    // The planner found a turn of more than 100 degrees to the first
    // waypoint: the actor faces its way at once.
    uint8_t instantTurn = 0;
};
