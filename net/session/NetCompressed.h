#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Payloads of character files and saves (packet kinds 12, 15 and 21): a
// 64-byte zero-padded text head "%s %u %u" (a name, the unpacked size, the
// packed size) followed by the zlib stream of the bytes.
constexpr size_t NET_COMPRESSED_HEAD = 64;
// The most a received payload may unpack to.
constexpr uint32_t NET_MAX_UNPACKED = 16u << 20;
// The name word of character payloads.
inline constexpr char NET_CHARACTER_NAME[] = "vrel";
// What follows a save's file name in the name of the payload of its
// object-state file, which a rejoining joiner is sent before the save.
inline constexpr char NET_STATES_ENDING[] = ".sta";

// The payload of the bytes under the name. False, with a log line and out
// unchanged, when the name is empty, has blanks or does not fit the head,
// or when head and stream exceed the largest payload of a transfer.
bool PackPayload(std::string_view name, std::span<const uint8_t> bytes, std::vector<uint8_t>& out);
// The name and unpacked bytes of a received payload. False, with a log
// line, when the head is malformed (name of 1 .. 63 characters, two sizes,
// nothing else), the packed size differs from the bytes behind the head,
// the unpacked size exceeds NET_MAX_UNPACKED, or the stream does not unpack
// to exactly the unpacked size.
bool UnpackPayload(std::span<const uint8_t> payload, std::string& name, std::vector<uint8_t>& bytes);
// A file name without a folder part: 1 .. 63 characters of letters, digits,
// '_', '-' and '.', not starting with '.'.
bool IsPlainFileName(std::string_view name);
