#pragma once

#include <cstdint>

// What the world objects ask of the game object about its actors and its
// windows: who is whose enemy, who drives the game, which trade window is
// open, and the floating texts it shows. The game object installs itself;
// without one no thing is an enemy of another and this machine drives the
// game.
class cThingRelations {
public:
    virtual ~cThingRelations() = default;

    // Whether the actor b is hostile to the actor a.
    virtual bool AreEnemies(int32_t a, int32_t b) const = 0;
    // Whether the actor b is an enemy of a standing within reach of it, up
    // and not disabled. None is without the game object.
    virtual bool IsEnemyInReach(int32_t a, int32_t b) const {
        static_cast<void>(a);
        static_cast<void>(b);
        return false;
    }
    // Shows the text of the string number over the game view, after the
    // actor's name when the id names one (-1 for none). Nothing by default.
    virtual void ShowFloatingText(int32_t textNumber, int32_t actorId);
    // The players' actors of a network game: their number (0 outside one)
    // and the actor of one slot (-1 none).
    virtual int32_t GetLocalPlayerSlot() const { return 0; }
    virtual int32_t GetPlayerSlotActor(int32_t index) const {
        static_cast<void>(index);
        return -1;
    }
    // Whether this machine drives the game: in a network game the game
    // object's local-control flag, otherwise true.
    virtual bool IsLocalControl() const { return true; }
    // Whether this machine is a network client whose game stands paused for
    // the host (the game object shows its pause notice); never by default.
    virtual bool IsPausedForHost() const { return false; }
    // Closes the trade window when it shows the goods of the holder (a
    // container or a treasure pile).
    virtual void CloseTradeWindowOf(int32_t holderId) { static_cast<void>(holderId); }
};

// The installed relations (not owned), null when none.
cThingRelations* GetThingRelations();
void SetThingRelations(cThingRelations* relations);
