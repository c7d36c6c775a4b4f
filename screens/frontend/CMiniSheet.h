#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx/RenderTypes.h"
#include "screens/frontend/CBasicSheet.h"

class CLight;

// The figures a race and class may wear: the first and the second figure
// model (-1 none) with their numbers of texture variants.
struct sModelChoice {
    int32_t characterClass;
    int32_t firstModel;
    int32_t firstVariants;
    int32_t secondModel;
    int32_t secondVariants;
};

// The entry of the race and class, null when the table has none.
const sModelChoice* FindModelChoice(int32_t race, int32_t characterClass);

// A figure offered on the model page.
struct sMiniCell {
    platform::gfx::ViewportDesc viewport;
    int32_t thingId = -1;
    int32_t variant = 0;
    int32_t model = -1;
    int32_t row = 0;
    int32_t hotSpot = -1;
};

// Creation page 5 at (17, 5): every figure the race and class may wear, in
// every texture variant, each turning in a cell of its own; a click picks
// it. Next stores its model, variant and row.
class CMiniSheet final : public CBasicSheet {
public:
    static constexpr int32_t PAGE = 5;
    static constexpr int32_t MAX_CELLS = 8;
    static constexpr int32_t CELL_WIDTH = 100;
    static constexpr int32_t CELL_HEIGHT = 160;

    CMiniSheet() : CBasicSheet(PAGE) {}
    ~CMiniSheet() override { Deactivate(); }

    void Update() override;
    void HandleMessages() override;
    void Activate() override;
    void Deactivate() override;

    int32_t GetSelected() const { return selected_; }
    int32_t GetCellCount() const { return firstRowCells_ + secondRowCells_; }
    const sMiniCell& GetCell(int32_t n) const { return cells_[static_cast<size_t>(n)]; }

private:
    void DrawCells();

    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    int32_t selected_ = -1;
    int32_t firstRowCells_ = 0;
    int32_t secondRowCells_ = 0;
    std::array<sMiniCell, MAX_CELLS> cells_{};
    CLight* pointLight_ = nullptr;
    CLight* ambientLight_ = nullptr;
};
