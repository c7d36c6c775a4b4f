/*
 * Turns one slot's conversation into a byte entry and back again. Writing walks the live
 * conversation in a fixed field order and counts whatever it cannot express without stopping, so
 * the entry keeps its shape. Reading goes in stages: the entry is parsed whole into a SavedState,
 * the conversation is loaded by its saved name, the saved positions are checked against its
 * chains, and only then is it changed. Line pointers travel as node and position and are looked up
 * again on loading. The file and memory entry points share this code, so WriteState and
 * ReadSavedState must change together.
 */
#include "conversation/ConversationSaveState.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/sConversation.h"

namespace {

// The same 255 marks an empty slot, a node without line states and a missing steering cell. In
// each case the reader takes that single byte and goes straight on to the next entry.
constexpr uint8_t SLOT_EMPTY = 255;
constexpr uint8_t SLOT_FILLED = 0;
// The node written for a current line that stands in no NPC chain.
constexpr uint8_t NO_CHAIN = CONVERSATION_NODE_COUNT;

using LineTable = NodeTable<std::unique_ptr<sDialogueLine>>;
using CellTable = NodeTable<std::unique_ptr<sEmptyCell>>;

// The first node whose chain holds the line among its first limit lines,
// and its position there; false when none does.
bool FindLine(const LineTable& chains, const sDialogueLine* line, uint32_t limit, uint8_t& node, uint8_t& position) {
    // Chains are searched in node order, so a line is reported at the lowest node that reaches it
    // within the limit. A null line matches nothing and gives false, with node and position left
    // as the caller set them.
    for (int n = 0; n < CONVERSATION_NODE_COUNT; ++n) {
        uint32_t step = 0;
        for (const sDialogueLine* at = chains[static_cast<size_t>(n)].get(); at != nullptr && step < limit;
             at = at->next.get(), ++step) {
            if (at != line) continue;
            node = static_cast<uint8_t>(n);
            position = static_cast<uint8_t>(step);
            return true;
        }
    }
    return false;
}

// Writes one count byte for each node, then an (enabled, done) pair for each line. A chain of two
// lines takes five bytes: 2, then two pairs.
int32_t WriteLineStates(ByteWriter& out, const sConversation& conversation, const LineTable& chains) {
    int32_t failures = 0;
    for (const std::unique_ptr<sDialogueLine>& chain : chains) {
        const uint32_t length = ChainLength(chain.get());
        // 255 stands for no lines: a longer chain could not be read back.
        if (chain == nullptr || length > MAX_CHAIN_LINES) {
            if (chain != nullptr) {
                DebugLog("Save_Conversation_State : (ERROR) : a node of %s has %u lines.\n", conversation.name, length);
                ++failures;
            }
            // An overlong chain is written like an absent one, so the bytes after it still line
            // up. Its line states are lost: on loading, the lines keep whatever the loaded
            // conversation holds.
            out.U8(SLOT_EMPTY);
            continue;
        }
        out.U8(static_cast<uint8_t>(length));
        for (const sDialogueLine* line = chain.get(); line != nullptr; line = line->next.get()) {
            out.U8(line->enabled);
            out.U8(line->done);
        }
    }
    return failures;
}

// An absent cell takes one byte, a present one three: target node, then the node and position of
// its line in the reply chains. The same reply chains serve all three cell tables.
int32_t WriteCells(ByteWriter& out, const sConversation& conversation, const CellTable& cells) {
    int32_t failures = 0;
    for (const std::unique_ptr<sEmptyCell>& cell : cells) {
        if (cell == nullptr) {
            out.U8(SLOT_EMPTY);
            continue;
        }
        uint8_t node = 0;
        uint8_t position = 0;
        if (!FindLine(conversation.replyLines, cell->line, UINT32_MAX, node, position)) {
            DebugLog("Save_Conversation_State : (ERROR) : a steering cell of %s names no reply.\n", conversation.name);
            // The placeholder keeps the cell three bytes long, so the reader stays in step with
            // the fields that follow. The failure count is what tells the caller that the position
            // is not the real one.
            node = 0;
            position = 0;
            ++failures;
        }
        out.U8(cell->targetNode);
        out.U8(node);
        out.U8(position);
    }
    return failures;
}

// The order of these writes is the format. ReadName and ReadSavedState take the fields back in
// exactly this order, with no tags or lengths to resynchronise on, so a field added here must be
// added there at the same place.
int32_t WriteState(const sConversation& conversation, ByteWriter& out) {
    int32_t failures = 0;
    out.U8(SLOT_FILLED);
    // Leaves room for the terminator written next: at most CONVERSATION_NAME_SIZE bytes go out in
    // all, which is as far as ReadName looks for the zero.
    const size_t nameLength = strnlen(conversation.name, CONVERSATION_NAME_SIZE - 1);
    out.Bytes(conversation.name, nameLength);
    out.U8(0);
    out.U16(conversation.node);
    out.U8(conversation.phase);
    out.U8(conversation.restartNode);
    out.U8(conversation.restartPending);
    out.U8(conversation.resumeNode);
    out.U8(conversation.ended);
    out.Bytes(conversation.npcFallback.data(), CONVERSATION_NODE_COUNT);
    out.Bytes(conversation.replyFallback.data(), CONVERSATION_NODE_COUNT);
    out.Bytes(conversation.replyRedirect.data(), CONVERSATION_NODE_COUNT);
    failures += WriteLineStates(out, conversation, conversation.npcLines);
    failures += WriteLineStates(out, conversation, conversation.replyLines);
    failures += WriteCells(out, conversation, conversation.npcEmptyCells);
    failures += WriteCells(out, conversation, conversation.replyEmptyCells);
    failures += WriteCells(out, conversation, conversation.redirectEmptyCells);
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        uint8_t chain = NO_NODE;
        uint8_t position = 0;
        if (conversation.currentLine[node] != nullptr &&
            !FindLine(conversation.npcLines, conversation.currentLine[node], conversation.currentLineIndex[node] + 1u,
                      chain, position)) {
            DebugLog("Save_Conversation_State : (ERROR) : the next line of node %zu of %s is in no NPC chain.\n", node,
                     conversation.name);
            // NO_CHAIN is one past the last node and differs from NO_NODE, so ValidNodeByte
            // refuses the entry on loading instead of taking the node for one without a current
            // line.
            chain = NO_CHAIN;
            ++failures;
        }
        out.U8(chain);
        out.U8(conversation.currentLineIndex[node]);
    }
    // The index table goes out a second time as a block. The reader uses the copy in the pairs to
    // find the line, and this one to restore currentLineIndex, which also covers nodes whose
    // current line is null.
    out.Bytes(conversation.currentLineIndex.data(), CONVERSATION_NODE_COUNT);
    // Only the mark and the hooked node are saved. A hook's line pointer is derived from the
    // hooked node's reply chain when Apply rebuilds the list.
    for (const std::unique_ptr<sHook>& chain : conversation.hooks) {
        uint32_t count = 0;
        for (const sHook* hook = chain.get(); hook != nullptr; hook = hook->next.get()) ++count;
        if (count > UINT8_MAX) {
            DebugLog("Save_Conversation_State : (ERROR) : a node of %s has %u hooks.\n", conversation.name, count);
            // The count must fit its byte, and the loop below stops at the same number, so the
            // pairs written match the count. With 300 hooks the first 255 are kept and one failure
            // is added.
            count = UINT8_MAX;
            ++failures;
        }
        out.U8(static_cast<uint8_t>(count));
        uint32_t written = 0;
        for (const sHook* hook = chain.get(); hook != nullptr && written < count; hook = hook->next.get(), ++written) {
            out.U8(hook->mark);
            out.U8(hook->hookedNode);
        }
    }
    return failures;
}

