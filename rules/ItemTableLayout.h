#pragma once

#include <cstddef>
#include <cstdint>

// Stored layout of the item and item-property records of "ZEV.trs", shared
// by the game's record readers and the content builder's record writers.
// Fields follow one another without gaps, in the order of sItemRecord and
// sItemProperty; all numbers are little-endian.
namespace item_table_layout {

constexpr uint32_t FILE_VERSION = 104;

constexpr size_t ITEM_RECORD_SIZE = 72;
constexpr size_t ITEM_PROPERTY_SIZE = 30;

constexpr size_t ITEM_PROPERTY_SLOTS = 3;
constexpr size_t ITEM_CONVERSATION_LENGTH = 8;
// Two bytes of a property record that nothing reads, after the bonus of
// kind 30.
constexpr size_t PROPERTY_UNREAD_LENGTH = 2;

}  // namespace item_table_layout
