/*
 * Turns stored directive bytes into an owned linked list and later interprets the operands of its
 * nodes. While reading, the opcode gives the number of operands and each operand's kind byte gives
 * the number of value bytes, so one wrong size would shift everything read after it. Afterwards
 * Get_Operand16 joins an operand's two fields into a number, which for kind 2 is an index into the
 * shared dialogue variables, while Get_Lineptr uses the fields separately as node and position.
 */
#include "dialogue/DirectiveList.h"

#include <array>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "dialogue/DialogueVariables.h"

namespace {

// Operand counts of the opcodes 50 to 240, ten to a row.
constexpr std::array<uint8_t, LAST_OPCODE - FIRST_OPCODE + 1> OPERAND_COUNTS = {
    1, 1, 2, 3, 1, 1, 1, 0, 6, 1,  // 50
    2, 2, 1, 1, 1, 3, 3, 3, 3, 3,  // 60
    4, 2, 3, 3, 1, 1, 3, 3, 2, 1,  // 70
    2, 2, 1, 1, 3, 2, 3, 3, 5, 5,  // 80
    5, 5, 5, 5, 5, 5, 1, 3, 3, 3,  // 90
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 100
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // 110
    3, 2, 4, 1, 2, 5, 7, 3, 2, 2,  // 120
    2, 4, 1, 1, 8, 8, 0, 2, 3, 8,  // 130
    3, 2, 2, 1, 3, 8, 0, 2, 2, 3,  // 140
    2, 2, 2, 2, 2, 1, 1, 3, 8, 8,  // 150
    4, 4, 2, 3, 2, 1, 1, 1, 2, 1,  // 160
    2, 3, 3, 3, 2, 3, 3, 3, 3, 5,  // 170
    1, 8, 3, 3, 3, 3, 3, 3, 2, 2,  // 180
    1, 1, 0, 0, 1, 1, 3, 3, 3, 3,  // 190
    3, 4, 4, 4, 4, 0, 0, 2, 0, 0,  // 200
    4, 1, 1, 8, 1, 1, 4, 4, 2, 4,  // 210
    2, 2, 2, 8, 8, 8, 0, 0, 2, 2,  // 220
    2, 2, 8, 0, 3, 0, 7, 0, 0, 0,  // 230
    1,                             // 240
};

// Fields the kind does not fill keep UNREAD_OPERAND (255). A kind 1 operand with the byte 7
// therefore gives 255 * 256 + 7 = 65287 in Get_Operand16, so its value has to be taken from low
// alone.
void ReadOperand(ByteReader& in, uint8_t kind, sOperand& operand) {
    switch (kind) {
        case 1:
        case 4:
            operand.low = in.U8();
            break;
        case 2:
        case 8:
        case 16:
        case 24:
        case 64:
            operand.low = in.U8();
            operand.high = in.U8();
            break;
        case 32:
            operand.low = in.U8();
            operand.high = in.U8();
            // The two unused bytes must still be consumed, or the next kind byte would be taken
            // from them.
            in.Skip(2);
            break;
        default:
            break;
    }
}

}  // namespace

int OperandCount(uint8_t opcode) {
    if (opcode < FIRST_OPCODE || opcode > LAST_OPCODE) return 0;
    return OPERAND_COUNTS[static_cast<size_t>(opcode - FIRST_OPCODE)];
}

int32_t ReadDirectiveList(ByteReader& in, std::unique_ptr<sDirective>& head) {
    head.reset();
    const uint16_t count = in.U16();
    // Points at the link that will own the next directive, at first head itself, so appending
    // needs neither a walk nor a special case for an empty list.
    std::unique_ptr<sDirective>* tail = &head;
    for (uint16_t n = 0; n < count && in.Ok(); ++n) {
        auto directive = std::make_unique<sDirective>();
        directive->opcode = in.U8();
        if (!in.Ok()) break;
        if (directive->opcode < FIRST_OPCODE || directive->opcode > LAST_OPCODE) {
            DebugLog("ReadDirectiveList : (ERROR) : opcode %u at byte %zu is not a directive; the list ends before it.\n",
                     static_cast<unsigned>(directive->opcode), in.Position() - 1);
            return 1;
        }
        const int operands = OperandCount(directive->opcode);
        for (int i = 0; i < operands; ++i) {
            directive->kinds[static_cast<size_t>(i)] = in.U8();
            ReadOperand(in, directive->kinds[static_cast<size_t>(i)], directive->operands[static_cast<size_t>(i)]);
        }
        // A directive cut off by the end of the bytes is never linked; the check after the loop
        // then drops the whole list.
        if (!in.Ok()) break;
        *tail = std::move(directive);
        tail = &(*tail)->next;
    }
    if (!in.Ok()) {
        DebugLog("ReadDirectiveList : (ERROR) : a directive list of %u directives runs past the end of its record.\n",
                 static_cast<unsigned>(count));
        head.reset();
        return 1;
    }
    return 0;
}

uint16_t Get_Operand16(const sDirective& directive, int i) {
    if (i < 0 || i >= DIRECTIVE_OPERAND_COUNT) return 0;
    const sOperand& operand = directive.operands[static_cast<size_t>(i)];
    // For example, high 1 and low 44 give 300.
    return static_cast<uint16_t>(operand.high * 256u + operand.low);
}

uint16_t* OperandVariable(const sDirective& directive, int i) {
    const uint16_t number = Get_Operand16(directive, i);
    if (number >= DIALOGUE_VARIABLE_COUNT) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list: directive %u names variable %u, which does not exist.\n",
                 static_cast<unsigned>(directive.opcode), static_cast<unsigned>(number));
        return nullptr;
    }
    return &GetDialogueVariables()[number];
}

bool ReadOperandValue(const sDirective& directive, int i, uint16_t& value) {
    // An index outside 0 to 7 also takes this branch, where Get_Operand16 gives 0, so the call
    // succeeds with the value 0.
    if (i < 0 || i >= DIRECTIVE_OPERAND_COUNT || directive.kinds[static_cast<size_t>(i)] != OPERAND_KIND_VARIABLE) {
        value = Get_Operand16(directive, i);
        return true;
    }
    const uint16_t* variable = OperandVariable(directive, i);
    if (variable == nullptr) return false;
    value = *variable;
    return true;
}

uint16_t Get_Operand_Value(const sDirective& directive, int i) {
    uint16_t value = 0;
    return ReadOperandValue(directive, i, value) ? value : 0;
}

sDialogueLine* Get_Lineptr(sConversation& conversation, const sDirective& directive, int i) {
    if (i < 0 || i >= DIRECTIVE_OPERAND_COUNT) return nullptr;
    const sOperand& operand = directive.operands[static_cast<size_t>(i)];
    // This also refuses an operand whose low was never read, since 255 is past the last node.
    if (operand.low >= CONVERSATION_NODE_COUNT) return nullptr;
    const bool npc = (directive.kinds[static_cast<size_t>(i)] & OPERAND_KIND_NPC_LINE_BIT) != 0;
    NodeTable<std::unique_ptr<sDialogueLine>>& chains = npc ? conversation.npcLines : conversation.replyLines;
    return LineAt(chains[operand.low].get(), operand.high & 0xFFu);
}