// The bytes of a saved game's conversation section, from a file or from
// memory. A read past the end fails and stays failed.
class StateSource {
public:
    // A null file_ is what selects the memory source, so a caller must check the file for null
    // before using this constructor.
    explicit StateSource(cFileHandle* file) : file_(file) {}
    StateSource(std::span<const uint8_t> bytes, size_t offset) : bytes_(bytes), offset_(offset) {}

    // After the first failed read this returns 0 without touching the source again. Callers can
    // therefore read several fields in a row and test Ok once at the end.
    uint8_t U8() {
        uint8_t value = 0;
        if (!ok_) return 0;
        if (file_ != nullptr) {
            ok_ = file_->Read(&value, 1, 1) == 1;
        } else if (offset_ < bytes_.size()) {
            value = bytes_[offset_++];
        } else {
            ok_ = false;
        }
        return ok_ ? value : 0;
    }
    uint16_t U16() {
        // The low byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated. The bytes 0x34, 0x12 give 0x1234.
        const uint8_t low = U8();
        return static_cast<uint16_t>(low | (U8() << 8));
    }
    bool Ok() const { return ok_; }
    // Moves only for a memory source; when reading from a file it stays at 0.
    size_t Offset() const { return offset_; }

private:
    cFileHandle* file_ = nullptr;
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool ok_ = true;
};

