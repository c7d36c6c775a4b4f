/*
 * Filters a received line byte by byte; the length cap counts kept characters, so skipped bytes
 * use up none of it.
 */
#include "net/session/NetChatLine.h"

#include <cstdint>

std::string PrintableChatLine(std::span<const uint8_t> bytes) {
    std::string line;
    for (const uint8_t byte : bytes) {
        if (byte == 0 || line.size() >= MAX_NET_CHAT_LINE) break;
        if (byte >= 0x20 && byte <= 0x7E) line.push_back(static_cast<char>(byte));
    }
    return line;
}
