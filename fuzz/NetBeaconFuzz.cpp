// The datagrams of a server search: a server's answer (its body, as it
// arrives without an engine header) and a client's LOOK FOR SERVERS.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/ByteReader.h"
#include "net/engine/RtMsgCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto server = std::make_unique<sRtServerInfo>();
    ByteReader reader(data, size);
    msg_UnpackServerBeacon(reader, *server);
    MSG_LOOK_FOR_SERVERS request;
    msg_DecodeMessage(data, static_cast<uint32_t>(size), request);
    return 0;
}
