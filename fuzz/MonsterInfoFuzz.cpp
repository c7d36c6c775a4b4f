// "monsinfo.nfo" creature lists: the reader and every pick.
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/MonsterInfo.h"

// Loads the input as text, then queries the list whatever the load made of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MonsterInfo list;
    list.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
    for (int32_t difficulty : {-5, 0, 10, 200, 400}) {
        list.PickMonsterFromDifficulty(difficulty, false, 7);
        list.PickMonsterFromDifficulty(difficulty, true, 32767);
    }
    // Both ends lie just outside the valid positions, 0 to RECORD_COUNT - 1.
    for (int32_t position = -1; position <= MonsterInfo::RECORD_COUNT; ++position) {
        list.PickCompanion(position, 0);
        list.PickCompanion(position, 32767);
    }
    list.FindById(12);
    return 0;
}
