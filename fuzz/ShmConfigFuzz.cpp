// "RT_ShmCnfg.txt", the status board's configuration: the line parser.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "net/engine/RtStatusBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> board(SHM_BOARD_SIZE);
    shm_ParseConfiguration(std::string_view(reinterpret_cast<const char*>(data), size), board.data());
    return 0;
}
