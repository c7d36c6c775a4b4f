/*
 * Builds a grid of animated figures for the chosen race and class, draws each one in a small
 * viewport and records which one the player clicks. Activate looks up the table entry, then gives
 * each cell a hot spot and a thing in the world's actor list. Update handles messages first and
 * then draws, so a click shows in the same frame. The cells keep ids rather than pointers, so each
 * draw looks its thing up again. The inherited choices supply the race and class and receive the
 * pick when Next is accepted. Deactivate removes the widgets and the things that Activate added.
 */
#include "screens/frontend/CMiniSheet.h"

#include <memory>
#include <new>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "engine/scene/NodeListElement.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/rand/Random.h"
#include "screens/frontend/FigureDrawing.h"
#include "screens/frontend/RosterView.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/ScreenQuad.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

// Both the number of table rows and the upper bound that FindModelChoice checks, so a new race
// needs a new row and a new count together.
constexpr int32_t RACES = 6;
// Classes 0, 1, 2, 4 and 6 share a row, 3, 5 and 7 have their own.
constexpr sModelChoice ROW[RACES][4] = {
    {{0, 40, 4, 44, 4}, {3, 46, 2, 45, 2}, {5, 47, 2, 41, 2}, {7, 61, 2, -1, 0}},
    {{0, 42, 4, -1, 0}, {3, 53, 2, -1, 0}, {5, 43, 2, -1, 0}, {7, 52, 2, -1, 0}},
    {{0, 57, 4, 54, 4}, {3, 59, 2, 55, 2}, {5, 60, 2, 56, 2}, {7, 58, 2, -1, 0}},
    {{0, 48, 4, -1, 0}, {3, 63, 2, -1, 0}, {5, 64, 2, -1, 0}, {7, 62, 2, -1, 0}},
    {{0, 50, 4, -1, 0}, {3, 51, 2, -1, 0}, {5, 49, 2, -1, 0}, {7, 65, 2, -1, 0}},
    {{0, 57, 4, 54, 4}, {3, 59, 2, 55, 2}, {5, 60, 2, 56, 2}, {7, 58, 2, -1, 0}},
};

constexpr const char* FIGURE_NAME = "miniMe";
constexpr float FIGURE_TARGET_Z = 45.0f;
constexpr float CELL_WORLD_WIDTH = 60.0f;
// About 0.125, the ambient level of the cells that are not picked.
constexpr float DIM = 32.0f / 255.0f;
constexpr int32_t HOT_SPOT_SOUND = 4;
// The top edge when there is only one row. With two rows the tops are 130 and 290, exactly one
// CELL_HEIGHT of 160 apart, so the rows touch without overlapping.
constexpr int32_t ROW_Y_SINGLE = 230;
constexpr int32_t ROW_Y_FIRST = 130;
constexpr int32_t ROW_Y_SECOND = 290;
// These two are compared with CLight::lightType when Activate searches the scene.
constexpr int32_t POINT_LIGHT = 1;
constexpr int32_t AMBIENT_LIGHT = 2;
constexpr uint32_t SPREAD_MS = 1000;

// Null while there is no game state or it has no world; the callers test for that.
CWorld* World() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

}  // namespace

// Race must be 0 to 5 and class 0 to 7, anything else gives null. Race 3 with class 5 reads column
// 2, {5, 64, 2, -1, 0}: model 64 in two variants and no second model. For classes 1, 2, 4 and 6
// the returned characterClass is 0, so it does not echo the argument. The pointer refers to a
// constant table and stays valid.
const sModelChoice* FindModelChoice(int32_t race, int32_t characterClass) {
    if (race < 0 || race >= RACES || characterClass < 0 || characterClass > 7) return nullptr;
    const int32_t column = characterClass == 3 ? 1 : characterClass == 5 ? 2 : characterClass == 7 ? 3 : 0;
    return &ROW[race][column];
}

