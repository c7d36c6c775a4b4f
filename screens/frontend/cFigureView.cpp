/*
 * Draws live world figures inside a screen, each through its own camera shot, while they keep
 * their place in the world. Open exchanges the scene's lights for two of the view's own and Close
 * reverses that; in between, each frame runs Begin, a Draw for each figure and End. Draw moves the
 * figure through the device's world matrix alone, then hangs its equipped hand items on the bones
 * with the same shift. A null point light marks the view as closed, and drawing_ marks a frame in
 * progress.
 */
#include "screens/frontend/cFigureView.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmPart.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "platform/gfx/RenderDevice.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "screens/frontend/FigureDrawing.h"
#include "screens/ingame/ScreenQuad.h"
#include "things/ThingTypes.h"
#include "things/cAnimatingThing.h"
#include "world/CWorld.h"

namespace {

constexpr uint16_t WEAPON_HAND = 0x40;
constexpr uint16_t OFF_HAND = 0x20;
constexpr float LIGHT_RANGE = 10000.0f;
// Where the point light stands from the figure it lights.
constexpr float LIGHT_AHEAD = -180.0f;
constexpr float LIGHT_ABOVE = 240.0f;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;

// Looked up afresh on each call, because the world and its scene can change while the view is
// open.
CScene* CurrentScene() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? state->world->GetScene() : nullptr;
}

// With row vectors the translation sits in the fourth row; in the fourth column it would not move
// the figure.
platform::gfx::Matrix4x4 Translation(float x, float y, float z) {
    platform::gfx::Matrix4x4 matrix;
    matrix.m[3][0] = x;
    matrix.m[3][1] = y;
    matrix.m[3][2] = z;
    return matrix;
}

}  // namespace

cFigureView::~cFigureView() { Close(); }

// The weapon bit is tested first, so a mask with both bits, 0x60, gives "weapon". The kind matters
// for the off hand alone.
const char* cFigureView::HandBone(uint16_t slotMask, uint16_t kind) {
    if ((slotMask & WEAPON_HAND) != 0) return "weapon";
    if ((slotMask & OFF_HAND) == 0) return nullptr;
    return kind == ITEM_KIND_SHIELD ? "shield" : "bow";
}

void cFigureView::Open() {
    CScene* scene = CurrentScene();
    if (IsOpen() || scene == nullptr) return;
    // The result is remembered so that Close restores the lights only if this view set them aside;
    // otherwise it would undo what someone else did.
    lightsSetAside_ = scene->SetLightsAside();
    if (!lightsSetAside_) DebugLog("cFigureView::Open : (WARNING) : the scene's lights are set aside already.\n");
    pointLight_ = scene->AddDynamicLight();
    fillLight_ = scene->AddDynamicLight();
    scene_ = scene;
    // The serial is kept beside the address because a new scene may be allocated where a freed one
    // stood.
    sceneSerial_ = scene->GetSerial();
    pointLight_->lightType = POINT_LIGHT;
    pointLight_->range = LIGHT_RANGE;
    pointLight_->lightFlag = 0;
    pointLight_->lightsBackdrop = 0;
    // A starting place only: Draw moves the light to each figure in turn.
    pointLight_->SetPosition(0.0f, LIGHT_AHEAD, LIGHT_ABOVE);
    fillLight_->lightType = AMBIENT_LIGHT;
    fillLight_->lightFlag = 0;
    fillLight_->lightsBackdrop = 0;
}

void cFigureView::Close() {
    if (!IsOpen()) return;
    CScene* scene = CurrentScene();
    // If the scene has changed, the light pointers may refer to freed lights, so they are dropped
    // below without being used.
    if (scene != nullptr && scene == scene_ && scene->GetSerial() == sceneSerial_) {
        scene->RemoveLight(pointLight_);
        scene->RemoveLight(fillLight_);
        if (lightsSetAside_) scene->RestoreLights();
    }
    pointLight_ = nullptr;
    fillLight_ = nullptr;
    scene_ = nullptr;
    lightsSetAside_ = false;
}

void cFigureView::SetLights(float point, float fill) {
    SetGreyLight(pointLight_, point);
    SetGreyLight(fillLight_, fill);
}

bool cFigureView::Begin() {
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    // A second Begin before End is refused; it would overwrite the kept viewport with that of the
    // last shot.
    if (device == nullptr || FigureRenderer() == nullptr || drawing_) return false;
    device->GetViewport(savedViewport_);
    device->BeginScene();
    device->SetRenderState(platform::gfx::RenderState::DepthEnable, 1);
    device->SetRenderState(platform::gfx::RenderState::DepthWrite, 1);
    device->SetRenderState(platform::gfx::RenderState::DepthFunc, platform::gfx::CompareFunc::LessEqual);
    drawing_ = true;
    return true;
}

