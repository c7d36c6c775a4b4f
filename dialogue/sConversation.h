#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A loaded conversation and the records it is built from. The dialogue
// database makes one sConversation per slot from the compiled conversation
// files and keeps it until the database is freed; the directive interpreter
// and the conversation player change its state fields, and the saved game
// carries them.

// Every conversation has this many nodes, numbered 0 to 49.
constexpr int CONVERSATION_NODE_COUNT = 50;
// "None" in every byte-wide node field.
constexpr uint8_t NO_NODE = 255;
// A directive has at most this many operands.
constexpr int DIRECTIVE_OPERAND_COUNT = 8;
// "None" in a line's text id and in operand fields that were not read.
constexpr uint16_t NO_TEXT = 65535;
constexpr uint16_t UNREAD_OPERAND = 255;
// A conversation name holds at most 15 characters and its terminating zero.
constexpr size_t CONVERSATION_NAME_SIZE = 16;
// At most this many lines in a node's chain: a saved game keeps a chain's
// length in one byte, in which 255 stands for a node without lines.
constexpr uint32_t MAX_CHAIN_LINES = 254;
// The next-line index of every node of a conversation whose whole-
// conversation lists could not be read to their end.
constexpr uint8_t UNFINISHED_LINE_INDEX = 255;
// At most this many lines in each of a conversation's three text lists.
constexpr size_t MAX_CONVERSATION_TEXT_LINES = 750;

// Operand kinds that the readers of operands look at.
constexpr uint8_t OPERAND_KIND_VARIABLE = 2;
// A line operand names the NPC chain of its node when its kind has this bit,
// else the reply chain.
constexpr uint8_t OPERAND_KIND_NPC_LINE_BIT = 16;
constexpr uint8_t OPERAND_KIND_CONSTANT = 64;

struct sOperand {
    uint16_t low = UNREAD_OPERAND;
    uint16_t high = UNREAD_OPERAND;
};

// One directive of a directive list. The list owns its rest through next.
struct sDirective {
    uint8_t opcode = 0;
    std::array<uint8_t, DIRECTIVE_OPERAND_COUNT> kinds{};
    std::array<sOperand, DIRECTIVE_OPERAND_COUNT> operands{};
    std::unique_ptr<sDirective> next;

    sDirective() = default;
    sDirective(const sDirective&) = delete;
    sDirective& operator=(const sDirective&) = delete;
    // Frees the rest of the list one directive at a time: a stored list may
    // hold tens of thousands of directives.
    ~sDirective();
};

// One NPC line, player reply or line item. A node's lines chain through
// next; a line's items chain through each item's own items field.
struct sDialogueLine {
    uint16_t textId = NO_TEXT;
    std::unique_ptr<sDirective> directives;
    std::unique_ptr<sDialogueLine> next;
    std::unique_ptr<sDialogueLine> items;
    // A reply is offered or counted only while enabled is 1 and done is 0.
    uint8_t enabled = 1;
    uint8_t done = 0;

    sDialogueLine() = default;
    sDialogueLine(const sDialogueLine&) = delete;
    sDialogueLine& operator=(const sDialogueLine&) = delete;
    ~sDialogueLine();
};

// A steering cell: the node moves to targetNode when no available reply
// other than line (a reply of the same conversation, or null) remains.
struct sEmptyCell {
    uint8_t targetNode = NO_NODE;
    sDialogueLine* line = nullptr;
};

// One hook of a node: the replies of hookedNode (lines, its first reply)
// are offered after the node's own.
struct sHook {
    // 0 counted in every reply step; 255 used up; other values counted once.
    uint8_t mark = 0;
    std::unique_ptr<sHook> next;
    sDialogueLine* lines = nullptr;
    uint8_t hookedNode = 0;

    sHook() = default;
    sHook(const sHook&) = delete;
    sHook& operator=(const sHook&) = delete;
    ~sHook();
};

template <typename T>
using NodeTable = std::array<T, CONVERSATION_NODE_COUNT>;

struct sConversation {
    std::unique_ptr<sDirective> headList;
    std::unique_ptr<sDirective> startList;
    // 0 to 49; 50 once the NPC step found no node left to speak.
    uint16_t node = 0;
    // 0 the next step speaks the node's NPC line, 1 it offers the replies.
    uint8_t phase = 0;
    uint8_t restartNode = 0;
    uint8_t restartPending = 0;
    uint8_t resumeNode = 0;
    uint8_t ended = 0;
    NodeTable<uint8_t> npcFallback{};
    NodeTable<uint8_t> replyFallback{};
    NodeTable<uint8_t> replyRedirect{};
    NodeTable<std::unique_ptr<sEmptyCell>> npcEmptyCells;
    NodeTable<std::unique_ptr<sEmptyCell>> replyEmptyCells;
    NodeTable<std::unique_ptr<sEmptyCell>> redirectEmptyCells;
    // Per node, the NPC line to speak next (a line of its npcLines chain)
    // and its 0-based position in the chain.
    NodeTable<sDialogueLine*> currentLine{};
    NodeTable<uint8_t> currentLineIndex{};
    NodeTable<std::unique_ptr<sDialogueLine>> npcLines;
    NodeTable<std::unique_ptr<sDialogueLine>> replyLines;
    NodeTable<std::unique_ptr<sHook>> hooks;
    // Line texts and voice names by text id, and the record's first text
    // section (read by nothing).
    std::vector<std::string> texts;
    std::vector<std::string> voices;
    std::vector<std::string> extraLines;
    char name[CONVERSATION_NAME_SIZE] = {};
};

// The line at the 0-based position of a chain; null past its end.
sDialogueLine* LineAt(sDialogueLine* chain, uint32_t position);
// The number of lines of a chain.
uint32_t ChainLength(const sDialogueLine* chain);
// The text or voice name of a text id; null when the id is at or past the
// list's end.
const std::string* ConversationText(const sConversation& conversation, uint16_t textId);
const std::string* ConversationVoice(const sConversation& conversation, uint16_t textId);
