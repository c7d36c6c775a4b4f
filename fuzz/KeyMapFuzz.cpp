// "keymap.txt" key maps: the reader and every look-up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/cKeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cKeyMap map;
    map.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int code = -1; code <= cKeyMap::ENTRY_COUNT; ++code) map.GetCommand(code);
    return 0;
}
