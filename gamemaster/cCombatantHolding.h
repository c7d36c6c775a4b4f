#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class cActorList;
class cRenderedThing;

// The things a fight took out of the world (combatants that fled, were sent
// out of a duel or faded away) with the item things they carry, held alive
// until the end of the fight puts them back. The game object owns the one
// holding list and installs it. Game thread only.
class cCombatantHolding {
public:
    static constexpr size_t MAX_HELD = 30;

    cCombatantHolding();
    ~cCombatantHolding();
    cCombatantHolding(const cCombatantHolding&) = delete;
    cCombatantHolding& operator=(const cCombatantHolding&) = delete;

    // Takes the thing of the id and the items it carries (ids of 0 or more)
    // out of the registry without destroying them. Nothing for a thing the
    // registry does not hold; a 31st is left where it is (logged).
    void Add(cActorList& registry, int32_t thingId);
    int GetCount() const { return static_cast<int>(held_.size()); }
    // The held thing at the index, null outside the list or once restored.
    cRenderedThing* Get(int index) const;
    // Puts the held thing at the index and its items back into the registry,
    // each fully opaque again; the entry stays, empty. False when there is
    // nothing to restore there.
    bool Restore(cActorList& registry, int index);
    // Destroys what is still held and empties the list.
    void Clear();

private:
    // Members go in reverse order: the holder first, while the items its
    // destructor looks at are still there.
    struct Held {
        std::vector<std::unique_ptr<cRenderedThing>> items;
        std::unique_ptr<cRenderedThing> thing;
    };
    std::vector<Held> held_;
};

// The installed holding list (not owned), null when none.
cCombatantHolding* GetCombatantHolding();
void SetCombatantHolding(cCombatantHolding* holding);