// One slot's saved state as it stands in the file, read whole before any of
// it is put into the conversation.
struct SavedCell {
    uint8_t target = SLOT_EMPTY;
    uint8_t node = 0;
    uint8_t position = 0;
};

// Holds plain numbers and no pointers into a conversation, so it can be filled before the
// conversation is loaded and dropped without effect when a check fails.
struct SavedState {
    uint16_t node = 0;
    uint8_t phase = 0;
    uint8_t restartNode = 0;
    uint8_t restartPending = 0;
    uint8_t resumeNode = 0;
    uint8_t ended = 0;
    std::array<NodeTable<uint8_t>, 3> fallbacks{};
    // Per chain table and node: the (enabled, done) pairs, none for a count
    // of 255 or 0.
    std::array<NodeTable<std::vector<std::pair<uint8_t, uint8_t>>>, 2> lineStates;
    std::array<NodeTable<SavedCell>, 3> cells{};
    NodeTable<std::pair<uint8_t, uint8_t>> currentLines{};
    NodeTable<uint8_t> currentLineIndex{};
    // Per node: (mark, hooked node) of each hook in order.
    NodeTable<std::vector<std::pair<uint8_t, uint8_t>>> hooks;
};

// Returns false in every case, so a check can log and fail in one expression, as in "valid ||
// Refuse(...)".
bool Refuse(const char* what, unsigned value) {
    DebugLog("Load_Conversation_State : (ERROR) : %s %u is not valid.\n", what, value);
    return false;
}

// A byte-wide node field: 0 to 49 or 255 (none).
bool ValidNodeByte(uint8_t node, const char* what) {
    return node < CONVERSATION_NODE_COUNT || node == NO_NODE || Refuse(what, node);
}

// Succeeds only on a non-empty name whose zero comes within CONVERSATION_NAME_SIZE bytes. When
// none comes, the last character is overwritten with a zero so that the log can print the buffer
// as a string.
bool ReadName(StateSource& in, char (&name)[CONVERSATION_NAME_SIZE]) {
    for (size_t i = 0; i < CONVERSATION_NAME_SIZE; ++i) {
        name[i] = static_cast<char>(in.U8());
        if (!in.Ok()) return false;
        if (name[i] == '\0') return i > 0 || Refuse("a conversation name of length", 0);
    }
    name[CONVERSATION_NAME_SIZE - 1] = '\0';
    DebugLog("Load_Conversation_State : (ERROR) : the saved conversation name %s... does not end within %zu bytes.\n",
             name, CONVERSATION_NAME_SIZE);
    return false;
}

