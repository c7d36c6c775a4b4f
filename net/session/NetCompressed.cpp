/*
 * Packs bytes into a zlib payload behind a fixed-size text head and turns such a payload back into
 * a name and bytes. PackPayload compresses first, because the head must state the compressed size.
 * UnpackPayload goes the other way: ReadHead parses the head, the sizes are checked, and only then
 * is the stream inflated. Both assign their out parameters as the last step, so a refused payload
 * leaves them unchanged. IsPlainFileName is a separate check that neither of them calls.
 */
#include "net/session/NetCompressed.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "net/session/NetPacket.h"

namespace {

// The head's words: a name, then two unsigned decimal numbers, separated by
// single blanks, then zero bytes to the end of the head.
bool ReadHead(std::span<const uint8_t> head, std::string& name, uint32_t& unpacked, uint32_t& packed) {
    const char* text = reinterpret_cast<const char*>(head.data());
    const size_t length = strnlen(text, head.size());
    // Without a zero byte the text would fill the whole head, so at most 63 characters are
    // accepted.
    if (length == head.size()) return false;
    const char* end = text + length;
    const char* blank = std::find(text, end, ' ');
    if (blank == text || blank == end) return false;
    name.assign(text, blank);
    const char* at = blank + 1;
    // For unsigned numbers from_chars takes no sign and no leading blank, and reports overflow as
    // an error, so a doubled blank is refused too. "vrel 1000 412" gives the name vrel, 1000
    // unpacked and 412 packed.
    auto result = std::from_chars(at, end, unpacked);
    if (result.ec != std::errc() || result.ptr == at || result.ptr == end || *result.ptr != ' ') return false;
    at = result.ptr + 1;
    result = std::from_chars(at, end, packed);
    // Stopping exactly at the end refuses text after the second number.
    return result.ec == std::errc() && result.ptr != at && result.ptr == end;
}

}  // namespace

bool PackPayload(std::string_view name, std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    // A blank would end the name early in ReadHead. At most 39 characters pass, and with two
    // blanks, two numbers of up to 10 digits and the closing zero they need 39 + 2 + 20 + 1 = 62
    // of the 64 bytes.
    if (name.empty() || name.find(' ') != std::string_view::npos || name.size() >= NET_COMPRESSED_HEAD - 24) {
        DebugLog("NETWORK: PackPayload(): refused the name \"%.*s\".\n", static_cast<int>(name.size() > 64 ? 64 : name.size()),
                 name.data());
        return false;
    }
    if (bytes.size() > NET_MAX_UNPACKED) {
        DebugLog("NETWORK: PackPayload(): %zu bytes of %.*s are too many to send.\n", bytes.size(),
                 static_cast<int>(name.size()), name.data());
        return false;
    }
    // The worst-case size, so compress cannot run out of room; it then replaces packedSize with
    // the real size, which the steps below rely on.
    uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> payload(NET_COMPRESSED_HEAD + packedSize);
    if (compress(payload.data() + NET_COMPRESSED_HEAD, &packedSize, bytes.data(), static_cast<uLong>(bytes.size())) !=
        Z_OK) {
        DebugLog("NETWORK: PackPayload(): %.*s could not be compressed.\n", static_cast<int>(name.size()), name.data());
        return false;
    }
    if (NET_COMPRESSED_HEAD + packedSize > NET_MAX_PAYLOAD) {
        DebugLog("NETWORK: PackPayload(): %.*s packs to %lu bytes, more than a transfer carries; not sent.\n",
                 static_cast<int>(name.size()), name.data(), static_cast<unsigned long>(packedSize));
        return false;
    }
    payload.resize(NET_COMPRESSED_HEAD + packedSize);
    char head[NET_COMPRESSED_HEAD] = {};
    std::snprintf(head, sizeof head, "%.*s %u %u", static_cast<int>(name.size()), name.data(),
                  static_cast<unsigned>(bytes.size()), static_cast<unsigned>(packedSize));
    std::memcpy(payload.data(), head, sizeof head);
    out = std::move(payload);
    return true;
}

bool UnpackPayload(std::span<const uint8_t> payload, std::string& name, std::vector<uint8_t>& bytes) {
    std::string headName;
    uint32_t unpacked = 0;
    uint32_t packed = 0;
    if (payload.size() < NET_COMPRESSED_HEAD ||
        !ReadHead(payload.first(NET_COMPRESSED_HEAD), headName, unpacked, packed)) {
        DebugLog("NETWORK: dropped a packed payload of %zu bytes: its head is malformed.\n", payload.size());
        return false;
    }
    const std::span<const uint8_t> stream = payload.subspan(NET_COMPRESSED_HEAD);
    // The head's unpacked size sets the next allocation, so it is bounded before any memory is
    // taken.
    if (packed != stream.size() || unpacked > NET_MAX_UNPACKED) {
        DebugLog("NETWORK: dropped packed payload %s: head says %u packed and %u unpacked, %zu bytes came.\n",
                 headName.c_str(), packed, unpacked, stream.size());
        return false;
    }
    std::vector<uint8_t> output(unpacked);
    uLongf outputSize = unpacked;
    // outputSize goes in as the buffer's capacity and comes back as the bytes written. A stream
    // longer than the head says fails for lack of room; a shorter one succeeds but leaves
    // outputSize below unpacked.
    const int result = uncompress(output.data(), &outputSize, stream.data(), static_cast<uLong>(stream.size()));
    if (result != Z_OK || outputSize != unpacked) {
        DebugLog("NETWORK: dropped packed payload %s: it does not unpack to %u bytes.\n", headName.c_str(), unpacked);
        return false;
    }
    name = std::move(headName);
    bytes = std::move(output);
    return true;
}

// Slashes, backslashes and colons are outside the accepted set, and the first-character test also
// refuses "." and "..".
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() >= NET_COMPRESSED_HEAD || name.front() == '.') return false;
    for (const char letter : name) {
        const bool plain = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
                           (letter >= '0' && letter <= '9') || letter == '_' || letter == '-' || letter == '.';
        if (!plain) return false;
    }
    return true;
}
