#include "engine/figure/NmMatrixStack.h"

NmMatrixStack::NmMatrixStack() {
    for (NmMatrix& slot : slots_) slot.SetIdentity();
}

bool NmMatrixStack::Push() {
    // A tree deeper than the stack is refused when its file is read; this
    // guard keeps a caller's mistake from writing past the slots.
    if (top_ + 1 >= SLOT_COUNT) return false;
    slots_[top_].CopyTo(slots_[top_ + 1]);
    ++top_;
    return true;
}

bool NmMatrixStack::Pop() {
    if (top_ == 0) return false;
    --top_;
    return true;
}

NmMatrixStack& GetMatrixStack() {
    static NmMatrixStack stack;
    return stack;
}
