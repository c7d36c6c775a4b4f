/*
 * Pins down the price of a walk in a fight through plain functions that need no game world.
 * GetMoveAllowance turns a movement rate and an action budget into distance limits;
 * PriceCombatMove weighs one request against them and gives the kind of move, the length walked,
 * the actions spent and whether the turn ends. On a run that is too long, or on the last action, a
 * player who asks too much is refused while the AI is cut short. The attack limit and the
 * concentration check stand apart from these prices.
 */
#include "gamemaster/CombatMoveRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CombatMoveRulesTest, AllowancesFollowTheRateAndBudget) {
    // Lengths count 12 units to the foot, so a rate of 30 feet gives 360 for a full move and 180
    // for half. The run limit depends on the budget: 720 with two actions, 360 with one.
    const sMoveAllowance allowance = GetMoveAllowance(30, 2);
    EXPECT_FLOAT_EQ(allowance.full, 360.0f);
    EXPECT_FLOAT_EQ(allowance.half, 180.0f);
    EXPECT_FLOAT_EQ(allowance.turn, 360.0f);
    EXPECT_FLOAT_EQ(allowance.run, 720.0f);
    EXPECT_FLOAT_EQ(GetMoveAllowance(30, 1).run, 360.0f);
}

TEST(CombatMoveRulesTest, WalksArePricedAgainstTheBudgetOfRateThirty) {
    struct Case {
        const char* name;
        sMoveRequest request;
        MovePriceCase kind;
        float walkLength;
        bool clipped;
        int32_t actions;
        bool endTurn;
        bool run;
        int32_t text;
    };
    const sMoveAllowance allowance = GetMoveAllowance(30, 2);
    // A request holds the length asked for, the length already walked, whether this is the first
    // move, the actions left, whether a player asks, and whether running is barred. Against limits
    // of 180, 360 and 720, a first walk of 150 costs one action, 300 costs two and 500 is a run.
    // Three actions reach 360 + 180 = 540, so 500 then needs no run. After 100 units walked, 360 -
    // 100 = 260 remain.
    const Case cases[] = {
        {"a first 5-foot step is free", {55.0f, 0.0f, true, 2, true, false}, MOVE_PRICE_FREE_STEP, 55.0f, false, 0,
         false, false, 0},
        {"exactly 60 is still free", {60.0f, 0.0f, true, 2, true, false}, MOVE_PRICE_FREE_STEP, 60.0f, false, 0, false,
         false, 0},
        {"a single move", {150.0f, 0.0f, true, 2, true, false}, MOVE_PRICE_SINGLE, 150.0f, false, 1, false, false, 0},
        {"a double move ends the turn", {300.0f, 0.0f, true, 2, true, false}, MOVE_PRICE_DOUBLE, 300.0f, false, 2,
         true, false, 0},
        {"a double move with three left goes on", {300.0f, 0.0f, true, 3, true, false}, MOVE_PRICE_DOUBLE, 300.0f,
         false, 2, false, false, 0},
        {"three actions buy one and a half moves", {500.0f, 0.0f, true, 3, true, false}, MOVE_PRICE_TRIPLE, 500.0f,
         false, 3, true, false, 0},
        {"a run", {500.0f, 0.0f, true, 2, true, false}, MOVE_PRICE_RUN, 500.0f, false, 3, true, true, 0},
        {"no run under the barring effect", {500.0f, 0.0f, true, 2, false, true}, MOVE_PRICE_REFUSED, 0.0f, false, 0,
         false, false, 0},
        {"a player may not run too far", {800.0f, 0.0f, true, 2, true, false}, MOVE_PRICE_REFUSED, 0.0f, false, 0,
         false, false, TEXT_MOVE_TOO_FAR},
        {"the AI runs as far as it may", {800.0f, 0.0f, true, 2, false, false}, MOVE_PRICE_RUN, 720.0f, true, 3, true,
         true, 0},
        {"after a free step a single move", {100.0f, 40.0f, false, 2, true, false}, MOVE_PRICE_SINGLE, 100.0f, false,
         1, false, false, 0},
        {"the last action: a player asking too much is refused", {200.0f, 0.0f, false, 1, true, false},
         MOVE_PRICE_REFUSED, 0.0f, false, 0, false, false, 0},
        {"the last action: the AI walks half", {200.0f, 0.0f, false, 1, false, false}, MOVE_PRICE_LAST_ACTION, 180.0f,
         true, 1, true, false, 0},
        {"the last action within half", {120.0f, 0.0f, false, 1, true, false}, MOVE_PRICE_LAST_ACTION, 120.0f, false, 1,
         true, false, 0},
        {"a later long walk takes the rest of the turn", {500.0f, 100.0f, false, 2, true, false},
         MOVE_PRICE_REST_OF_TURN, 260.0f, true, 2, true, false, 0},
        {"nothing left of the turn allowance", {500.0f, 400.0f, false, 2, true, false}, MOVE_PRICE_REFUSED, 0.0f, false,
         0, false, false, 0},
    };
    for (const Case& c : cases) {
        const sMovePrice price = PriceCombatMove(c.request, allowance);
        EXPECT_EQ(price.kind, c.kind) << c.name;
        EXPECT_FLOAT_EQ(price.walkLength, c.walkLength) << c.name;
        // Clipped means granted but shortened: 800 to 720, 200 to 180, 500 to 260. A refusal has
        // length 0 and is not clipped.
        EXPECT_EQ(price.clipped, c.clipped) << c.name;
        // A run is priced at three actions even with two left, so the price can exceed what the
        // actor has.
        EXPECT_EQ(price.actions, c.actions) << c.name;
        EXPECT_EQ(price.endTurn, c.endTurn) << c.name;
        EXPECT_EQ(price.run, c.run) << c.name;
        EXPECT_EQ(price.refusalText, c.text) << c.name;
    }
}

