#pragma once

#include <cstdint>
#include <memory>

// An item transfer the game master approved and whose receiver has not yet
// answered whether the item fitted. The records form a chain, newest first,
// keyed by the item's thing id.
struct sInventoryTransaction {
    int32_t giver = -1;
    int32_t receiver = -1;
    int32_t item = -1;
    // The item's item-table index.
    int32_t itemIndex = 0;
    // Game-clock time of the approval in milliseconds.
    uint32_t time = 0;
    // 1 when gold changes hands for the item.
    uint8_t trade = 0;
    int32_t price = 0;
    // Sender of the request, told when the transfer is complete.
    int32_t requesterId = 0;
    int32_t requesterType = 0;
    std::unique_ptr<sInventoryTransaction> next;
};
