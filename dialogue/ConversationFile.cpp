/*
 * Turns the bytes of a compiled conversation, and the text files that go with it, into the fields
 * of an sConversation. A whole record is measured first, then its text sections are split into
 * lines, and last its body is read front to back through one ByteReader, whose failed state ends
 * the nested loops. New lines are hung directly on the record's owning pointers, so a refused body
 * has to be cleared afterwards. The log messages print conversation.name, so callers set it before
 * parsing.
 */
#include "dialogue/ConversationFile.h"

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "dialogue/DirectiveList.h"

namespace {

// Calls take(line) for every line piece of the text; false when there are
// more than MAX_CONVERSATION_TEXT_LINES.
template <typename Take>
bool ForEachLine(std::string_view text, Take take) {
    size_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A carriage return is dropped only in front of a line feed; at the end of a text without
        // a final line feed it stays in the line.
        if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t piece = 0;
        // The body runs once even for an empty line, so a blank line still yields one empty piece.
        // A line of 5000 characters yields pieces of 2047, 2047 and 906, which count as three
        // towards the limit.
        do {
            if (++count > MAX_CONVERSATION_TEXT_LINES) return false;
            take(line.substr(piece, MAX_DIALOGUE_LINE_LENGTH));
            piece += MAX_DIALOGUE_LINE_LENGTH;
        } while (piece < line.size());
        start = next;
    }
    return true;
}

// The second tab-separated field of a companion line; false when it has
// none.
bool SecondField(std::string_view line, std::string_view& field) {
    size_t start = line.find_first_not_of('\t');
    if (start == std::string_view::npos) return false;
    size_t end = line.find('\t', start);
    if (end == std::string_view::npos) return false;
    start = line.find_first_not_of('\t', end);
    if (start == std::string_view::npos) return false;
    end = line.find('\t', start);
    field = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    while (!field.empty() && (field.back() == '\n' || field.back() == '\r')) field.remove_suffix(1);
    return true;
}

// A line's or a line item's directive list: one that ends at a bad opcode
// keeps what came before it, is reported, and the record reads on.
void ReadLineDirectives(ByteReader& in, std::unique_ptr<sDirective>& list, const sConversation& conversation,
                        const char* kind, int node) {
    // A reader that has run out of bytes is not reported here: the callers see it through in.Ok()
    // and give up the whole body.
    if (ReadDirectiveList(in, list) != 0 && in.Ok()) {
        DebugLog("ParseConversationBody : (WARNING) : a directive list of %s %s node %d ends at a bad opcode.\n",
                 conversation.name, kind, node);
    }
}

bool ReadLine(ByteReader& in, bool withItems, std::unique_ptr<sDialogueLine>& line, const sConversation& conversation,
              const char* kind, int node) {
    // The line is linked in before it is filled, so the caller can step its tail pointer through
    // it. A failed read leaves a partial line in the chain, which ClearBody later frees.
    line = std::make_unique<sDialogueLine>();
    line->textId = in.U16();
    in.Skip(2);
    ReadLineDirectives(in, line->directives, conversation, kind, node);
    if (!withItems) return in.Ok();
    const uint8_t itemCount = in.U8();
    // Items are chained through their own items pointer, not through next: the line's items holds
    // the first item, and that item's items holds the second. Items are read with withItems false,
    // so the recursion goes one level deep.
    std::unique_ptr<sDialogueLine>* tail = &line->items;
    for (uint8_t k = 0; k < itemCount && in.Ok(); ++k) {
        if (!ReadLine(in, false, *tail, conversation, kind, node)) return false;
        tail = &(*tail)->items;
    }
    return in.Ok();
}

