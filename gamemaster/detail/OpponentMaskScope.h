#pragma once

#include <cstdint>

#include "rules/CBrelActor.h"

// While an attack or blow is resolved, the opponent masks of the two actors
// hold each other's creature types (typed bonuses and immunities against a
// kind of foe read them); they are all ones again when the scope ends,
// whichever way the resolution leaves.
class OpponentMaskScope {
public:
    OpponentMaskScope(CBrelActor& attacker, CBrelActor& target) : attacker_(attacker), target_(target) {
        attacker_.opponentTypeMask = target_.GetTypeMask();
        target_.opponentTypeMask = attacker_.GetTypeMask();
    }
    ~OpponentMaskScope() {
        attacker_.opponentTypeMask = ~uint64_t{0};
        target_.opponentTypeMask = ~uint64_t{0};
    }
    OpponentMaskScope(const OpponentMaskScope&) = delete;
    OpponentMaskScope& operator=(const OpponentMaskScope&) = delete;

private:
    CBrelActor& attacker_;
    CBrelActor& target_;
};
