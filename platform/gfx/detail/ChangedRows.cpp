/*
 * Compares a picture row by row with a kept copy, refreshes the rows that differ and gathers them
 * into bands; the returned list is overwritten by the next call.
 */
#include "platform/gfx/detail/ChangedRows.h"

#include <cstring>

namespace platform::gfx::detail {

const std::vector<RowBand>& ChangedRows::Compare(const uint8_t* firstRow, size_t pitch, size_t rowBytes,
                                                 uint32_t height) {
    bands_.clear();
    const bool whole = kept_.empty() || rowBytes != rowBytes_ || height != height_;
    if (whole) {
        rowBytes_ = rowBytes;
        height_ = height;
        kept_.resize(rowBytes * height);
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = firstRow + pitch * y;
        uint8_t* kept = kept_.data() + rowBytes * y;
        if (!whole && std::memcmp(row, kept, rowBytes) == 0) continue;
        std::memcpy(kept, row, rowBytes);
        Add(y);
    }
    return bands_;
}

void ChangedRows::Add(uint32_t row) {
    // Rows arrive in ascending order. After a band 10 .. 11, row 18 is below 11 + 8 and stretches
    // it to 10 .. 19, unchanged rows included; row 19 would open a new band.
    if (!bands_.empty() && row < bands_.back().bottom + kJoinGap) {
        bands_.back().bottom = row + 1;
    } else {
        bands_.push_back({row, row + 1});
    }
}

}  // namespace platform::gfx::detail
