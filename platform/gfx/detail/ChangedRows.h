#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gfx::detail {

// Rows top .. bottom - 1 of a picture.
struct RowBand {
    uint32_t top = 0;
    uint32_t bottom = 0;

    bool operator==(const RowBand&) const = default;
};

// Keeps the last picture shown and finds the rows a new picture changes, so
// that a window is sent only what is new: nothing for a picture that is the
// same as the last one, the changed rows for one that differs in a few.
class ChangedRows {
public:
    // Bands that lie fewer rows apart than this are sent as one.
    static constexpr uint32_t kJoinGap = 8;

    // Compares the picture (height rows of rowBytes bytes, pitch bytes apart)
    // with the one kept, keeps it, and returns the bands of changed rows from
    // the top down. Every row is one band for the first picture, one of
    // another size, and the first after Forget.
    const std::vector<RowBand>& Compare(const uint8_t* firstRow, size_t pitch, size_t rowBytes, uint32_t height);
    // The next picture is sent whole (the window lost what it showed).
    void Forget() { kept_.clear(); }

private:
    void Add(uint32_t row);

    std::vector<uint8_t> kept_;
    size_t rowBytes_ = 0;
    uint32_t height_ = 0;
    std::vector<RowBand> bands_;
};

}  // namespace platform::gfx::detail
