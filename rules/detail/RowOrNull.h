#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The row at an index of a table (an array or a vector), null outside it.
template <typename Rows>
auto RowOrNull(const Rows& rows, int32_t index) -> decltype(&rows[0]) {
    if (index < 0 || static_cast<size_t>(index) >= std::size(rows)) return nullptr;
    return &rows[static_cast<size_t>(index)];
}
