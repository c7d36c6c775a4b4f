// A packed character or save payload from another machine (game packets
// 12, 15 and 21): its head is read and its stream unpacked.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "net/session/NetCompressed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name;
    std::vector<uint8_t> bytes;
    if (UnpackPayload(std::span<const uint8_t>(data, size), name, bytes)) IsPlainFileName(name);
    return 0;
}
