#pragma once

#include "engine/figure/NmMatrix.h"

// The stack on which the part trees compose bone matrices: 32 slots, the top
// starting at slot 0, which holds the identity. One instance serves the whole
// program (GetMatrixStack); pose updates push and pop it in strict nesting, so
// the top is back at slot 0 between figures.
class NmMatrixStack {
public:
    static constexpr int SLOT_COUNT = 32;

    NmMatrixStack();

    NmMatrix& Top() { return slots_[top_]; }
    const NmMatrix& Top() const { return slots_[top_]; }
    // Copies the top into the next slot and makes that the top. False, with
    // the stack unchanged, when all 32 slots are in use.
    bool Push();
    // Makes the previous slot the top. False, unchanged, at slot 0.
    bool Pop();
    // Index of the top slot, 0 when nothing is pushed.
    int Depth() const { return top_; }

private:
    NmMatrix slots_[SLOT_COUNT];
    int top_ = 0;
};

// The program's one matrix stack.
NmMatrixStack& GetMatrixStack();
