#pragma once

#include <cstdint>
#include <span>
#include <vector>

class cFileHandle;

// The conversation section of a single-player saved game: for each slot of
// the conversation table, in slot order, a presence byte (255: empty slot,
// nothing follows; 0: a conversation follows) and the conversation's
// changeable state. Lines are saved as (node, position) pairs in the
// record's chains, so a saved game stays valid while the compiled node
// tables stay the same.

// Writes the slot's entry to the file; the number of failures (a cell whose
// line stands in no reply chain, or a current line in no NPC chain, which
// the reader could not find again).
int32_t Save_Conversation_State(int32_t slot, cFileHandle* file);
// Reads the slot's entry back into its conversation, loading the
// conversation by its saved name (which must be the slot's own) when the
// slot is empty. The number of failures; after a failure the rest of the
// entry is not read and the section is not to be read further.
int32_t Load_Conversation_State(int32_t slot, cFileHandle* file);

// The same on bytes, for the writer's callers and the fuzzer.
int32_t WriteConversationState(int32_t slot, std::vector<uint8_t>& out);
// Reads one slot's entry from the bytes starting at offset, which moves
// past what was read.
int32_t ReadConversationState(int32_t slot, std::span<const uint8_t> bytes, size_t& offset);
