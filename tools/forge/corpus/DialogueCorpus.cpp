/*
 * Builds the fuzz seeds for the conversation readers: name and symbol tables, single records, an
 * index with its database, and conversation state. ScriptedConversation is the shared well-formed
 * example, expanded from the constant tables below. The regression seeds are written by hand or
 * made by giving a builder odd values or changing a few bytes of its output.
 */
#include <algorithm>
#include <string>

#include "core/ByteWriter.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace forge {
namespace {

// A conversation with directives of many kinds in both lists and chains,
// and a line with an item.
constexpr DirectiveRow SCRIPTED_HEAD[] = {{149, 3, {Constant(0), Constant(0), Constant(1)}}};
constexpr DirectiveRow SCRIPTED_START[] = {{128, 2, {Constant(3), Variable(2)}}, {52, 2, {Node(1), Node(0)}}};
constexpr DirectiveRow GREETING[] = {{56, 1, {NpcLine(0, 1)}}, {73, 3, {Variable(2), Constant(3), Node(1)}}};
constexpr DirectiveRow GREETING_ITEM[] = {{141, 2, {Constant(1), Variable(2)}}};
constexpr DirectiveRow END[] = {{57, 0, {}}};
constexpr DirectiveRow NPC_CHOICE[] = {{70, 4, {Node(1), Node(0), ReplyLine(1, 0), Constant(2)}}};
constexpr DirectiveRow FIRST_REPLY[] = {{74, 1, {ReplyLine(0, 0)}}, {51, 1, {Node(1)}}};
constexpr DirectiveRow SECOND_REPLY[] = {{150, 2, {Variable(4), Constant(6)}}, {189, 2, {Constant(0), Variable(4)}}};
constexpr DirectiveRow THIRD_REPLY[] = {{78, 2, {Node(1), Variable(5)}}, {83, 1, {Constant(2)}}};
// The third numbers run 0, 2, 3, 4, 5, 6; the missing 1 is taken by the item that
// ScriptedConversation adds.
constexpr LineRow SCRIPTED_LINES[] = {
    {Chain::NPC, 0, 0, GREETING},       {Chain::NPC, 0, 2, END},           {Chain::NPC, 1, 3, NPC_CHOICE},
    {Chain::REPLY, 0, 4, FIRST_REPLY},  {Chain::REPLY, 1, 5, SECOND_REPLY}, {Chain::REPLY, 1, 6, THIRD_REPLY},
};
// A head list whose operands lie beyond the ranges of variables, nodes,
// lines and constants.
constexpr DirectiveRow OUT_OF_RANGE_HEAD[] = {{128, 2, {Constant(1), Variable(1500)}},
                                              {50, 1, {Node(200)}},
                                              {56, 1, {NpcLine(60, 0)}},
                                              {132, 1, {Constant(1600)}},
                                              {134, 1, {Variable(4000)}}};

ConversationDesc ScriptedConversation() {
    ConversationDesc desc;
    desc.headList = ExpandDirectives(SCRIPTED_HEAD);
    desc.startList = ExpandDirectives(SCRIPTED_START);
    AddLines(desc, SCRIPTED_LINES);
    // Has to follow AddLines, since front() needs a line to be there already.
    desc.npcNodes[0].front().items.push_back(LineDesc{1, ExpandDirectives(GREETING_ITEM), {}});
    desc.extraLines = {"extra"};
    desc.voices = {"v0", "v1", "v2"};
    return desc;
}

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The first byte gives the size of the index that follows; then the database.
std::vector<uint8_t> DatabaseInput(const DatabaseFiles& files) {
    std::vector<uint8_t> bytes(1 + files.index.size() + files.database.size());
    // One byte holds the size, so the index may be at most 255 bytes long; a longer one would put
    // the split in the wrong place.
    bytes[0] = static_cast<uint8_t>(files.index.size());
    // The inner copy runs first and returns the position just after the index, which is where the
    // database goes.
    std::copy(files.database.begin(), files.database.end(),
              std::copy(files.index.begin(), files.index.end(), bytes.begin() + 1));
    return bytes;
}

}  // namespace

