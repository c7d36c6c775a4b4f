/*
 * Takes down what a partition's fired markers made while its node can still be looked up, then
 * unbinds the node.
 */
#include "world/markers/sMarkerPartitionInfo.h"

#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerTriggering.h"

void sMarkerPartitionInfo::ResetOnRelease() {
    CMarkerPartitionManager* partitions = manager != nullptr ? manager->GetPartitionManager() : nullptr;
    const CMarkerPartitionManagerNode* node = partitions != nullptr ? partitions->Lookup(nodeKey) : nullptr;
    if (node != nullptr) {
        // The states and the node's records are separate arrays, so the smaller count ends the
        // loop.
        for (uint32_t i = 0; i < markerCount && i < node->markerCount; ++i) {
            if (states[i] != 1) continue;
            const uint8_t* record = node->markers + size_t{i} * marker_map_layout::MARKER_RECORD_SIZE;
            const uint32_t key = MakeMarkerKey(partition, i);
            if (MarkerTriggerMode(record) != 0) states[i] = 0;
            // Runs even if the trigger mode has just cleared the state, because the objects must
            // go either way.
            if (!ReleaseMarkerObjects(*manager, record, key)) states[i] = 0;
            if (MarkerRemakesWhatItMade(record)) states[i] = 0;
        }
    }
    nodeKey = -1;
}
