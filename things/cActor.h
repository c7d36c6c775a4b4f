#pragma once

#include "things/cAnimatingThing.h"
#include "world/CPath.h"

struct sGameMessage;

// An animating thing that walks paths (characters and creatures).
class cActor : public cAnimatingThing {
public:
    cActor();
    ~cActor() override;

    // The animation update, then the actor's messages.
    void Update(float dt) override;
    // Hands every due message of the actor's address to HandleMessage.
    void ProcessMessages() override;
    // One game message addressed to the actor; the rules classes handle
    // theirs and pass the rest down. Movement orders are not followed yet:
    // every code is ignored here.
    virtual void HandleMessage(const sGameMessage& message);

    // The path the actor is following; empty when it stands.
    CPath path;
    // Set when the actor joined the party.
    uint8_t inParty = 0;
    // The planner found a turn of more than 100 degrees to the first
    // waypoint: the actor faces its way at once.
    uint8_t instantTurn = 0;
};