TEST(CombatMoveRulesTest, RefusalsNameTheirDebugLine) {
    const sMoveAllowance allowance = GetMoveAllowance(30, 2);
    const sMovePrice tooFar = PriceCombatMove({800.0f, 0.0f, true, 2, true, false}, allowance);
    // Building a std::string from a null pointer is undefined, so the test stops here first.
    ASSERT_NE(tooFar.debugLine, nullptr);
    EXPECT_EQ(std::string(tooFar.debugLine), "Combat move aborted -- distance too far.");
    // A used-up allowance, 400 walked of 360, is refused without a debug line, so code that prints
    // the line must allow for null.
    EXPECT_EQ(PriceCombatMove({500.0f, 400.0f, false, 2, true, false}, allowance).debugLine, nullptr);
}

TEST(CombatMoveRulesTest, AnActorThatCannotMoveWalksItsPathWhenRunning) {
    // A rate of 0 gives no allowance: no clip to a run of 0 units.
    const sMovePrice price = PriceCombatMove({300.0f, 0.0f, true, 2, false, false}, GetMoveAllowance(0, 2));
    // With the limits at 0, 300 units are more than a half or a full move and come out as a run.
    // Where the AI's 800 is cut to 720 at rate 30, this walk keeps its length.
    EXPECT_EQ(price.kind, MOVE_PRICE_RUN);
    EXPECT_FALSE(price.clipped);
    EXPECT_FLOAT_EQ(price.walkLength, 300.0f);
}

TEST(CombatMoveRulesTest, OpportunityAttackLimit) {
    // Without the flag the limit is 1 and the 3 has no effect. With it the limit is 1 plus the
    // second argument, so -1 gives 0; there is no floor of 1.
    EXPECT_EQ(GetOpportunityAttackLimit(false, 3), 1);
    EXPECT_EQ(GetOpportunityAttackLimit(true, 3), 4);
    EXPECT_EQ(GetOpportunityAttackLimit(true, 0), 1);
    EXPECT_EQ(GetOpportunityAttackLimit(true, -1), 0);
}

TEST(CombatMoveRulesTest, ConcentrationAgainstTenPlusLevelPlusDamage) {
    // Hit for 7 while casting a level-3 spell: 20 needed, 16 with the feat.
    EXPECT_TRUE(IsConcentrationKept(20, false, 3, 7));
    // Meeting 10 + 3 + 7 = 20 is enough, and 19 fails. The feat is worth 4, so 16 + 4 just passes
    // and 15 + 4 = 19 does not.
    EXPECT_FALSE(IsConcentrationKept(19, false, 3, 7));
    EXPECT_TRUE(IsConcentrationKept(16, true, 3, 7));
    EXPECT_FALSE(IsConcentrationKept(15, true, 3, 7));
}

}  // namespace
