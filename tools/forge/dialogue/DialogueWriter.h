#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/sConversation.h"

// Writers of the dialogue project's files: compiled conversation records,
// the conversation database and its index, companion text files, the symbol
// table and the name tables.
namespace forge {

// One operand: its kind byte and the value it stores (kinds 1 and 4 store
// low's byte; 2, 8, 16, 24 and 64 low and high; 32 low, high and two zero
// bytes; any other kind nothing).
struct OperandDesc {
    uint8_t kind = 0;
    uint8_t low = 0;
    uint8_t high = 0;
};

struct DirectiveDesc {
    uint8_t opcode = 0;
    // Written in order; the writer writes exactly these operands, whatever
    // the opcode's count, so that tests can build broken lists.
    std::vector<OperandDesc> operands;
};

// Operand helpers: a constant number, a dialogue variable, a node, and a
// line (node, position) of the NPC chain or of the reply chain.
constexpr OperandDesc Constant(uint16_t value) {
    return OperandDesc{OPERAND_KIND_CONSTANT, static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}
constexpr OperandDesc Variable(uint16_t number) {
    return OperandDesc{OPERAND_KIND_VARIABLE, static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8)};
}
constexpr OperandDesc Node(uint8_t node) { return OperandDesc{8, node, 0}; }
constexpr OperandDesc NpcLine(uint8_t node, uint8_t position) { return OperandDesc{16, node, position}; }
constexpr OperandDesc ReplyLine(uint8_t node, uint8_t position) { return OperandDesc{8, node, position}; }

struct LineDesc {
    uint16_t textId = 0;
    std::vector<DirectiveDesc> directives;
    std::vector<LineDesc> items;
};

// Plain records for tables of directives and lines, expanded into the
// descriptions above: a directive's opcode and its first count operands,
// and a line of a node's NPC or reply chain.
struct DirectiveRow {
    uint8_t opcode = 0;
    uint8_t count = 0;
    OperandDesc operands[DIRECTIVE_OPERAND_COUNT] = {};
};
std::vector<DirectiveDesc> ExpandDirectives(std::span<const DirectiveRow> rows);

enum class Chain : uint8_t { NPC, REPLY };
struct LineRow {
    Chain chain = Chain::NPC;
    uint8_t node = 0;
    uint16_t textId = 0;
    std::span<const DirectiveRow> directives;
};

struct ConversationDesc {
    std::vector<DirectiveDesc> headList;
    std::vector<DirectiveDesc> startList;
    // Node number -> its lines, for nodes 0 to 49.
    std::map<int, std::vector<LineDesc>> npcNodes;
    std::map<int, std::vector<LineDesc>> replyNodes;
    // Section 1 and section 2 (the voice name of each text id).
    std::vector<std::string> extraLines;
    std::vector<std::string> voices;
};

// Appends each line to its node's chain, in the rows' order.
void AddLines(ConversationDesc& conversation, std::span<const LineRow> lines);

std::vector<uint8_t> EncodeDirectiveList(const std::vector<DirectiveDesc>& list);
// Section 0 alone: the two lists and both node tables.
std::vector<uint8_t> EncodeConversationBody(const ConversationDesc& conversation);
// The record: header, section 0, section 1, section 2.
std::vector<uint8_t> BuildConversationRecord(const ConversationDesc& conversation);
// A record around the given section bytes (the header's sizes from them).
std::vector<uint8_t> BuildConversationRecord(const std::vector<uint8_t>& body, std::string_view extra,
                                             std::string_view voices);

// A companion text file: "<id>\t<text>\n" for each text in order.
std::string BuildCompanionText(const std::vector<std::string>& texts);

// Name table records: zero-ended first and second name and one spare byte.
struct NameDesc {
    std::string first;
    std::string second;
};
std::vector<uint8_t> BuildNameTable(const std::vector<NameDesc>& names);
// The symbol count file and the symbol file.
std::vector<uint8_t> BuildSymbolCount(uint16_t count);
std::vector<uint8_t> BuildSymbolFile(const std::vector<std::string>& symbols);

// A conversation of a project: its name, its source name (ending in "ccg"
// keeps the slot empty), its record and its line texts.
struct ProjectConversation {
    std::string name;
    std::string source;
    ConversationDesc desc;
    std::vector<std::string> texts;
};

// A whole dialogue project. Conversations take the slots in order; the
// other seven name tables are given by their load order (variables,
// encounters, waypoints, characters, objects, sounds, movies).
struct DialogueProject {
    std::vector<std::string> symbols;
    std::vector<ProjectConversation> conversations;
    std::array<std::vector<NameDesc>, 7> otherNames;
    // True: "all.db" with "all.idx"; false: one ".all" file each.
    bool database = true;
};

// The database file and its index for the records, in order (each record
// under the file name "<name>.all").
struct DatabaseFiles {
    std::vector<uint8_t> database;
    std::vector<uint8_t> index;
};
DatabaseFiles BuildDatabase(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& records);

// Writes the project's files into <folder>/data/dialogue/ with the base
// name "test.cc"; false when a file cannot be written.
bool WriteDialogueProject(std::string_view folder, const DialogueProject& project);

}  // namespace forge
