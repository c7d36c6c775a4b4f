#pragma once

#include <cstdint>
#include <memory>

#include "dialogue/sConversation.h"

class ByteReader;

// Directive lists in their stored encoding and the readers of their
// operands.
//
// A stored list is a 16-bit count of directives, then each directive: its
// opcode byte (50 to 240) and, for each operand the opcode has, a kind byte
// followed by the value bytes of that kind (kinds 1 and 4: one byte; 2, 8,
// 16, 24 and 64: two; 32: four, of which the last two are not used; any
// other kind: none).

constexpr uint8_t FIRST_OPCODE = 50;
constexpr uint8_t LAST_OPCODE = 240;

// The number of operands of an opcode; 0 outside 50 to 240.
int OperandCount(uint8_t opcode);

// Reads one stored list at the reader's position into head (null for an
// empty list): 0 on success, 1 when the list holds an opcode outside 50 to
// 240 or runs past the end of the bytes. At a bad opcode the list ends: head
// keeps the directives before it, and the reader stands just past the bad
// byte, inside the list, where the enclosing record reads on (nothing
// stored marks a list's end but its count). A list that runs past the end
// leaves head null and the reader failed: the enclosing record cannot be
// read.
int32_t ReadDirectiveList(ByteReader& in, std::unique_ptr<sDirective>& head);

// The 16-bit value of operand i: high * 256 + low, truncated to 16 bits
// (0 for an operand index outside 0 to 7).
uint16_t Get_Operand16(const sDirective& directive, int i);
// For an operand of kind 2 the dialogue variable numbered by its 16-bit
// value (0, with a log line, when that number is not a variable); for any
// other kind its 16-bit value.
uint16_t Get_Operand_Value(const sDirective& directive, int i);
// As Get_Operand_Value, but false (with a log line) when the operand names a
// variable number that is not a dialogue variable, so that the directive
// can change nothing.
bool ReadOperandValue(const sDirective& directive, int i, uint16_t& value);
// The dialogue variable numbered by operand i's 16-bit value; null (with a
// log line) when the number is 1,500 or more.
uint16_t* OperandVariable(const sDirective& directive, int i);
// The line that operand i names: node low, position high (its low 8 bits)
// in the node's NPC chain when the kind has the bit 16 set, else its reply
// chain. Null when the node is not 0 to 49 or the chain has no such line.
sDialogueLine* Get_Lineptr(sConversation& conversation, const sDirective& directive, int i);