void CMiniSheet::Activate() {
    if (active) return;
    active = true;
    backgroundId_ = AddBackground("Miniature.bmp", 372);
    selected_ = -1;
    firstRowCells_ = 0;
    secondRowCells_ = 0;
    const sModelChoice* entry = FindModelChoice(choices.race, choices.characterClass);
    if (entry != nullptr) {
        // A model of -1 leaves its row empty. Without an entry both counts stay 0, and the page
        // shows no cells and keeps Next disabled.
        firstRowCells_ = entry->firstModel != -1 ? entry->firstVariants : 0;
        secondRowCells_ = entry->secondModel != -1 ? entry->secondVariants : 0;
    }
    CWorld* world = World();
    cInterfaceManager* interface = ScreenInterface();
    // Centres the first row on x 400 with cells 100 wide: four cells start at 200, two at 300. The
    // second row uses the same left edge, which fits because the table gives both rows equal
    // counts wherever both exist.
    const int32_t left = 400 - 50 * firstRowCells_;
    int32_t n = 0;
    for (int32_t row = 0; row < 2 && entry != nullptr; ++row) {
        const int32_t count = row == 0 ? firstRowCells_ : secondRowCells_;
        const int32_t model = row == 0 ? entry->firstModel : entry->secondModel;
        const int32_t y = row == 1 ? ROW_Y_SECOND : secondRowCells_ > 0 ? ROW_Y_FIRST : ROW_Y_SINGLE;
        // The index runs on across both rows, so with two rows of four the second row takes cells
        // 4 to 7. Loops up to GetCellCount rely on the cells being packed this way.
        for (int32_t k = 0; k < count && n < MAX_CELLS; ++k, ++n) {
            sMiniCell& cell = cells_[static_cast<size_t>(n)];
            // Clears the ids of an earlier visit, so a cell whose hot spot or figure cannot be
            // made holds -1.
            cell = sMiniCell{};
            cell.viewport.x = static_cast<uint32_t>(left + 100 * k);
            cell.viewport.y = static_cast<uint32_t>(y);
            cell.viewport.width = CELL_WIDTH;
            cell.viewport.height = CELL_HEIGHT;
            // Variants count from 1, while the cell index counts from 0.
            cell.variant = k + 1;
            cell.model = model;
            cell.row = row;
            if (interface != nullptr) {
                cell.hotSpot = interface->AddHotSpot(left + 100 * k, y, CELL_HEIGHT, CELL_WIDTH,
                                                     GAMEMESSAGE_PARTY_CHANGED, pageNumber, addressType, 0);
                interface->SetObjectSound(cell.hotSpot, HOT_SPOT_SOUND);
                ShowNewWidget(cell.hotSpot);
            }
            // A failed allocation gives null here instead of throwing. The cell then stays
            // clickable but has no figure to draw.
            auto figure = std::unique_ptr<cAnimatingThing>(new (std::nothrow) cAnimatingThing);
            if (figure && world != nullptr &&
                figure->Spawn(FIGURE_NAME, THING_TYPE_PLAYER_CHARACTER, model, world, Vector3(0, 0, 0))) {
                if (figure->figure) {
                    figure->figure->SetTextureVariant(0, cell.variant);
                    figure->figure->StartAnimation(0, true, false, 0.0f, 0.0f, 1.0f);
                    // Starts each figure at a random point from 0 to 999, so that copies of one
                    // animation do not move in step. The cast to unsigned keeps the remainder from
                    // being negative.
                    figure->figure->AdvanceTime(static_cast<float>(static_cast<uint32_t>(platform::Random()) %
                                                                   SPREAD_MS));
                    figure->figure->Update();
                }
                // Ownership moves into the actor list on the next line, so the raw pointer is
                // taken first, and it is read only when Add reports success.
                cAnimatingThing* added = figure.get();
                if (world->GetActorList().Add(std::move(figure))) cell.thingId = static_cast<int32_t>(added->id);
            }
            // Restores an earlier pick when the player comes back to the page. Variant, row and
            // model must all match, so a pick made for a race with other models is not carried
            // over.
            if (cell.variant == choices.textureVariant && cell.row == choices.bodyType && cell.model == choices.model) {
                selected_ = n;
            }
        }
    }
    AddNextButton();
    SetButtonDisabled(nextButton, selected_ == -1);
    titleId_ = AddTitle(ScreenText(414));
    // The lights belong to the scene and are only borrowed, so they are looked up afresh on every
    // activation. If the list holds several lights of one type, the last one is used.
    pointLight_ = nullptr;
    ambientLight_ = nullptr;
    CScene* scene = world != nullptr ? world->GetScene() : nullptr;
    for (const NodeListElement* e = scene != nullptr ? scene->GetLightList() : nullptr; e != nullptr;
         e = e->next.get()) {
        auto* light = dynamic_cast<CLight*>(e->node.get());
        if (light == nullptr) continue;
        if (light->lightType == POINT_LIGHT) pointLight_ = light;
        if (light->lightType == AMBIENT_LIGHT) ambientLight_ = light;
    }
}

void CMiniSheet::Update() {
    if (!active) return;
    HandleMessages();
    // Handling a message may close the sheet, so the flag is tested again before drawing.
    if (active) DrawCells();
}