// Checks what can be judged without the conversation: node numbers within range. Positions and
// counts wait for FitsConversation, which has the chains to compare with. A false result means
// either a refused value or the end of the data, and ReadSlot tells them apart through Ok.
bool ReadSavedState(StateSource& in, SavedState& saved) {
    saved.node = in.U16();
    saved.phase = in.U8();
    saved.restartNode = in.U8();
    saved.restartPending = in.U8();
    saved.resumeNode = in.U8();
    saved.ended = in.U8();
    // The node equal to CONVERSATION_NODE_COUNT is let through, unlike in the byte-wide fields: a
    // finished conversation stands past the table. So 50 is accepted here and 51 refused.
    if (saved.node > CONVERSATION_NODE_COUNT) return Refuse("a current node", saved.node);
    if (!ValidNodeByte(saved.restartNode, "a restart node") || !ValidNodeByte(saved.resumeNode, "a resume node")) {
        return false;
    }
    for (NodeTable<uint8_t>& table : saved.fallbacks) {
        for (uint8_t& node : table) {
            node = in.U8();
            if (!ValidNodeByte(node, "a fallback node")) return false;
        }
    }
    for (auto& table : saved.lineStates) {
        for (auto& pairs : table) {
            const uint8_t count = in.U8();
            if (count == SLOT_EMPTY) continue;
            for (uint8_t i = 0; i < count && in.Ok(); ++i) {
                // Read before the call, since the order in which function arguments are evaluated
                // is not fixed and the two bytes could otherwise change places.
                const uint8_t enabled = in.U8();
                pairs.emplace_back(enabled, in.U8());
            }
        }
    }
    for (auto& table : saved.cells) {
        for (SavedCell& cell : table) {
            cell.target = in.U8();
            if (cell.target == SLOT_EMPTY) continue;
            cell.node = in.U8();
            cell.position = in.U8();
            if (cell.target >= CONVERSATION_NODE_COUNT) return Refuse("a steering cell's target node", cell.target);
            if (cell.node >= CONVERSATION_NODE_COUNT) return Refuse("a steering cell's line node", cell.node);
        }
    }
    for (auto& [node, position] : saved.currentLines) {
        node = in.U8();
        position = in.U8();
        if (!ValidNodeByte(node, "a current line's node")) return false;
    }
    for (uint8_t& index : saved.currentLineIndex) index = in.U8();
    for (auto& hooks : saved.hooks) {
        const uint8_t count = in.U8();
        for (uint8_t i = 0; i < count && in.Ok(); ++i) {
            const uint8_t mark = in.U8();
            const uint8_t node = in.U8();
            if (node >= CONVERSATION_NODE_COUNT) return Refuse("a hooked node", node);
            hooks.emplace_back(mark, node);
        }
    }
    // Reads past the end yield 0, which passes the range checks above, so data that is cut short
    // is caught here at the latest.
    return in.Ok();
}

// Whether every saved line stands where the saved state says.
bool FitsConversation(const SavedState& saved, sConversation& conversation) {
    const LineTable* chains[2] = {&conversation.npcLines, &conversation.replyLines};
    for (size_t table = 0; table < 2; ++table) {
        for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
            const size_t count = saved.lineStates[table][node].size();
            if (count > ChainLength((*chains[table])[node].get())) {
                return Refuse("a line-state count longer than its chain:", static_cast<unsigned>(count));
            }
        }
    }
    for (const auto& table : saved.cells) {
        for (const SavedCell& cell : table) {
            if (cell.target != SLOT_EMPTY && LineAt(conversation.replyLines[cell.node].get(), cell.position) == nullptr) {
                return Refuse("a steering cell's line position", cell.position);
            }
        }
    }
    for (const auto& [node, position] : saved.currentLines) {
        if (node != NO_NODE && LineAt(conversation.npcLines[node].get(), position) == nullptr) {
            return Refuse("a current line's position", position);
        }
    }
    return true;
}

// Puts a checked state into the conversation and cannot fail. Chains are not rebuilt: the pairs
// are laid over the lines from the head, and lines beyond the saved count keep their flags.
void Apply(const SavedState& saved, sConversation& conversation) {
    conversation.node = saved.node;
    conversation.phase = saved.phase;
    conversation.restartNode = saved.restartNode;
    conversation.restartPending = saved.restartPending;
    conversation.resumeNode = saved.resumeNode;
    conversation.ended = saved.ended;
    conversation.npcFallback = saved.fallbacks[0];
    conversation.replyFallback = saved.fallbacks[1];
    conversation.replyRedirect = saved.fallbacks[2];
    LineTable* chains[2] = {&conversation.npcLines, &conversation.replyLines};
    for (size_t table = 0; table < 2; ++table) {
        for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
            sDialogueLine* line = (*chains[table])[node].get();
            for (const auto& [enabled, done] : saved.lineStates[table][node]) {
                line->enabled = enabled;
                line->done = done;
                line = line->next.get();
            }
        }
    }
    CellTable* cells[3] = {&conversation.npcEmptyCells, &conversation.replyEmptyCells,
                           &conversation.redirectEmptyCells};
    for (size_t table = 0; table < 3; ++table) {
        for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
            const SavedCell& saved_cell = saved.cells[table][node];
            std::unique_ptr<sEmptyCell>& cell = (*cells[table])[node];
            // A cell absent from the saved state must also go from the conversation, or steering
            // left from before the load would still take effect.
            if (saved_cell.target == SLOT_EMPTY) {
                cell.reset();
                continue;
            }
            if (cell != nullptr) {
                DebugLog("DoneX not null in load_donexblock\n");
            } else {
                cell = std::make_unique<sEmptyCell>();
            }
            cell->targetNode = saved_cell.target;
            // The cell only points at a line owned by the reply chain, so that chain must outlive
            // the cell.
            cell->line = LineAt(conversation.replyLines[saved_cell.node].get(), saved_cell.position);
        }
    }
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        const auto& [chain, position] = saved.currentLines[node];
        conversation.currentLine[node] = chain == NO_NODE ? nullptr : LineAt(conversation.npcLines[chain].get(), position);
    }
    conversation.currentLineIndex = saved.currentLineIndex;
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        std::unique_ptr<sHook>& chain = conversation.hooks[node];
        chain.reset();
        // tail points at the link to be filled next, first the head and then each new hook's next,
        // so the hooks come out in the saved order without walking the list again.
        std::unique_ptr<sHook>* tail = &chain;
        for (const auto& [mark, hooked] : saved.hooks[node]) {
            *tail = std::make_unique<sHook>();
            (*tail)->mark = mark;
            (*tail)->hookedNode = hooked;
            (*tail)->lines = conversation.replyLines[hooked].get();
            tail = &(*tail)->next;
        }
    }
}