std::vector<CorpusInput> DialogueNamesCorpus() {
    // One input carries both parts: the count, then the symbol file right behind it.
    std::vector<uint8_t> symbols = BuildSymbolCount(2);
    const std::vector<uint8_t> file = BuildSymbolFile({"BARKEEP", "guard"});
    symbols.insert(symbols.end(), file.begin(), file.end());
    return {
        {"names", BuildNameTable({{"intro", "intro.cc"}, {"gate", "gate.ccg"}})},
        {"symbols", symbols},
        {"regression-unterminated-record", Bytes("intro\0gate")},
        {"regression-symbols-past-the-end", {0xFF, 0xFF, 'a', 0}},
    };
}

std::vector<CorpusInput> ConversationCorpus() {
    // Sixty entries of eight bytes follow the 60, so the last ten, 50 to 59, lie past slot 49.
    std::vector<uint8_t> pastSlot49 = {0, 0, 0, 0, 60};
    for (int slot = 0; slot < 60; ++slot) pastSlot49.insert(pastSlot49.end(), {1, 0, 0, 0, 0, 0, 0, 0});
    // 57 is the opcode that END uses; the 7 after it is the bad one, so the fault sits behind a
    // good directive instead of at the start.
    ByteWriter badOpcode;
    badOpcode.U16(2);
    badOpcode.U8(57);
    badOpcode.U8(7);
    std::vector<uint8_t> bad = badOpcode.Take();
    bad.insert(bad.end(), {0, 0, 0, 0});
    ConversationDesc outOfRangeDesc;
    outOfRangeDesc.headList = ExpandDirectives(OUT_OF_RANGE_HEAD);
    const std::vector<uint8_t> outOfRange = BuildConversationRecord(outOfRangeDesc);
    // The wrapping seed sets the record's first word to 0xFFFFFFF0, to which adding just 16 gives
    // zero in 32 bits.
    return {
        {"scripted", BuildConversationRecord(ScriptedConversation())},
        {"companion", TextInput("companion", BuildCompanionText({"Hello.", "Bye."})).bytes},
        {"regression-node-slot-past-49", BuildConversationRecord(pastSlot49, "", "")},
        {"regression-bad-opcode-inside-a-list", BuildConversationRecord(bad, "", "")},
        {"regression-operands-out-of-range", outOfRange},
        {"regression-section-sizes-wrap", PatchedWord(BuildConversationRecord(ScriptedConversation()), 0, 0xFFFFFFF0u)},
    };
}

std::vector<CorpusInput> DialogueDatabaseCorpus() {
    const DatabaseFiles files = BuildDatabase({{"intro", BuildConversationRecord(ScriptedConversation())},
                                               {"gate", BuildConversationRecord(ConversationDesc{})}});
    DatabaseFiles cutIndex = files;
    // Only the index loses its last two bytes. DatabaseInput writes the reduced size in front, so
    // the database still starts right after the index.
    cutIndex.index.erase(cutIndex.index.end() - 2, cutIndex.index.end());
    DatabaseFiles farOffset = files;
    // 0x7FFFFFF0 is positive even as a signed 32-bit number, yet far beyond the end of this small
    // database.
    farOffset.index = PatchedWord(farOffset.index, 14, 0x7FFFFFF0u);
    return {
        {"two-records", DatabaseInput(files)},
        {"regression-index-cut-inside-a-record", DatabaseInput(cutIndex)},
        {"regression-offset-past-the-end", DatabaseInput(farOffset)},
    };
}

std::vector<CorpusInput> ConversationStateCorpus() {
    ByteWriter empty;
    for (int slot = 0; slot < 4; ++slot) empty.U8(255);
    std::vector<uint8_t> longName = {0};
    longName.insert(longName.end(), 20, 'x');
    // The explicit length 13 keeps both zero bytes of the path seed: one in front, eleven
    // characters of path, one behind. The seed before it has twenty characters and no closing
    // zero.
    return {
        {"empty-slots", empty.Take()},
        {"regression-name-without-end", longName},
        {"regression-name-with-path", Bytes(std::string("\0../../etc/x\0", 13))},
    };
}

}  // namespace forge