bool ReadNodeTable(ByteReader& in, NodeTable<std::unique_ptr<sDialogueLine>>& table, const sConversation& conversation,
                   const char* kind) {
    const uint8_t filled = in.U8();
    int slot = 0;
    // The loop counts filled slots but steps through all of them. With filled = 2 and line counts
    // 0, 3, 0, 1 the lines land in slots 1 and 3, and reading stops there without looking at slot
    // 4.
    for (int found = 0; found < filled && in.Ok(); ++slot) {
        // Empty slots do not raise found, so a count that is too high would run on past the table;
        // this stops it before table[slot] is used.
        if (slot >= CONVERSATION_NODE_COUNT) {
            DebugLog("ParseConversationBody : (ERROR) : %u %s nodes do not fit in %d node slots.\n",
                     static_cast<unsigned>(filled), kind, CONVERSATION_NODE_COUNT);
            return false;
        }
        const uint8_t lineCount = in.U8();
        if (lineCount == 0) continue;
        // A saved game keeps a chain's length in one byte in which 255
        // stands for no lines: such a chain could not be loaded again.
        if (lineCount > MAX_CHAIN_LINES) {
            DebugLog("ParseConversationBody : (ERROR) : %s %s node %d has %u lines; at most %u can be kept in a saved "
                     "game.\n",
                     conversation.name, kind, slot, static_cast<unsigned>(lineCount), static_cast<unsigned>(MAX_CHAIN_LINES));
            return false;
        }
        ++found;
        // The tail points at the empty pointer that the next line goes into, which keeps the lines
        // in file order without searching for the end of the chain.
        std::unique_ptr<sDialogueLine>* tail = &table[static_cast<size_t>(slot)];
        for (uint8_t l = 0; l < lineCount && in.Ok(); ++l) {
            if (!ReadLine(in, true, *tail, conversation, kind, slot)) return false;
            tail = &(*tail)->next;
        }
    }
    return in.Ok();
}

// Resetting the first pointer of a chain frees what it owns. The name, the voices, the extra lines
// and the play state are left as they are.
void ClearBody(sConversation& conversation) {
    conversation.headList.reset();
    conversation.startList.reset();
    for (int node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        conversation.npcLines[static_cast<size_t>(node)].reset();
        conversation.replyLines[static_cast<size_t>(node)].reset();
    }
}

// The range must lie inside the bytes, as nothing is checked here; ParseConversationRecord
// compares the total size first. The view borrows the bytes and must not outlive them.
std::string_view Section(std::span<const uint8_t> bytes, uint64_t start, uint32_t size) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, size);
}

}  // namespace

int32_t ReadTextLines(std::string_view text, std::vector<std::string>& lines) {
    lines.clear();
    if (ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); })) return 0;
    DebugLog("ReadTextLines : (ERROR) : a text list holds more than %zu lines.\n", MAX_CONVERSATION_TEXT_LINES);
    // The pieces up to the limit were already stored when the split gave up, so they are dropped
    // here.
    lines.clear();
    return 1;
}

int32_t ReadCompanionTexts(std::string_view text, std::vector<std::string>& texts) {
    texts.clear();
    const bool fits = ForEachLine(text, [&texts](std::string_view line) {
        std::string_view field;
        if (!SecondField(line, field)) {
            DebugLog("problem in dialogue file\n");
            field = std::string_view();
        }
        texts.emplace_back(field);
    });
    if (fits) return 0;
    DebugLog("ReadCompanionTexts : (ERROR) : a companion text file holds more than %zu lines.\n",
             MAX_CONVERSATION_TEXT_LINES);
    texts.clear();
    return 1;
}

