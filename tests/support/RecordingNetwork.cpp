/*
 * Stores each packet's bytes in sent, then hands the call on to cNetworkObject::Send and returns
 * its answer, so a packet is kept whatever that call reports.
 */
#include "tests/support/RecordingNetwork.h"

namespace testsupport {

bool RecordingNetwork::Send(int32_t kind, int32_t excludedPlayer, int32_t targetPlayer, const void* data,
                            uint32_t size) {
    const char* text = static_cast<const char*>(data);
    sent.push_back({kind, excludedPlayer, targetPlayer, std::string(text, text + size)});
    return cNetworkObject::Send(kind, excludedPlayer, targetPlayer, data, size);
}

}  // namespace testsupport