// Returns 0 or 1. The whole entry is read before Load_Dialogue is called, so a damaged or
// truncated entry causes no load.
int32_t ReadSlot(int32_t slot, StateSource& in) {
    const uint8_t presence = in.U8();
    if (!in.Ok()) {
        DebugLog("Load_Conversation_State : (ERROR) : the conversation section ends at slot %d.\n",
                 static_cast<int>(slot));
        return 1;
    }
    // Any presence byte other than 0 counts as an empty slot and is no failure. A conversation
    // already standing in the slot is left as it is.
    if (presence != SLOT_FILLED) return 0;
    char name[CONVERSATION_NAME_SIZE] = {};
    SavedState saved;
    if (!ReadName(in, name)) return 1;
    if (!ReadSavedState(in, saved)) {
        if (!in.Ok()) DebugLog("Load_Conversation_State : (ERROR) : the state of %s is cut off.\n", name);
        return 1;
    }
    if (Load_Dialogue(slot, name) != 0) return 1;
    sConversation* conversation = GetConversation(slot);
    if (conversation == nullptr) {
        DebugLog("Load_Conversation_State : (ERROR) : conversation %s of slot %d is not loaded.\n", name,
                 static_cast<int>(slot));
        return 1;
    }
    if (!FitsConversation(saved, *conversation)) return 1;
    Apply(saved, *conversation);
    // The local buffer began as zeros, so the bytes after the terminator are copied as zeros too.
    std::memcpy(conversation->name, name, CONVERSATION_NAME_SIZE);
    return 0;
}

}  // namespace

// Appends to out and keeps what is already there, so entries of several slots can be gathered in
// one vector. An empty slot adds a single byte and no failure.
int32_t WriteConversationState(int32_t slot, std::vector<uint8_t>& out) {
    ByteWriter writer;
    const sConversation* conversation = GetConversation(slot);
    int32_t failures = 0;
    if (conversation == nullptr) {
        writer.U8(SLOT_EMPTY);
    } else {
        failures = WriteState(*conversation, writer);
    }
    const std::vector<uint8_t>& bytes = writer.Data();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return failures;
}

int32_t Save_Conversation_State(int32_t slot, cFileHandle* file) {
    std::vector<uint8_t> bytes;
    int32_t failures = WriteConversationState(slot, bytes);
    // The entry is written even when it holds failures, in one call. A short write or a null file
    // adds one more to the count.
    if (file == nullptr || file->Write(bytes.data(), 1, bytes.size()) != static_cast<int>(bytes.size())) {
        DebugLog("Save_Conversation_State : (ERROR) : unable to write the state of slot %d.\n", static_cast<int>(slot));
        ++failures;
    }
    return failures;
}

int32_t Load_Conversation_State(int32_t slot, cFileHandle* file) {
    if (file == nullptr) return 1;
    StateSource in(file);
    return ReadSlot(slot, in);
}

int32_t ReadConversationState(int32_t slot, std::span<const uint8_t> bytes, size_t& offset) {
    StateSource in(bytes, offset);
    const int32_t failures = ReadSlot(slot, in);
    // Moves on after a failure as well, so the offset then shows where reading stopped, not where
    // the next entry begins.
    offset = in.Offset();
    return failures;
}