int32_t ParseConversationBody(std::span<const uint8_t> section, sConversation& conversation) {
    ByteReader in(section);
    const int32_t headFailed = ReadDirectiveList(in, conversation.headList);
    // The start list follows the head list directly. After a bad opcode in the head list it is
    // still read; after a cut-off it is not.
    const int32_t startFailed = in.Ok() ? ReadDirectiveList(in, conversation.startList) : 1;
    const bool read = in.Ok() && ReadNodeTable(in, conversation.npcLines, conversation, "NPC") &&
                      ReadNodeTable(in, conversation.replyLines, conversation, "reply");
    if (!read) {
        // A reader that is still good means the contents broke a limit; otherwise the bytes ran
        // out.
        if (in.Ok()) {
            DebugLog("ParseConversationBody : (ERROR) : conversation %s is refused.\n", conversation.name);
        } else {
            DebugLog("ParseConversationBody : (ERROR) : conversation %s ends inside its nodes.\n", conversation.name);
        }
        // The failure path returns before the play state below is set, so that state is meaningful
        // only after a result of 0.
        ClearBody(conversation);
        return 1;
    }
    conversation.node = 0;
    conversation.phase = 0;
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        conversation.npcFallback[node] = NO_NODE;
        conversation.replyFallback[node] = NO_NODE;
        conversation.replyRedirect[node] = NO_NODE;
        conversation.npcEmptyCells[node].reset();
        conversation.replyEmptyCells[node].reset();
        conversation.redirectEmptyCells[node].reset();
        conversation.hooks[node].reset();
    }
    // A whole-conversation list that ends at a bad opcode leaves the record
    // unfinished, as it is kept: it starts and resumes at node 0 and no node
    // has a next line of its own yet.
    if (headFailed != 0 || startFailed != 0) {
        DebugLog("ParseConversationBody : (WARNING) : the %s list of conversation %s ends at a bad opcode; it starts at "
                 "node 0.\n",
                 headFailed != 0 ? "head" : "start", conversation.name);
        conversation.restartNode = 0;
        conversation.resumeNode = 0;
        conversation.restartPending = 0;
        conversation.ended = 0;
        for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
            conversation.currentLine[node] = nullptr;
            conversation.currentLineIndex[node] = UNFINISHED_LINE_INDEX;
        }
        return 0;
    }
    conversation.restartNode = NO_NODE;
    conversation.resumeNode = NO_NODE;
    conversation.restartPending = 0;
    conversation.ended = 0;
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        // This pointer does not own the line: it borrows the first line of the node's NPC chain,
        // which must stay alive as long as it is used. For an empty slot it is null.
        conversation.currentLine[node] = conversation.npcLines[node].get();
        conversation.currentLineIndex[node] = 0;
    }
    return 0;
}

bool ReadConversationHeader(std::span<const uint8_t> bytes, sConversationHeader& header) {
    ByteReader in(bytes);
    for (uint32_t& size : header.sizes) size = in.U32();
    // The unused fourth word has to be present too, so a header of fewer than 16 bytes fails.
    in.Skip(4);
    return in.Ok();
}

uint64_t ConversationRecordSize(const sConversationHeader& header) {
    // The sum is made in 64 bits, since sizes from a file could wrap in 32: 4294967295, 1 and 0
    // give 4294967312 here, not 16, and so fail the comparison with the bytes at hand.
    return CONVERSATION_HEADER_SIZE + uint64_t{header.sizes[0]} + header.sizes[1] + header.sizes[2];
}

int32_t ParseConversationRecord(std::span<const uint8_t> record, sConversation& conversation, bool withSections) {
    sConversationHeader header;
    if (!ReadConversationHeader(record, header) || ConversationRecordSize(header) > record.size()) {
        DebugLog("ParseConversationRecord : (ERROR) : conversation %s is cut off (%zu bytes).\n", conversation.name,
                 record.size());
        return 1;
    }
    // For section sizes 100, 20 and 30, section 1 starts at 116, section 2 at 136 and the record
    // ends at 166.
    const uint64_t section1 = CONVERSATION_HEADER_SIZE + header.sizes[0];
    const uint64_t section2 = section1 + header.sizes[1];
    // Without withSections the two text lists are not touched. If either list is refused, both are
    // emptied and the body is not parsed.
    if (withSections && (ReadTextLines(Section(record, section2, header.sizes[2]), conversation.voices) != 0 ||
                         ReadTextLines(Section(record, section1, header.sizes[1]), conversation.extraLines) != 0)) {
        conversation.voices.clear();
        conversation.extraLines.clear();
        return 1;
    }
    return ParseConversationBody(record.subspan(CONVERSATION_HEADER_SIZE, header.sizes[0]), conversation);
}
