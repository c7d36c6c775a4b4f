#pragma once

#include <cstdint>

namespace platform::gfx::detail {

// Rows are dealt to drawing threads in stripes of 1 << kStripeShift rows:
// tall enough that most small triangles fall in one or two.
constexpr int kStripeShift = 3;

// The rows one thread draws of a batch: the stripes of group `group` of
// `groups` (a power of two), stripes of 1 << stripeShift rows. Stripe s
// belongs to group s % groups. Every share of one stripe height and group
// count draws its own rows, so they may be drawn at once.
struct RowShare {
    uint32_t group = 0;
    uint32_t groups = 1;
    int stripeShift = kStripeShift;
};

}  // namespace platform::gfx::detail
