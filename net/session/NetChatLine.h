#pragma once

#include <cstddef>
#include <span>
#include <string>

// The longest chat line (packet kind 2) shown or relayed: a player's name,
// ": " and the longest text a player types, with room to spare.
constexpr size_t MAX_NET_CHAT_LINE = 256;

// A chat line as it arrived, with only its printable characters (0x20 to
// 0x7E) kept, up to its first zero byte and MAX_NET_CHAT_LINE characters:
// escape sequences, line breaks, bells and bytes above 0x7E from another
// machine never reach the screen, the log or the other players.
std::string PrintableChatLine(std::span<const uint8_t> bytes);
