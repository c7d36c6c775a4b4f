// The directives that compute with the dialogue variables, and the timer
// and flag directives.
#include "conversation/detail/Directives.h"
#include "core/DebugLog.h"
#include "core/SystemTime.h"
#include "core/sGameState.h"
#include "dialogue/DirectiveList.h"
#include "dialogue/ScriptDebug.h"
#include "platform/rand/Random.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

// Directive codes, used as indexes into the handler table. Each must match the entry that
// AddVariableDirectives fills, or a script's directive would reach the wrong handler.
constexpr uint8_t ccPUT = 128;
constexpr uint8_t ccTIMERON = 132;
constexpr uint8_t ccTIMEROFF = 133;
constexpr uint8_t ccFLAGON = 134;
constexpr uint8_t ccFLAGOFF = 135;
constexpr uint8_t ccADD = 141;
constexpr uint8_t ccSUB = 142;
constexpr uint8_t ccRANDOM = 150;
constexpr uint8_t ccTIMERSET = 151;
constexpr uint8_t ccTIMERGET = 152;
constexpr uint8_t ccTIMERRES = 155;
constexpr uint8_t ccMULTIPLY = 188;
constexpr uint8_t ccDIVIDE = 189;

// The largest value a 16-bit dialogue variable can hold. It is kept in 32 bits so that wider
// results can be compared with it before they are narrowed.
constexpr uint32_t LARGEST_VALUE = 65535;

// The marker manager whose markers are looked at again after a variable
// changed; null (with the directive's null-pointer text) without a world.
CMarkerManager* MarkerManagerFor(const char* directive) {
    // The handlers ask for the manager before they write, so without a world the variable keeps
    // its old value instead of changing with no marker refresh.
    const sGameState* state = GetGameState();
    CMarkerManager* markers = state != nullptr && state->world != nullptr ? state->world->GetMarkerManager() : nullptr;
    if (markers == nullptr) DebugLog("NULL ptr passed to CCPLAY in %s.\n", directive);
    return markers;
}

// The value of operand 0 and the variable of operand 1: the operands of
// ccPUT, ccADD, ccSUB and ccDIVIDE.
bool ValueAndTarget(const sDirective& directive, uint16_t& value, uint16_t*& target) {
    // The target is looked up first, and operand 0 is not read when there is none. Callers may use
    // both outputs only after a true result.
    target = OperandVariable(directive, 1);
    return target != nullptr && ReadOperandValue(directive, 0, value);
}

