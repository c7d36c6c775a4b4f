#pragma once

#include <cstdint>

// The pricing of a walk in a combat turn and the limits on the attacks that
// moving and casting provoke. Distances are in world units (12 a foot).

// How far the current combatant may walk for one request: full is the
// movement rate in feet x 12, half a single move, turn the single moves the
// turn's action budget buys and run twice that.
struct sMoveAllowance {
    float full = 0.0f;
    float half = 0.0f;
    float turn = 0.0f;
    float run = 0.0f;
};
sMoveAllowance GetMoveAllowance(int32_t movementRateFeet, int32_t actionBudget);

// What the combatant asks for: first says nothing was walked this turn yet,
// before is the distance already walked, left the actions still in the
// budget. runBarred: an effect forbids running.
struct sMoveRequest {
    float length = 0.0f;
    float before = 0.0f;
    bool first = false;
    int32_t left = 0;
    bool playerControlled = false;
    bool runBarred = false;
};

// How a walk is priced, in the order the cases are tried.
enum MovePriceCase : int32_t {
    MOVE_PRICE_REFUSED = 0,
    // A first step of at most 5 feet costs nothing.
    MOVE_PRICE_FREE_STEP,
    // The last action of the turn buys a single move at most.
    MOVE_PRICE_LAST_ACTION,
    MOVE_PRICE_SINGLE,
    MOVE_PRICE_DOUBLE,
    // Three actions left (an extra action this turn) buy one and a half.
    MOVE_PRICE_TRIPLE,
    MOVE_PRICE_RUN,
    // A second walk of the turn takes what is left of the turn allowance.
    MOVE_PRICE_REST_OF_TURN,
};

// The walk a request buys: its length (the planned length, or the length
// the path is clipped to when clipped is set), the actions it costs, whether
// the turn ends with it and whether it is walked running. A refusal may
// name a text for the game object (0 none) and the combat-move debug line.
struct sMovePrice {
    MovePriceCase kind = MOVE_PRICE_REFUSED;
    float walkLength = 0.0f;
    bool clipped = false;
    int32_t actions = 0;
    bool endTurn = false;
    bool run = false;
    int32_t refusalText = 0;
    const char* debugLine = nullptr;
};

// The one-step walk that costs nothing: 60 units (5 feet).
constexpr float FREE_STEP_LENGTH = 60.0f;
// Text when a player asks for a run farther than allowed.
constexpr int32_t TEXT_MOVE_TOO_FAR = 1011;

sMovePrice PriceCombatMove(const sMoveRequest& request, const sMoveAllowance& allowance);

// Attacks of opportunity an attacker may make in a round: 1, or with the
// feat that widens it 1 + its Dexterity modifier (0 or less: none).
int32_t GetOpportunityAttackLimit(bool widened, int32_t dexterityModifier);

// The bonus to the concentration check of a caster hit while casting: 4
// with the combat-casting feat.
constexpr int32_t COMBAT_CASTING_BONUS = 4;
// Whether a caster hit for damage while casting a spell of the level keeps
// the spell: the check plus the feat's bonus reaches 10 + level + damage.
bool IsConcentrationKept(int32_t check, bool combatCasting, int32_t spellLevel, int32_t damage);
