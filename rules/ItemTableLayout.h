#pragma once

#include <cstddef>
#include <cstdint>

// Stored layout of "ZEV.trs" and its item, item-property and treasure
// records, shared by the game's readers and the content builder's writers.
// The file: the version, a word nothing reads, then the property count and
// the properties, the item count and the items, the treasure count and the
// treasures. Record fields follow one another without gaps, in the order of
// sItemRecord, sItemProperty and sTreasureRecord; all numbers are
// little-endian.
namespace item_table_layout {

constexpr uint32_t FILE_VERSION = 104;

constexpr size_t ITEM_RECORD_SIZE = 72;
constexpr size_t ITEM_PROPERTY_SIZE = 30;
constexpr size_t TREASURE_RECORD_SIZE = 50;
constexpr size_t TREASURE_ENTRY_COUNT = 8;

constexpr size_t ITEM_PROPERTY_SLOTS = 3;
constexpr size_t ITEM_CONVERSATION_LENGTH = 8;
// Two bytes of a property record that nothing reads, after the bonus of
// kind 30.
constexpr size_t PROPERTY_UNREAD_LENGTH = 2;

}  // namespace item_table_layout
