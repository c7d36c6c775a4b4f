#pragma once

#include <iosfwd>

struct sConversation;

namespace forge {

// Prints a loaded conversation as the game holds it: its state, its two
// whole-conversation lists, then every node's NPC lines and replies with
// their texts, items and directives (opcode name, then each operand as
// kind:value).
void DumpConversation(const sConversation& conversation, int slot, std::ostream& out);

}  // namespace forge
