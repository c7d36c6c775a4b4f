/*
 * Turns a planned walk in combat into a price: the length granted, the actions spent and whether
 * the turn ends. GetMoveAllowance derives the distance limits, and PriceCombatMove tests the
 * request against them, leaving long first walks to PriceRun. Nothing is stored between calls, so
 * the caller must supply the distance walked and the actions left each time.
 */
#include "gamemaster/CombatMoveRules.h"

// A rate of 30 feet and a budget of 2 give full 360, half 180, turn 360 and run 720.
sMoveAllowance GetMoveAllowance(int32_t movementRateFeet, int32_t actionBudget) {
    sMoveAllowance allowance;
    allowance.full = static_cast<float>(movementRateFeet) * 12.0f;
    allowance.half = allowance.full * 0.5f;
    allowance.turn = static_cast<float>(actionBudget) * allowance.half;
    allowance.run = 2.0f * allowance.turn;
    return allowance;
}

namespace {

sMovePrice Walk(MovePriceCase kind, float length, int32_t actions, bool endTurn) {
    sMovePrice price;
    price.kind = kind;
    price.walkLength = length;
    price.actions = actions;
    price.endTurn = endTurn;
    return price;
}

sMovePrice ClippedWalk(MovePriceCase kind, float length, int32_t actions) {
    sMovePrice price = Walk(kind, length, actions, true);
    price.clipped = true;
    return price;
}

// The kind keeps its default MOVE_PRICE_REFUSED, and length and actions stay 0.
sMovePrice Refusal(int32_t text, const char* debugLine) {
    sMovePrice price;
    price.refusalText = text;
    price.debugLine = debugLine;
    return price;
}

sMovePrice PriceRun(const sMoveRequest& request, const sMoveAllowance& allowance) {
    if (request.length <= allowance.run) {
        if (request.runBarred) return Refusal(0, nullptr);
        sMovePrice price = Walk(MOVE_PRICE_RUN, request.length, 3, true);
        price.run = true;
        return price;
    }
    if (request.playerControlled) return Refusal(TEXT_MOVE_TOO_FAR, "Combat move aborted -- distance too far.");
    // The AI runs as far as it may; without any allowance it walks its path.
    const bool clip = allowance.turn > 0.0f;
    sMovePrice price = Walk(MOVE_PRICE_RUN, clip ? allowance.run : request.length, 3, true);
    price.clipped = clip;
    price.run = true;
    return price;
}

}  // namespace

// The order of the tests matters: a free step is granted before the last-action limit, and a run
// is considered only once the cheaper walks do not reach.
sMovePrice PriceCombatMove(const sMoveRequest& request, const sMoveAllowance& allowance) {
    const float length = request.length;
    if (request.first && length <= FREE_STEP_LENGTH) return Walk(MOVE_PRICE_FREE_STEP, length, 0, false);
    if (request.left == 1 && allowance.full > 0.0f) {
        if (length <= allowance.half) return Walk(MOVE_PRICE_LAST_ACTION, length, 1, true);
        // A player's overlong walk is refused, while the AI's is shortened to a single move.
        if (request.playerControlled) return Refusal(0, nullptr);
        return ClippedWalk(MOVE_PRICE_LAST_ACTION, allowance.half, 1);
    }
    if (length <= allowance.half) return Walk(MOVE_PRICE_SINGLE, length, 1, false);
    if (length <= allowance.full) return Walk(MOVE_PRICE_DOUBLE, length, 2, request.left == 2);
    if (request.left == 3 && length <= 1.5f * allowance.full) return Walk(MOVE_PRICE_TRIPLE, length, 3, true);
    if (request.first) return PriceRun(request, allowance);
    // With a turn allowance of 360 and 200 already walked, 160 remain.
    const float rest = allowance.turn - request.before;
    if (rest <= 0.0f) return Refusal(0, nullptr);
    return ClippedWalk(MOVE_PRICE_REST_OF_TURN, rest, 2);
}

int32_t GetOpportunityAttackLimit(bool widened, int32_t dexterityModifier) {
    return widened ? 1 + dexterityModifier : 1;
}

bool IsConcentrationKept(int32_t check, bool combatCasting, int32_t spellLevel, int32_t damage) {
    const int32_t bonus = combatCasting ? COMBAT_CASTING_BONUS : 0;
    // Meeting the target is enough: spell level 3 and 5 damage need 18, so a check of 14 succeeds
    // only with the feat.
    return check + bonus >= spellLevel + 10 + damage;
}
