/*
 * Turns in-memory dialogue descriptions into the byte layouts of the dialogue files and writes a
 * whole project to disk. The writers nest: a node table writes lines, a line writes its directive
 * list and items, and a list writes operands, all appending to one ByteWriter, so the order of
 * calls is the file layout. The Build functions only return bytes or text; WriteDialogueProject
 * puts them into files and stops writing at the first failure.
 */
#include "tools/forge/dialogue/DialogueWriter.h"

#include <algorithm>
#include <string>

#include "core/ByteWriter.h"
#include "dialogue/sConversation.h"
#include "tools/forge/ForgeFile.h"

namespace forge {
namespace {

// Entry 0 is the conversation name table and entries 1 to 7 belong to otherNames in the same
// order, so reordering either one swaps the tables.
constexpr const char* EXTENSIONS[] = {"cd", "cv", "ck", "cw", "cl", "cj", "cs", "cf"};

void WriteOperand(ByteWriter& out, const OperandDesc& operand) {
    // The kind byte goes out even for an operand with no value, because it decides how many bytes
    // follow. Node(5) becomes 8, 5, 0.
    out.U8(operand.kind);
    switch (operand.kind) {
        case 1:
        case 4:
            out.U8(operand.low);
            break;
        case 2:
        case 8:
        case 16:
        case 24:
        case 64:
            out.U8(operand.low);
            out.U8(operand.high);
            break;
        case 32:
            out.U8(operand.low);
            out.U8(operand.high);
            out.U16(0);
            break;
        default:
            break;
    }
}

void WriteList(ByteWriter& out, const std::vector<DirectiveDesc>& list) {
    // The number of operands is not stored, so a reader has to know it from the opcode. One
    // directive with opcode 7 and an operand of kind 1, low 5 gives the count 1 and then the bytes
    // 7, 1, 5.
    out.U16(static_cast<uint16_t>(list.size()));
    for (const DirectiveDesc& directive : list) {
        out.U8(directive.opcode);
        for (const OperandDesc& operand : directive.operands) WriteOperand(out, operand);
    }
}

void WriteLine(ByteWriter& out, const LineDesc& line, bool withItems) {
    out.U16(line.textId);
    out.U16(0);
    WriteList(out, line.directives);
    // An item ends here without a count byte, and items nested inside it are not written.
    if (!withItems) return;
    out.U8(static_cast<uint8_t>(line.items.size()));
    for (const LineDesc& item : line.items) WriteLine(out, item, false);
}

void WriteNodes(ByteWriter& out, const std::map<int, std::vector<LineDesc>>& nodes) {
    uint8_t filled = 0;
    int last = -1;
    for (const auto& [node, lines] : nodes) {
        if (lines.empty()) continue;
        ++filled;
        last = node;
    }
    // The count covers only nodes with lines, but the loop writes every node from 0 to the last
    // filled one, gaps as a zero line count. Lines at nodes 0 and 3 give the count 2 and then four
    // entries. With no lines, last stays -1 and the zero count is the whole table.
    out.U8(filled);
    for (int node = 0; node <= last; ++node) {
        const auto found = nodes.find(node);
        const std::vector<LineDesc> none;
        const std::vector<LineDesc>& lines = found != nodes.end() ? found->second : none;
        out.U8(static_cast<uint8_t>(lines.size()));
        for (const LineDesc& line : lines) WriteLine(out, line, true);
    }
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) { return WriteFile(path, bytes); }

}  // namespace

std::vector<DirectiveDesc> ExpandDirectives(std::span<const DirectiveRow> rows) {
    std::vector<DirectiveDesc> list;
    for (const DirectiveRow& row : rows) {
        // The clamp keeps the copy inside the row's fixed operand array when count is larger.
        const size_t count = std::min<size_t>(row.count, DIRECTIVE_OPERAND_COUNT);
        list.push_back({row.opcode, std::vector<OperandDesc>(row.operands, row.operands + count)});
    }
    return list;
}

void AddLines(ConversationDesc& conversation, std::span<const LineRow> lines) {
    for (const LineRow& line : lines) {
        auto& nodes = line.chain == Chain::NPC ? conversation.npcNodes : conversation.replyNodes;
        // Indexing creates the node on its first line, and the order of the rows becomes the
        // position within the node.
        nodes[line.node].push_back(LineDesc{line.textId, ExpandDirectives(line.directives), {}});
    }
}

std::vector<uint8_t> EncodeDirectiveList(const std::vector<DirectiveDesc>& list) {
    ByteWriter out;
    WriteList(out, list);
    return out.Take();
}

std::vector<uint8_t> EncodeConversationBody(const ConversationDesc& conversation) {
    ByteWriter out;
    WriteList(out, conversation.headList);
    WriteList(out, conversation.startList);
    WriteNodes(out, conversation.npcNodes);
    WriteNodes(out, conversation.replyNodes);
    return out.Take();
}

std::vector<uint8_t> BuildConversationRecord(const std::vector<uint8_t>& body, std::string_view extra,
                                             std::string_view voices) {
    ByteWriter out;
    // Four 32-bit words make a 16-byte header, and the sections are found by adding up the sizes:
    // with a body of 40 bytes and an extra of 10, the voices start at 16 + 40 + 10 = 66.
    out.U32(static_cast<uint32_t>(body.size()));
    out.U32(static_cast<uint32_t>(extra.size()));
    out.U32(static_cast<uint32_t>(voices.size()));
    out.U32(0);
    out.Bytes(body.data(), body.size());
    out.Bytes(extra.data(), extra.size());
    out.Bytes(voices.data(), voices.size());
    return out.Take();
}

std::vector<uint8_t> BuildConversationRecord(const ConversationDesc& conversation) {
    return BuildConversationRecord(EncodeConversationBody(conversation), JoinLines(conversation.extraLines),
                                   JoinLines(conversation.voices));
}

std::string BuildCompanionText(const std::vector<std::string>& texts) {
    std::string text;
    for (size_t id = 0; id < texts.size(); ++id) text += std::to_string(id) + "\t" + texts[id] + "\n";
    return text;
}

std::vector<uint8_t> BuildNameTable(const std::vector<NameDesc>& names) {
    ByteWriter out;
    for (const NameDesc& name : names) {
        // The added 1 takes in the closing zero of c_str(). The names "ab" and "c" make a record
        // of 3 + 2 + 1 = 6 bytes.
        out.Bytes(name.first.c_str(), name.first.size() + 1);
        out.Bytes(name.second.c_str(), name.second.size() + 1);
        out.U8(0);
    }
    return out.Take();
}

std::vector<uint8_t> BuildSymbolCount(uint16_t count) {
    ByteWriter out;
    out.U16(count);
    return out.Take();
}

std::vector<uint8_t> BuildSymbolFile(const std::vector<std::string>& symbols) {
    ByteWriter out;
    for (const std::string& symbol : symbols) {
        out.Bytes(symbol.c_str(), symbol.size() + 1);
        out.U16(0);
    }
    return out.Take();
}

DatabaseFiles BuildDatabase(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& records) {
    ByteWriter database;
    ByteWriter index;
    for (const auto& [name, record] : records) {
        const std::string file = name + ".all";
        index.Bytes(file.c_str(), file.size() + 1);
        index.Zeros(3);
        // The offset is read before the record is appended, so it marks the record's first byte:
        // records of 100 and 50 bytes get 0 and 100.
        index.U32(static_cast<uint32_t>(database.Size()));
        database.Bytes(record.data(), record.size());
    }
    return DatabaseFiles{database.Take(), index.Take()};
}

bool WriteDialogueProject(std::string_view folder, const DialogueProject& project) {
    const std::string base = std::string(folder) + "/data/dialogue/";
    bool written = WriteBytes(base + "test.ccz", BuildSymbolCount(static_cast<uint16_t>(project.symbols.size()))) &&
                   WriteBytes(base + "test.ccs", BuildSymbolFile(project.symbols));
    std::vector<NameDesc> conversationNames;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> records;
    for (const ProjectConversation& conversation : project.conversations) {
        conversationNames.push_back(NameDesc{conversation.name, conversation.source});
        records.emplace_back(conversation.name, BuildConversationRecord(conversation.desc));
        // Once written is false, the && skips the later writes, though the remaining records are
        // still built.
        written = written && WriteTextFile(base + conversation.name + ".zrn", BuildCompanionText(conversation.texts));
    }
    written = written && WriteBytes(base + "test." + EXTENSIONS[0], BuildNameTable(conversationNames));
    for (size_t table = 0; table < project.otherNames.size(); ++table) {
        written = written && WriteBytes(base + "test." + EXTENSIONS[table + 1], BuildNameTable(project.otherNames[table]));
    }
    if (project.database) {
        const DatabaseFiles files = BuildDatabase(records);
        return written && WriteBytes(base + "all.db", files.database) && WriteBytes(base + "all.idx", files.index);
    }
    for (const auto& [name, record] : records) written = written && WriteBytes(base + name + ".all", record);
    return written;
}

}  // namespace forge
