// ".lmm" marker maps: the reader, then every marker and encounter record it
// hands out and the typed fields of each.
#include <cstddef>
#include <cstdint>
#include <span>

#include "world/markers/CMarkerMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMarkerMapFile map;
    if (!map.Read(std::span<const uint8_t>(data, size))) return 0;
    for (uint32_t p = 0; p < map.GetPartitionCount(); ++p) {
        sMarkerRecord record;
        for (uint32_t m = 0; map.GetMarker(p, m, record); ++m) {
            record.GetFigureId();
            record.GetObjectStateSlot();
            record.GetStartNumber();
            record.GetTransporterStart();
            record.GetDialogueName();
            map.FindPartition(record.GetPosition());
        }
    }
    sEncounterRecord encounter;
    for (uint32_t n = 0; n < map.GetEncounterCount(); ++n) {
        if (!map.GetEncounter(n, encounter)) continue;
        for (uint32_t m = 0; m < encounter.GetMemberCount(); ++m) encounter.GetMemberPosition(m);
    }
    return 0;
}
