#pragma once

#include <array>
#include <cstdint>

#include "conversation/DirectiveInterpreter.h"

// The interpreter's own directives, grouped by kind; each group fills its
// opcodes of the handler table.
using DirectiveTable = std::array<DirectiveHandler, 256>;

void AddSteeringDirectives(DirectiveTable& table);
void AddConditionalDirectives(DirectiveTable& table);
void AddVariableDirectives(DirectiveTable& table);

// The node that operand i names (its low field); false with a log line when
// it is not 0 to 49.
bool NodeOperand(const sDirective& directive, int i, uint8_t& node);
// The line that operand i names and its position; false with a log line
// when there is no such line.
bool LineOperand(sConversation& conversation, const sDirective& directive, int i, sDialogueLine*& line,
                 uint8_t& node, uint8_t& position);

// As LineOperand, for a node's next NPC line: the operand must name the NPC
// chain, since a node's current line always stands in its own NPC chain.
bool NpcLineOperand(sConversation& conversation, const sDirective& directive, int i, sDialogueLine*& line,
                    uint8_t& node, uint8_t& position);

// As LineOperand, for a steering cell's line: the operand must name a
// reply, since a saved game finds a cell's line again in the reply chains.
bool ReplyLineOperand(sConversation& conversation, const sDirective& directive, int i, sDialogueLine*& line,
                      uint8_t& node, uint8_t& position);

// Shared steps of the steering and conditional directives.
void GoToNode(sConversation& conversation, uint8_t node, uint8_t phase);
void SetCurrentLine(sConversation& conversation, uint8_t node, sDialogueLine* line, uint8_t position);
void SwitchLine(sDialogueLine* line, uint8_t enabled);
void SwitchLineForNow(sDialogueLine* line, uint8_t enabled);