// Stores operand 0 in the variable of operand 1. The markers are reset after the store, so that
// they are looked at again with the new value; the arithmetic handlers below keep the same order.
DirectiveResult DoPut(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = MarkerManagerFor("ccPUT");
    uint16_t value = 0;
    uint16_t* target = nullptr;
    if (markers == nullptr || !ValueAndTarget(directive, value, target)) return DIRECTIVE_CONTINUE;
    *target = value;
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

// Adds operand 0 to the variable of operand 1. The sum is cut to 16 bits, so it wraps: 65530 plus
// 10 is 65540 and is stored as 4.
DirectiveResult DoAdd(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = MarkerManagerFor("ccADD");
    uint16_t value = 0;
    uint16_t* target = nullptr;
    if (markers == nullptr || !ValueAndTarget(directive, value, target)) return DIRECTIVE_CONTINUE;
    *target = static_cast<uint16_t>(*target + value);
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoSub(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = MarkerManagerFor("ccSUB");
    uint16_t value = 0;
    uint16_t* target = nullptr;
    if (markers == nullptr || !ValueAndTarget(directive, value, target)) return DIRECTIVE_CONTINUE;
    // A difference below zero is not stored: 7 taken from 5 leaves the variable at 5, while 5
    // taken from 5 gives 0. The active markers are reset in either case.
    if (value <= *target) *target = static_cast<uint16_t>(*target - value);
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

// The operands stand the other way round here: operand 0 is the variable that is changed and
// operand 1 is the factor, so ValueAndTarget does not fit.
DirectiveResult DoMultiply(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = MarkerManagerFor("ccMULTIPLY");
    uint16_t* target = OperandVariable(directive, 0);
    uint16_t factor = 0;
    if (markers == nullptr || target == nullptr || !ReadOperandValue(directive, 1, factor)) return DIRECTIVE_CONTINUE;
    // Widening before the multiplication keeps the full product, since even 65535 times 65535 fits
    // in 32 unsigned bits. 200 times 300 is stored as 60000; 300 times 300 is 90000, too large,
    // and leaves the variable as it was.
    const uint32_t product = uint32_t{*target} * factor;
    if (product <= LARGEST_VALUE) *target = static_cast<uint16_t>(product);
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoDivide(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = MarkerManagerFor("ccDIVIDE");
    uint16_t divisor = 0;
    uint16_t* target = nullptr;
    if (markers == nullptr || !ValueAndTarget(directive, divisor, target)) return DIRECTIVE_CONTINUE;
    // Zero is caught before the division, which would be undefined: the script message is shown
    // and the variable keeps its value. Otherwise the remainder is dropped, so 7 divided by 2
    // stores 3.
    if (divisor == 0) {
        ShowScriptMessage("ERROR: (ccDIVIDE) : divide by 0");
    } else {
        *target = static_cast<uint16_t>(*target / divisor);
    }
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

// Stores a random number from 0 up to one less than the range. Operand 0 is the variable that
// receives it and operand 1 gives the range, as a variable or a constant; a constant 6 yields 0 to
// 5.
DirectiveResult DoRandom(sConversation&, const sDirective& directive) {
    CMarkerManager* markers = MarkerManagerFor("ccRANDOM");
    uint16_t* target = OperandVariable(directive, 0);
    if (markers == nullptr || target == nullptr) return DIRECTIVE_CONTINUE;
    // This range stands when operand 1 is neither a variable nor a constant; the result is then 0
    // to 65534.
    uint32_t range = LARGEST_VALUE;
    if (directive.kinds[1] == OPERAND_KIND_VARIABLE) {
        const uint16_t* variable = OperandVariable(directive, 1);
        if (variable == nullptr) return DIRECTIVE_CONTINUE;
        range = *variable;
    } else if (directive.kinds[1] == OPERAND_KIND_CONSTANT) {
        range = Get_Operand16(directive, 1);
    }
    // A remainder by zero is undefined, so an empty range becomes 1 and the result is 0.
    if (range == 0) range = 1;
    *target = static_cast<uint16_t>(static_cast<uint32_t>(platform::Random()) % range);
    markers->ResetActiveList();
    return DIRECTIVE_CONTINUE;
}

// The timer that operand 0 names; null (with the directive's text) when the
// slot is empty or does not exist.
sDirectiveTimer* TimerFor(const sDirective& directive, const char* name) {
    const uint16_t slot = Get_Operand16(directive, 0);
    // The slot comes from script data and must be checked before it indexes the fixed-size array.
    // An existing slot may still hold no timer, which gets its own log text below.
    if (slot >= DIRECTIVE_SLOT_COUNT) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (%s): Timer %u does not exist.\n", name,
                 static_cast<unsigned>(slot));
        return nullptr;
    }
    sDirectiveTimer* timer = DirectiveTimers()[slot].get();
    if (timer == nullptr) DebugLog("ccplay: (ERROR) :Execute_Directive_list (%s): Timer undefined.\n", name);
    return timer;
}

// Marks the timer as running and stamps the current time. The elapsed count is kept, so a timer
// switched off and on again goes on from its old count; ccTIMERRES is what clears it.
DirectiveResult DoTimerOn(sConversation&, const sDirective& directive) {
    if (sDirectiveTimer* timer = TimerFor(directive, "ccTIMERON")) {
        timer->running = 1;
        timer->lastTick = GetSystemTime();
    }
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoTimerOff(sConversation&, const sDirective& directive) {
    if (sDirectiveTimer* timer = TimerFor(directive, "ccTIMEROFF")) timer->running = 0;
    return DIRECTIVE_CONTINUE;
}

// Gives the timer a new set value and starts its count again from zero. Whether it runs is left
// alone: a stopped timer stays stopped until ccTIMERON.
DirectiveResult DoTimerSet(sConversation&, const sDirective& directive) {
    sDirectiveTimer* timer = TimerFor(directive, "ccTIMERSET");
    uint16_t value = 0;
    if (timer == nullptr || !ReadOperandValue(directive, 1, value)) return DIRECTIVE_CONTINUE;
    timer->setValue = value;
    timer->elapsed = 0;
    timer->lastTick = GetSystemTime();
    return DIRECTIVE_CONTINUE;
}

// Stores the milliseconds the timer has counted, up to the largest value.
DirectiveResult DoTimerGet(sConversation&, const sDirective& directive) {
    sDirectiveTimer* timer = TimerFor(directive, "ccTIMERGET");
    // The variable is looked up only when the timer exists, so the one null check below covers
    // both and timer can be used after it.
    uint16_t* variable = timer != nullptr ? OperandVariable(directive, 1) : nullptr;
    if (variable == nullptr) return DIRECTIVE_CONTINUE;
    // The signed count is raised to at least 0 before the unsigned comparison, where a negative
    // value would look huge and be stored as 65535. A count of 70000 is stored as 65535.
    const int32_t elapsed = timer->elapsed < 0 ? 0 : timer->elapsed;
    *variable = static_cast<uint16_t>(static_cast<uint32_t>(elapsed) > LARGEST_VALUE ? LARGEST_VALUE : elapsed);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoTimerReset(sConversation&, const sDirective& directive) {
    if (sDirectiveTimer* timer = TimerFor(directive, "ccTIMERRES")) {
        timer->elapsed = 0;
        timer->lastTick = GetSystemTime();
    }
    return DIRECTIVE_CONTINUE;
}

// One handler for both flag directives: Value is 1 for ccFLAGON and 0 for ccFLAGOFF. A single
// directive can name several flags, one in each operand.
template <uint8_t Value>
DirectiveResult SetFlags(sConversation&, const sDirective& directive) {
    for (int i = 0; i < DIRECTIVE_OPERAND_COUNT; ++i) {
        // Operands of another kind name no flag and are passed over; the loop goes on, since a
        // later operand may still name one.
        if (directive.kinds[static_cast<size_t>(i)] != OPERAND_KIND_VARIABLE) continue;
        const uint16_t slot = Get_Operand16(directive, i);
        if (slot >= DIRECTIVE_SLOT_COUNT) {
            DebugLog("ccplay: (ERROR) :Execute_Directive_list (ccFLAG): flag %u does not exist.\n",
                     static_cast<unsigned>(slot));
            continue;
        }
        // A slot without a flag is skipped silently. Nothing is created here, and the remaining
        // operands are still handled.
        if (sDirectiveFlag* flag = DirectiveFlags()[slot].get()) flag->flag = Value;
    }
    return DIRECTIVE_CONTINUE;
}

}  // namespace

// The slots are shared by all callers and start out null. The array is built on the first call and
// lives until the program ends, so the reference stays valid; the array owns the timers put into
// it.
std::array<std::unique_ptr<sDirectiveTimer>, DIRECTIVE_SLOT_COUNT>& DirectiveTimers() {
    static std::array<std::unique_ptr<sDirectiveTimer>, DIRECTIVE_SLOT_COUNT> timers;
    return timers;
}

std::array<std::unique_ptr<sDirectiveFlag>, DIRECTIVE_SLOT_COUNT>& DirectiveFlags() {
    static std::array<std::unique_ptr<sDirectiveFlag>, DIRECTIVE_SLOT_COUNT> flags;
    return flags;
}

// Fills only the entries of this group and leaves the rest of the table as it finds them, so the
// groups can share one table as long as their codes differ.
void AddVariableDirectives(DirectiveTable& table) {
    table[ccPUT] = DoPut;
    table[ccTIMERON] = DoTimerOn;
    table[ccTIMEROFF] = DoTimerOff;
    table[ccFLAGON] = SetFlags<1>;
    table[ccFLAGOFF] = SetFlags<0>;
    table[ccADD] = DoAdd;
    table[ccSUB] = DoSub;
    table[ccRANDOM] = DoRandom;
    table[ccTIMERSET] = DoTimerSet;
    table[ccTIMERGET] = DoTimerGet;
    table[ccTIMERRES] = DoTimerReset;
    table[ccMULTIPLY] = DoMultiply;
    table[ccDIVIDE] = DoDivide;
}
