#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "dialogue/sConversation.h"

// The directive interpreter: runs one directive list of a conversation.
// Directives steer the conversation (its node, phase and per-node tables),
// switch its lines, compute with the dialogue variables or act on the game.
// Game thread only; one list runs at a time.

// What a directive tells the walk.
enum DirectiveResult {
    DIRECTIVE_CONTINUE = 0,
    // The player abandoned the conversation while a line was spoken: the
    // walk marks the conversation ended and returns at once.
    DIRECTIVE_ABANDONED = 1,
};

using DirectiveHandler = DirectiveResult (*)(sConversation& conversation, const sDirective& directive);

// Runs the list from first (null: nothing) while the stop flag is clear.
// Opcodes without a handler have no effect.
void Execute_Directive_list(sConversation& conversation, const sDirective* first);

// The stop flag: set by a directive that sends the conversation to another
// node; while set no directive runs. The interpreter never clears it: the
// conversation player and the quest log do.
bool IsDirectiveStopSet();
void SetDirectiveStop(bool stop);

// Installs the handler of a game directive (party, items, queries, world,
// speech, sounds, movies), whose owners fill these opcodes; null removes
// it. Refused (false, logged) for an opcode outside 50 to 240 or one the
// interpreter carries out itself.
bool SetGameDirective(uint8_t opcode, DirectiveHandler handler);

// Forgets the line states that temporary switches remember (see
// SavedLineStates.h) without writing them back (their conversations are
// being freed) and clears the stop flag.
void ResetDirectiveInterpreter();

// Reply hooks. Find_Hookptr looks in the hook chain of node low(operand 1)
// for a hook whose lines are the first reply of node low(operand 0); true
// when there is one, and a used-up one (mark 255) is also given back
// through spent. Get_Hookptr appends a new hook (mark 0, no lines, node 0)
// to the chain and gives it back.
bool Find_Hookptr(const sConversation& conversation, const sDirective& directive, sHook** spent);
void Get_Hookptr(std::unique_ptr<sHook>& chain, sHook** hook);
std::unique_ptr<sHook> Malloc_Hookptr();

// The timer and flag tables that timer and flag directives address by
// number. Nothing in the game fills their slots.
constexpr int DIRECTIVE_SLOT_COUNT = 1500;
struct sDirectiveTimer {
    int32_t setValue = 0;
    int32_t elapsed = 0;
    uint32_t lastTick = 0;
    uint8_t running = 0;
};
struct sDirectiveFlag {
    uint8_t flag = 0;
};
std::array<std::unique_ptr<sDirectiveTimer>, DIRECTIVE_SLOT_COUNT>& DirectiveTimers();
std::array<std::unique_ptr<sDirectiveFlag>, DIRECTIVE_SLOT_COUNT>& DirectiveFlags();