void CMiniSheet::DrawCells() {
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    CD3DRenderer* renderer = FigureRenderer();
    CWorld* world = World();
    if (device == nullptr || renderer == nullptr || world == nullptr) return;
    // The loop narrows the viewport to one cell after another; the saved one is put back at the
    // end so that later drawing is not confined to the last cell.
    platform::gfx::ViewportDesc saved;
    device->GetViewport(saved);
    const platform::gfx::Matrix4x4 identity;
    for (int32_t n = 0; n < GetCellCount(); ++n) {
        const sMiniCell& cell = cells_[static_cast<size_t>(n)];
        SetGreyLight(pointLight_, 1.0f);
        // The cells share the same two lights, so the brightness has to be set before each draw:
        // full for the picked cell, DIM for the others.
        SetGreyLight(ambientLight_, n == selected_ ? 1.0f : DIM);
        cRenderedThing* figure = world->GetActorList().FindById(static_cast<uint32_t>(cell.thingId));
        if (figure == nullptr) continue;
        if (device->SetViewport(cell.viewport) != platform::gfx::RESULT_OK) {
            DebugLog("Error: Couldn't set the viewport data");
        }
        device->SetTransform(platform::gfx::TransformKind::View, FigureViewMatrix(FIGURE_TARGET_Z));
        // The cast comes before the division: 100 / 160 is 0.625 as a float but would be 0 in
        // integers.
        device->SetTransform(platform::gfx::TransformKind::Projection,
                             FigureProjection(CELL_WORLD_WIDTH, static_cast<float>(CELL_WIDTH) / CELL_HEIGHT));
        device->SetTransform(platform::gfx::TransformKind::World, identity);
        const platform::gfx::Rect whole{static_cast<int32_t>(cell.viewport.x), static_cast<int32_t>(cell.viewport.y),
                                        static_cast<int32_t>(cell.viewport.x + cell.viewport.width),
                                        static_cast<int32_t>(cell.viewport.y + cell.viewport.height)};
        // Clears only depth, and only inside this cell, so the background picture stays visible
        // behind the figure. For a cell at (200, 130) the rectangle runs to (300, 290).
        device->Clear(1, &whole, platform::gfx::CLEAR_DEPTH, 0, 1.0f);
        device->BeginScene();
        device->SetRenderState(platform::gfx::RenderState::DepthEnable, 1);
        device->SetRenderState(platform::gfx::RenderState::DepthWrite, 1);
        device->SetRenderState(platform::gfx::RenderState::DepthFunc,
                               static_cast<uint32_t>(platform::gfx::CompareFunc::LessEqual));
        figure->Draw(*renderer);
        device->EndScene();
    }
    if (device->SetViewport(saved) != platform::gfx::RESULT_OK) {
        DebugLog("Error: Couldn't set current viewport to device");
    }
}

void CMiniSheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active && queue->GetMessage(message, addressType, pageNumber) != GAMEMESSAGE_NONE) {
        if (message.senderType != ADDRESS_INTERFACE) continue;
        if (message.code == GAMEMESSAGE_PARTY_CHANGED) {
            for (int32_t n = 0; n < GetCellCount(); ++n) {
                // Cells without a hot spot hold -1, so a negative sender must not be allowed to
                // match them.
                if (cells_[static_cast<size_t>(n)].hotSpot != message.senderId || message.senderId < 0) continue;
                if (cInterfaceManager* interface = ScreenInterface()) interface->PlayObjectSound(message.senderId);
                selected_ = n;
                // Next was disabled if nothing was picked on opening; from the first click on
                // there is always a selection.
                SetButtonDisabled(nextButton, false);
            }
        } else if (message.code == GAMEMESSAGE_ACCEPT && message.senderId == nextButton && selected_ != -1) {
            const sMiniCell& cell = cells_[static_cast<size_t>(selected_)];
            choices.textureVariant = cell.variant;
            choices.bodyType = cell.row;
            choices.model = cell.model;
            PostAccept();
        }
    }
}

// May be called repeatedly, also from the destructor; after the first call it returns at once. The
// row counts are kept, so GetCellCount still reports the old number until the next Activate.
void CMiniSheet::Deactivate() {
    if (!active) return;
    active = false;
    RemoveWidget(backgroundId_);
    RemoveWidget(nextButton);
    RemoveWidget(titleId_);
    CWorld* world = World();
    for (int32_t n = 0; n < GetCellCount(); ++n) {
        sMiniCell& cell = cells_[static_cast<size_t>(n)];
        // The world can be absent by now, and -1 marks a cell that never got a thing into the
        // actor list.
        if (world != nullptr && cell.thingId != -1) {
            world->GetActorList().Remove(static_cast<uint32_t>(cell.thingId), true);
        }
        cell.thingId = -1;
        RemoveWidget(cell.hotSpot);
    }
}