void cFigureView::End() {
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    // Without a matching Begin there is no scene to end and no kept viewport to put back.
    if (!drawing_ || device == nullptr) return;
    drawing_ = false;
    device->EndScene();
    if (device->SetViewport(savedViewport_) != platform::gfx::RESULT_OK) {
        DebugLog("Error: Couldn't set current viewport to device");
    }
}

void cFigureView::Draw(cAnimatingThing& thing, const sFigureShot& shot) {
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    CD3DRenderer* renderer = FigureRenderer();
    if (!drawing_ || device == nullptr || renderer == nullptr) return;
    if (device->SetViewport(shot.viewport) != platform::gfx::RESULT_OK) {
        DebugLog("Error: Couldn't set the viewport data");
    }
    device->SetTransform(platform::gfx::TransformKind::View, shot.view);
    device->SetTransform(platform::gfx::TransformKind::Projection, shot.projection);
    // Each figure is drawn over the one before, whatever their depths.
    const platform::gfx::Rect screen{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    device->Clear(1, &screen, platform::gfx::CLEAR_DEPTH, 0, 1.0f);
    Vector3 position;
    thing.GetPosition(position);
    // The world matrix holds the difference between the two points. A thing at (1000, 2000, 50)
    // shot at the origin is moved by (-1000, -2000, -50), and its own position stays untouched.
    device->SetTransform(platform::gfx::TransformKind::World,
                         Translation(shot.at.x - position.x, shot.at.y - position.y, shot.at.z - position.z));
    if (pointLight_ != nullptr) {
        // Follows the thing's world position, not the shot's point, because lighting works on
        // where the thing stands. For a thing at y 2000 and z 50 the light goes to y 1820 and z
        // 290.
        pointLight_->SetPosition(position.x, position.y + LIGHT_AHEAD, position.z + LIGHT_ABOVE);
    }
    CFigureInstance* figure = thing.figure.get();
    // Remembers whether this draw had to reveal the figure, so that one hidden in the world is
    // hidden again afterwards. The flag is false without a figure, which keeps both uses of the
    // pointer below valid.
    const bool hidden = figure != nullptr && !figure->IsVisible();
    if (hidden) figure->SetVisible(true);
    thing.Draw(*renderer);
    if (hidden) figure->SetVisible(false);
    // Clears the shift so that it does not carry over into whatever is drawn next.
    device->SetTransform(platform::gfx::TransformKind::World, platform::gfx::Matrix4x4{});
    if (thing.thingType == THING_TYPE_PLAYER_CHARACTER || thing.thingType == THING_TYPE_CREATURE) {
        DrawHandItems(thing, position, shot.at);
    }
}

// Walks the holder's inventory list and draws each equipped hand item at the bone's current place,
// so it has to run after the figure's pose is set. position is the thing's place in the world and
// at the shot's point; their difference is the shift the figure was drawn with.
void cFigureView::DrawHandItems(cAnimatingThing& thing, const Vector3& position, const Vector3& at) {
    auto* holder = dynamic_cast<CBrelActor*>(&thing);
    const NmFigure* shape = thing.figure ? thing.figure->GetFigure() : nullptr;
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    CD3DRenderer* renderer = FigureRenderer();
    if (holder == nullptr || shape == nullptr || device == nullptr || renderer == nullptr) return;
    for (sInventory* entry = holder->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr || entry->equipped == 0) continue;
        const sItemRecord* record = entry->item->GetRecord();
        // An item without a record counts as kind 0, which is not a shield, so in the off hand it
        // hangs on "bow".
        const char* bone = HandBone(entry->slotMask, record != nullptr ? record->kind : 0);
        const NmPart* part = bone != nullptr ? shape->FindPart(BoneNameHash(bone)) : nullptr;
        if (part == nullptr) continue;
        CEquipment& item = *entry->item;
        // The item stands on the bone in the world, where the view's lights
        // light it, and is drawn moved as the figure is.
        const Matrix4 bonePlacement = part->GetMatrix().Transposed();
        item.SetTransform(bonePlacement);
        // The item belongs to the running game, so its lighting mode and visibility are kept here
        // and put back after the draw.
        const int32_t lighting = item.lightingMode;
        const uint8_t visible = item.visible;
        item.lightingMode = LIGHTING_LIT;
        item.visible = 1;
        // Runs while the item's transform is the unshifted bone placement, the space in which the
        // point light was placed. The shift goes into the device's matrix afterwards.
        item.PrepareColour(*renderer);
        platform::gfx::Matrix4x4 placement;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) placement.m[row][column] = bonePlacement[row][column];
        }
        // The transpose above left the translation in row 3, so adding the shift there moves the
        // item without turning it.
        placement.m[3][0] += at.x - position.x;
        placement.m[3][1] += at.y - position.y;
        placement.m[3][2] += at.z - position.z;
        device->SetTransform(platform::gfx::TransformKind::World, placement);
        renderer->DrawModelOpaque(item);
        device->SetTransform(platform::gfx::TransformKind::World, platform::gfx::Matrix4x4{});
        item.lightingMode = lighting;
        item.visible = visible;
    }
}
