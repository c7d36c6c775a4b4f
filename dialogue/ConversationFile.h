#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/sConversation.h"

// The compiled conversation record and the text files beside it.
//
// A record is a header of four 32-bit words (the sizes of sections 0, 1 and
// 2, and a word that is not used) followed by the three sections: section 0
// the compiled conversation, section 1 text lines kept as extraLines,
// section 2 the voice name of each text id.
//
// Section 0: the head and start directive lists; a byte N1, the number of
// non-empty NPC node slots, then the slots from node 0 upward until N1
// non-empty ones were read, each a byte L (0: an empty slot, not counted)
// and L lines: a 16-bit text id, a 16-bit word not used, a directive list, a
// byte K and K items (a 16-bit text id, a word not used and a directive
// list); then a byte N2 and the reply node slots in the same form.

constexpr size_t CONVERSATION_HEADER_SIZE = 16;
// A line of a text section or companion file holds at most this many
// characters; a longer one is split into pieces of this length.
constexpr size_t MAX_DIALOGUE_LINE_LENGTH = 2047;

// Splits text into lines ending in a line feed (a carriage return before it
// is removed too; the last line needs no line feed) and each line into
// pieces of at most MAX_DIALOGUE_LINE_LENGTH characters. 0 on success, 1
// (logged, lines emptied) when more than MAX_CONVERSATION_TEXT_LINES result.
int32_t ReadTextLines(std::string_view text, std::vector<std::string>& lines);

// A companion text file: one line per text id; the text is the second field
// of the line split at tabs (runs of tabs count as one, leading tabs are
// skipped). A line without a second field is logged and keeps an empty
// text, so the later lines keep their ids. 0 on success, 1 (logged, texts
// emptied) when more than MAX_CONVERSATION_TEXT_LINES result.
int32_t ReadCompanionTexts(std::string_view text, std::vector<std::string>& texts);

// Reads section 0 into a record whose node tables are empty and sets the
// state of a conversation that was never played. A directive list that ends
// at an opcode that is not a directive is reported and kept up to it, and
// the reading goes on where it stopped; when it was a whole-conversation
// list the record stays unfinished (restart and resume node 0, no node's
// next line set, every next-line index UNFINISHED_LINE_INDEX). 0 on
// success; 1 (logged) when a node slot past 49 would be read, a node holds
// more than MAX_CHAIN_LINES lines or the section ends early; the record's
// lists and lines are then empty again.
int32_t ParseConversationBody(std::span<const uint8_t> section, sConversation& conversation);

// The sizes of a record's three sections; false when the header is cut off.
struct sConversationHeader {
    uint32_t sizes[3] = {};
};
bool ReadConversationHeader(std::span<const uint8_t> bytes, sConversationHeader& header);
// The record's whole size (header and sections).
uint64_t ConversationRecordSize(const sConversationHeader& header);

// Reads a whole record: the voices (section 2) and extra lines (section 1)
// when withSections is set, then section 0. 0 on success, 1 (logged) when
// the bytes end before the sections do or any part fails as above.
int32_t ParseConversationRecord(std::span<const uint8_t> record, sConversation& conversation, bool withSections);
