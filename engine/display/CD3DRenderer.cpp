/*
 * Draws a world frame through the display's device, fades the screen, and lights cached models.
 * RenderFrame rebinds the display, sets the viewport and matrices, and hands over to
 * DrawOrKeepWorld, which either puts back a kept picture with the same signature or runs
 * DrawWorld: backdrop, sorted things, debug marks, particles. Things draw themselves through this
 * object, using DrawModelOpaque, DrawModelOccluded and the transform calls. Meshes come from a
 * cache by model id, so positions and colours have to be written into a mesh before the draw that
 * uses them. The depth table is built by Init, either measured from the real depth buffer or
 * computed.
 */
#include "engine/display/CD3DRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/cSystemServices.h"
#include "core/DebugLog.h"
#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "engine/figure/FigureDrawDevice.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/CDrawnWorld.h"
#include "engine/display/CPathNodeDisplay.h"
#include "engine/display/ParticlePass.h"
#include "engine/display/RenderMatrix.h"
#include "engine/display/TextureStages.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CDrawnThing.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "engine/scene/NodeListElement.h"
#include "engine/textures/CTextureManager.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/debug/DebugOutput.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/time/Clock.h"

namespace {

using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::RenderState;
using platform::gfx::TextureArg;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;

// 1 / 65535 as the single-precision constant the table is built with.
constexpr float DEPTH_STEP = 1.5259022e-05f;
// The one device whose depth buffer is filled by formula.
constexpr uint32_t FORMULA_VENDOR_ID = 0x104A;
// Both ids have to match before BuildDepthTable takes the formula on their account.
constexpr uint32_t FORMULA_DEVICE_ID = 0x0010;
// Position, normal, diffuse, specular and one texture coordinate set.
constexpr uint32_t MEASURE_POINT_LAYOUT = 0x1D2;

// The member order has to follow MEASURE_POINT_LAYOUT, as the device reads the array as raw
// 40-byte records. MeasureDepthTable sets only position and diffuse; the vector's
// value-initialisation leaves the rest zero.
struct MeasurePoint {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};

// Copies element for element with no transpose: both sides keep vectors as rows, with the
// translation in row 3.
platform::gfx::Matrix4x4 ToDevice(const Matrix4& m) {
    platform::gfx::Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        const Vector4& row = m[r];
        out.m[r][0] = row.x;
        out.m[r][1] = row.y;
        out.m[r][2] = row.z;
        out.m[r][3] = row.w;
    }
    return out;
}

// The exact reverse of ToDevice, so a matrix set and read back keeps its layout.
Matrix4 FromDevice(const platform::gfx::Matrix4x4& m) {
    return Matrix4(Vector4(m.m[0][0], m.m[0][1], m.m[0][2], m.m[0][3]),
                   Vector4(m.m[1][0], m.m[1][1], m.m[1][2], m.m[1][3]),
                   Vector4(m.m[2][0], m.m[2][1], m.m[2][2], m.m[2][3]),
                   Vector4(m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]));
}

bool IsFigure(const CDrawnThing& thing) { return thing.GetDrawGroup() == CDrawnThing::DrawGroup::Figure; }

// The sum is clamped at each addition and not once at the end, so an accumulator stays in range
// however many lights are added.
float AddClamped(float value, float amount) {
    float result = value + amount;
    ClampUnit(result);
    return result;
}

// Copies the rest positions into the vertices the draws read.
// Alt and the key both read as down (or pressed since they were last read).
bool ChordDown(int key) {
    // Both keys are queried before the && is evaluated. Written as one expression, a released Alt
    // would skip the second query, and an earlier press of the other key would stay unread and
    // could complete a later chord.
    platform::KeyState& keys = platform::GetKeyState();
    const bool alt = keys.Query(platform::KEY_ALT) != 0;
    const bool other = keys.Query(key) != 0;
    return alt && other;
}

// Writes only x, y and z, so the diffuse colours that LightThingModel or SetThingModelColour
// stored in the same vertices survive. restPositions must have at least as many entries as
// vertices.
void RestoreRestPositions(CMesh& mesh) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].x = mesh.restPositions[i].x;
        mesh.vertices[i].y = mesh.restPositions[i].y;
        mesh.vertices[i].z = mesh.restPositions[i].z;
    }
}

}  // namespace

// Takes directly the values that BindDisplay would otherwise read from a display.
CD3DRenderer::CD3DRenderer(platform::gfx::RenderDevice* device, uint32_t width, uint32_t height,
                           platform::gfx::Surface* depthBuffer, uint32_t vendorId, uint32_t deviceId)
    : device_(device),
      width_(width),
      height_(height),
      depthBuffer_(depthBuffer),
      vendorId_(vendorId),
      deviceId_(deviceId) {
    std::memset(VertexStamps, 0, sizeof(VertexStamps));
    VertexStampCounter = 0;
}

CD3DRenderer::CD3DRenderer(CD3DDisplay* display) : display_(display) {
    std::memset(VertexStamps, 0, sizeof(VertexStamps));
    VertexStampCounter = 0;
    BindDisplay();
}

// The registration is dropped only when it still names this renderer's device, so that one made
// since for another device stays. Without this the figure skins would keep the pointer after the
// renderer is gone.
CD3DRenderer::~CD3DRenderer() {
    if (device_ != nullptr && GetFigureDrawDevice() == device_) SetFigureDrawDevice(nullptr);
}

// Init, RenderFrame and Fade call this first, so a display reopened with another size or device is
// picked up before anything is drawn. Without a display the current values stay, and without a
// draw system the two hardware ids stay.
void CD3DRenderer::BindDisplay() {
    if (display_ == nullptr) return;
    device_ = display_->GetDevice();
    width_ = display_->GetWidth();
    height_ = display_->GetHeight();
    depthBuffer_ = display_->GetDepthBuffer();
    if (display_->GetDrawSystem() != nullptr) {
        const platform::gfx::HardwareIdentifier identifier = display_->GetDrawSystem()->GetHardwareIdentifier();
        vendorId_ = identifier.vendorId;
        deviceId_ = identifier.deviceId;
    }
}

// Binding comes first because the depth table depends on the size, the depth buffer and the
// hardware ids. The result is that of the table alone; a missing device is not a failure, as the
// formula then fills the table.
bool CD3DRenderer::Init() {
    BindDisplay();
    // Screens draw figures before any frame of a level is drawn (the
    // front end's roster and model page): the skins draw through this
    // device from the start.
    if (device_ != nullptr) SetFigureDrawDevice(device_);
    return BuildDepthTable(DEPTH_TABLE_NEAR, DEPTH_TABLE_FAR);
}

// Kind 0 is world, 1 is view and 2 is projection, the same numbering as in GetTransform. Other
// kinds, and calls without a device, change nothing.
void CD3DRenderer::SetTransform(int kind, const Matrix4& matrix) {
    if (device_ == nullptr) return;
    switch (kind) {
    case 0:
        device_->SetTransform(platform::gfx::TransformKind::World, ToDevice(matrix));
        break;
    case 1:
        device_->SetTransform(platform::gfx::TransformKind::View, ToDevice(matrix));
        break;
    case 2:
        device_->SetTransform(platform::gfx::TransformKind::Projection, ToDevice(matrix));
        break;
    default:
        break;
    }
}

void CD3DRenderer::GetTransform(int kind, Matrix4& matrix) const {
    // Set first, so the caller gets a usable matrix on every path that fails: no device, an
    // unknown kind or an error from the device. The range check also guards the index into kinds.
    matrix.Identity();
    if (device_ == nullptr || kind < 0 || kind > 2) return;
    const platform::gfx::TransformKind kinds[] = {platform::gfx::TransformKind::World,
                                                  platform::gfx::TransformKind::View,
                                                  platform::gfx::TransformKind::Projection};
    platform::gfx::Matrix4x4 value;
    if (device_->GetTransform(kinds[kind], value) == platform::gfx::RESULT_OK) matrix = FromDevice(value);
}

// Entry i stands for the depth i/65535 of the way from near to far, and holds that depth scaled so
// that far is 65535. With near 1 and far 1001, entry 0 is 1 * 65.47 = 65 and entry 32768 is
// 501.008 * 65.47 = 32800.
bool CD3DRenderer::BuildDepthTableByFormula(float nearPlane, float farPlane) {
    if (!depthTable_) depthTable_ = std::make_unique<uint16_t[]>(DEPTH_TABLE_SIZE);
    for (uint32_t i = 0; i < DEPTH_TABLE_SIZE; ++i) {
        const float depth = (static_cast<float>(i) * DEPTH_STEP) * (farPlane - nearPlane) + nearPlane;
        // The clamp comes before the cast because converting a float outside the 16-bit range is
        // undefined, and rounding can push the last entries slightly over 65535.
        depthTable_[i] = static_cast<uint16_t>(std::clamp(depth * (65535.0f / farPlane), 0.0f, 65535.0f));
    }
    return true;
}

// The table is allocated once and refilled on later calls.
bool CD3DRenderer::BuildDepthTable(float nearPlane, float farPlane) {
    if (!depthTable_) depthTable_ = std::make_unique<uint16_t[]>(DEPTH_TABLE_SIZE);
    // Measuring may reach only part of the table, or fail before it writes anything; entries it
    // doesn't reach then read as the farthest depth. The formula overwrites all of them.
    std::fill_n(depthTable_.get(), DEPTH_TABLE_SIZE, static_cast<uint16_t>(0xFFFF));
    // Without a depth buffer there is nothing to measure: the formula gives
    // the linear depth such a device would store.
    if ((vendorId_ == FORMULA_VENDOR_ID && deviceId_ == FORMULA_DEVICE_ID) || depthBuffer_ == nullptr ||
        device_ == nullptr) {
        return BuildDepthTableByFormula(nearPlane, farPlane);
    }
    return MeasureDepthTable(nearPlane, farPlane);
}

// Draws one point per table entry, each on its own pixel of a 256 x 256 square whose top left
// corner is the screen centre, then reads back the depth the device stored there. The table thus
// holds the device's own rounding. A false result from here leaves the table at the 0xFFFF fill.
bool CD3DRenderer::MeasureDepthTable(float nearPlane, float farPlane) {
    platform::gfx::RenderDevice& device = *device_;
    Matrix4 identity;
    identity.Identity();
    SetTransform(0, identity);
    SetTransform(1, identity);
    SetTransform(2, identity);
    // Depth testing has to be on for depth to be written at all, and Always lets each point store
    // its value whatever the buffer holds.
    device.SetRenderState(RenderState::DepthEnable, 1);
    device.SetRenderState(RenderState::DepthWrite, 1);
    device.SetRenderState(RenderState::DepthFunc, CompareFunc::Always);

    // A point (x, y, z) lands on pixel (W/2 + x, H/2 + y) with depth z / far.
    Matrix4 projection = identity;
    // On a 640 x 480 screen the point (10, 20) becomes 10 * 2/640 = 0.03125 across and -20 * 2/480
    // = -0.0833 up, which is pixel (330, 260). The minus is there because clip space y points up
    // while pixel rows count down. The w column stays that of the identity, so no perspective
    // divide bends the depth.
    projection[0].x = 2.0f / static_cast<float>(width_);
    projection[1].y = -2.0f / static_cast<float>(height_);
    projection[2].z = 1.0f / farPlane;
    SetTransform(2, projection);

    // Depth is cleared to the far end, so a pixel no point lands on reads back as the farthest
    // value, like the fill of the table.
    device.Clear(0, nullptr, platform::gfx::CLEAR_TARGET | platform::gfx::CLEAR_DEPTH, 0x000000FF, 1.0f);
    if (platform::gfx::Failed(device.BeginScene())) return false;
    // Every point of the table in one list, drawn in one call.
    std::vector<MeasurePoint> points(DEPTH_TABLE_SIZE);
    for (uint32_t row = 0; row < 256; ++row) {
        for (uint32_t column = 0; column < 256; ++column) {
            // The index is also the depth step: row 2, column 3 is entry 515, with z at near +
            // 515/65535 of the span. The read-back below uses the same 256 * row + column, and the
            // two must stay in step.
            MeasurePoint& point = points[256 * row + column];
            point.diffuse = 0x00FFFFFF;
            point.x = static_cast<float>(column);
            point.y = static_cast<float>(row);
            point.z = nearPlane + static_cast<float>(256 * row + column) * DEPTH_STEP * (farPlane - nearPlane);
        }
    }
    const platform::gfx::Result result =
        device.DrawPrimitive(platform::gfx::PrimitiveType::PointList, MEASURE_POINT_LAYOUT, points.data(),
                             static_cast<uint32_t>(points.size()),
                             platform::gfx::DRAW_DO_NOT_LIGHT | platform::gfx::DRAW_DO_NOT_UPDATE_EXTENTS);
    if (platform::gfx::Failed(result)) platform::WriteDebugOutput("DrawPrimitive Failed.\n");
    // Reached after a failed draw too, since the scene opened above has to be closed before the
    // depth buffer is locked.
    device.EndScene();
    SetTransform(2, identity);

    platform::gfx::LockedRect locked;
    if (platform::gfx::Failed(depthBuffer_->Lock(nullptr, locked, 0))) {
        platform::WriteDebugOutput("Can't Lock Down the Z-Buffer!\n");
        return false;
    }
    // The square starts at the centre pixel and is cut at the surface's edge. With a 640 x 480
    // surface, left is 320 and top 240, so all 256 columns fit but only 240 rows; entries from
    // 61440 on keep 0xFFFF. The comparisons before the subtractions prevent an unsigned wrap on a
    // smaller surface.
    const uint32_t left = static_cast<uint32_t>(static_cast<float>(width_) * 0.5f);
    const uint32_t top = static_cast<uint32_t>(static_cast<float>(height_) * 0.5f);
    const uint32_t columns = std::min<uint32_t>(256, locked.width > left ? locked.width - left : 0);
    const uint32_t rows = std::min<uint32_t>(256, locked.height > top ? locked.height - top : 0);
    const auto* bits = static_cast<const uint8_t*>(locked.bits);
    for (uint32_t row = 0; row < rows; ++row) {
        // Rows are stepped by the pitch, since a locked surface may have padding after each row.
        // Each depth is taken as a 16-bit word, two bytes per pixel.
        const uint8_t* line = bits + static_cast<size_t>(top + row) * static_cast<size_t>(locked.pitch);
        for (uint32_t column = 0; column < columns; ++column) {
            uint16_t word = 0;
            std::memcpy(&word, line + 2 * static_cast<size_t>(left + column), sizeof(word));
            depthTable_[256 * row + column] = word;
        }
    }
    depthBuffer_->Unlock();
    return true;
}

// Keeps drawList_ and drawKeys_ sorted by rising key, by insertion. count is the number of entries
// already stored; once it reaches DRAW_LIST_SIZE further things are dropped, whatever their key.
void CD3DRenderer::InsertIntoDrawList(CDrawnThing* thing, int count) {
    if (thing == nullptr || count >= DRAW_LIST_SIZE) return;
    Vector3 position;
    thing->GetPosition(position);
    // The key is y plus a band: opaque scenery at y 500 gets 500, an opaque figure at y 300 gets
    // 10300 and a translucent thing at y 100 gets 20100. The bands stay apart only while the y
    // values span less than 10000.
    float key = position.y;
    if (thing->IsTranslucent()) {
        key += 20000.0f;
    } else if (thing->GetDrawGroup() != CDrawnThing::DrawGroup::Scenery) {
        key += 10000.0f;
    }
    // The strict comparison stops at an equal key, so of two things with the same key the later
    // one goes in front.
    int slot = 0;
    while (slot < count && drawKeys_[slot] < key) ++slot;
    // Moves from the end down so that no entry is overwritten before it is copied. The highest
    // slot written is count, which the check at the top keeps inside the arrays.
    for (int i = count; i > slot; --i) {
        drawList_[i] = drawList_[i - 1];
        drawKeys_[i] = drawKeys_[i - 1];
    }
    drawList_[slot] = thing;
    drawKeys_[slot] = key;
}

void CD3DRenderer::BuildDrawList(CDrawnWorld& world) {
    int offered = 0;
    for (CDrawnThing* thing = world.GetFirstDrawnThing(); thing != nullptr; thing = thing->GetNextDrawnThing()) {
        if (!thing->IsShown() || thing->IsOffScreen()) continue;
        InsertIntoDrawList(thing, offered);
        // Counts things past the limit as well; the insertion refuses those, and the minimum below
        // brings the count back to what is stored.
        ++offered;
    }
    drawCount_ = std::min(offered, DRAW_LIST_SIZE);
}

// Needs an open scene with view and projection set. The order of the passes is shadows, opaque
// scenery, rings and destination markers, figures, equipment, then other translucent things, so
// that each pass blends over or is depth tested against what came before.
void CD3DRenderer::DrawScene(CDrawnWorld& world, CCamera&) {
    BuildDrawList(world);
    const sGameState* state = GetGameState();
    Matrix4 identity;
    identity.Identity();

    if (state != nullptr && state->shadowDetail != 0) {
        for (int i = 0; i < drawCount_; ++i) {
            CDrawnThing* thing = drawList_[i];
            if (thing->IsOffScreen()) continue;
            // The flag makes Draw produce the shadow, and is cleared straight afterwards because
            // the later passes call the same Draw for the thing itself.
            thing->SetShadowPass(true);
            if (IsFigure(*thing)) SetTransform(0, identity);
            thing->Draw(*this);
            thing->SetShadowPass(false);
        }
    }

    for (int i = 0; i < drawCount_; ++i) {
        CDrawnThing* thing = drawList_[i];
        // Written as a negated comparison, the alpha test also leaves out a value that is not a
        // number.
        if (thing->IsOffScreen() || thing->IsTranslucent() || !(thing->GetModelAlpha() > 0.0f)) continue;
        if (thing->GetDrawGroup() != CDrawnThing::DrawGroup::Scenery) continue;
        thing->Draw(*this);
    }

    for (int i = 0; i < drawCount_; ++i) {
        CDrawnThing* thing = drawList_[i];
        if (thing->IsOffScreen() || !IsFigure(*thing)) continue;
        Vector3 position;
        thing->GetPosition(position);
        // Only the position goes into the world matrix, so the ring and marker don't turn with the
        // figure.
        Matrix4 translation = identity;
        translation.PreTranslate(position.x, position.y, position.z);
        SetTransform(0, translation);
        thing->DrawIndicatorRing(*this);
        world.DrawDestinationMarker(*this, *thing);
    }

    if (device_ != nullptr) {
        // Set again here so that the figures are depth tested and leave their depth, whatever
        // state the ring and marker draws left behind.
        device_->SetRenderState(RenderState::DepthEnable, 1);
        device_->SetRenderState(RenderState::DepthWrite, 1);
    }

    // Walks the list backwards, from the highest y in a band to the lowest. Translucent figures
    // are drawn here too, which is why the last pass leaves figures out. The world matrix goes
    // back to identity after the ring pass had put a translation there.
    for (int i = drawCount_ - 1; i >= 0; --i) {
        CDrawnThing* thing = drawList_[i];
        if (thing->IsOffScreen() || !IsFigure(*thing)) continue;
        SetTransform(0, identity);
        thing->Draw(*this);
    }

    for (int i = 0; i < drawCount_; ++i) {
        CDrawnThing* thing = drawList_[i];
        if (thing->IsOffScreen() || thing->GetDrawGroup() != CDrawnThing::DrawGroup::Equipment ||
            thing->IsTranslucent()) {
            continue;
        }
        thing->Draw(*this);
    }

    // Runs last and backwards, so the translucent things blend over finished opaque ones, highest
    // y first.
    for (int i = drawCount_ - 1; i >= 0; --i) {
        CDrawnThing* thing = drawList_[i];
        if (thing->IsOffScreen() || !thing->IsTranslucent() || IsFigure(*thing)) continue;
        thing->Draw(*this);
    }

    // Alpha testing is turned off here so that it doesn't discard pixels of the particles that
    // follow.
    if (device_ != nullptr) device_->SetRenderState(RenderState::AlphaTestEnable, 0);
}

void CD3DRenderer::DrawModelOpaque(CDrawnThing& thing) {
    if (!thing.IsShown() || modelCache_ == nullptr || device_ == nullptr) return;
    CMesh* mesh = modelCache_->Get(thing.GetModelId());
    if (mesh == nullptr) return;
    // The mesh belongs to the cache and is found by model id, so its owner is set anew for each
    // draw.
    mesh->owner = &thing;
    platform::gfx::RenderDevice& device = *device_;
    device.SetRenderState(RenderState::BlendEnable, 0);
    SetModulateStage(device);
    // The factors have no effect while blending is off; they matter only if it is turned on during
    // the mesh draw, after which it is switched off again below.
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    device.SetRenderState(RenderState::DepthEnable, 1);
    device.SetRenderState(RenderState::DepthWrite, 1);
    device.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
    // The draw must start from the rest pose, not from positions an earlier use of the cached mesh
    // left in its vertices.
    RestoreRestPositions(*mesh);
    const sGameState* state = GetGameState();
    // The front end draws with the device's own transforms; elsewhere the mesh is placed by the
    // thing's screen transform and position. The flag set after each draw records on the thing
    // which way was used.
    if (state != nullptr && state->gameMode == GAME_MODE_FRONT_END) {
        mesh->Draw(device, textures_);
        thing.SetScreenSpaceDraw(false);
    } else {
        mesh->DrawProjected(device, textures_, thing.GetScreenTransform(), thing.GetScreenX(), thing.GetScreenY());
        thing.SetScreenSpaceDraw(true);
    }
    device.SetRenderState(RenderState::BlendEnable, 0);
}

// Draws just the parts of the model that lie behind something already drawn, as a tint over what
// hides them. It therefore has to run after the occluders have stored their depth.
void CD3DRenderer::DrawModelOccluded(CDrawnThing& thing) {
    if (!thing.IsShown() || modelCache_ == nullptr || device_ == nullptr) return;
    CMesh* mesh = modelCache_->Get(thing.GetModelId());
    if (mesh == nullptr) return;
    RestoreRestPositions(*mesh);
    platform::gfx::RenderDevice& device = *device_;
    SetModulateStage(device);
    device.SetRenderState(RenderState::BlendEnable, 1);
    // result = source x (source + destination)
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceColor);
    // A source of 0.5 over a destination of 0.4 gives 0.5 * (0.5 + 0.4) = 0.45, while a black
    // source gives black.
    device.SetRenderState(RenderState::DestBlend, BlendFactor::SourceColor);
    device.SetRenderState(RenderState::DepthEnable, 1);
    // Greater passes where the model is farther than the stored depth. Depth writing is off
    // because the model would otherwise replace the nearer depth of its occluder and upset later
    // tests.
    device.SetRenderState(RenderState::DepthWrite, 0);
    device.SetRenderState(RenderState::DepthFunc, CompareFunc::Greater);
    if (!mesh->Draw(device, textures_)) return;
    // Back to the usual test, so that what is drawn next isn't limited to hidden pixels.
    device.SetRenderState(RenderState::DepthEnable, 1);
    device.SetRenderState(RenderState::DepthWrite, 1);
    device.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
}

// Lights the model on the CPU and leaves the result in the vertices' diffuse colours, where the
// next draw finds it. Lights are brought into model space through the inverse placement, once per
// light, so rest positions and model normals can be used untransformed. Type 2 lights add to every
// vertex; types 0 and 1 count only for models in LIGHTING_LIT mode.
void CD3DRenderer::LightThingModel(CDrawnThing& thing, const NodeListElement* lights) {
    if (modelCache_ == nullptr) return;
    CMesh* mesh = modelCache_->Get(thing.GetModelId());
    if (mesh == nullptr) return;
    Matrix4 placement;
    thing.GetPlacement(placement);
    const Matrix4 inverse = placement.Inverse();
    const bool fullyLit = thing.GetModelLightingMode() == LIGHTING_LIT;
    const float brightness = thing.GetModelBrightness();

    float alpha = thing.GetModelAlpha();
    ClampUnit(alpha);
    // Each call starts from black with the thing's alpha, so nothing carries over from the
    // previous lighting of the cached mesh.
    for (ColorValue& accumulator : mesh->colourAccumulators) accumulator = ColorValue{alpha, 0.0f, 0.0f, 0.0f};

    const size_t vertexCount = mesh->colourAccumulators.size();
    for (const NodeListElement* element = lights; element != nullptr; element = element->next.get()) {
        auto* light = static_cast<CLight*>(element->node.get());
        const ColorValue& c = light->colour;
        if (light->lightType == 2) {
            for (ColorValue& accumulator : mesh->colourAccumulators) {
                accumulator.r = AddClamped(accumulator.r, c.r);
                accumulator.g = AddClamped(accumulator.g, c.g);
                accumulator.b = AddClamped(accumulator.b, c.b);
            }
        } else if (light->lightType == 1 && fullyLit) {
            float world[16];
            light->GetWorldMatrix(world);
            Vector3 p;
            // Elements 12 to 14 are the translation row, the light's position in the world; p is
            // the same point seen from the model.
            inverse.TransformPoint(p, world[12], world[13], world[14]);
            // The first vertex decides for the whole model, which saves the loop for distant
            // lights. The empty-mesh test comes first because it guards that index.
            if (vertexCount == 0 || (p - mesh->restPositions[0]).Length() >= light->range) continue;
            for (size_t v = 0; v < vertexCount; ++v) {
                const Vector3& rest = mesh->restPositions[v];
                const Vector3 d(p.x - rest.x, p.y - rest.y, p.z - rest.z);
                const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                // A light exactly at the vertex has no direction to it.
                if (distance <= 0.0f) continue;
                // Falls off linearly to zero at the range. With range 200 and distance 50 it is
                // 0.75; a unit normal pointing straight at the light then gives s = 0.75, and a
                // colour channel of 0.8 adds 0.6.
                const float attenuation = 1.0f - distance / light->range;
                if (!(attenuation > 0.0f)) continue;
                const Vector3& n = mesh->modelNormals[v];
                // Dividing by the distance turns the dot product into the cosine of the angle.
                // Vertices facing away give zero or less and are skipped, as a negative share
                // would darken what other lights added.
                const float s = (n.x * d.x + n.y * d.y + n.z * d.z) / distance * attenuation;
                if (!(s > 0.0f)) continue;
                ColorValue& accumulator = mesh->colourAccumulators[v];
                accumulator.r = AddClamped(accumulator.r, c.r * s);
                accumulator.g = AddClamped(accumulator.g, c.g * s);
                accumulator.b = AddClamped(accumulator.b, c.b * s);
            }
        } else if (light->lightType == 0 && fullyLit) {
            float world[16];
            light->GetWorldMatrix(world);
            // Elements 8 to 10 are the light's third axis, negated to point back towards the
            // light. Only the upper three rows of the inverse are applied, since a direction must
            // not pick up the translation.
            const float lx = -world[8], ly = -world[9], lz = -world[10];
            Vector3 l(lx * inverse[0].x + ly * inverse[1].x + lz * inverse[2].x,
                      lx * inverse[0].y + ly * inverse[1].y + lz * inverse[2].y,
                      lx * inverse[0].z + ly * inverse[1].z + lz * inverse[2].z);
            // A scale in the placement changes the length, so it is brought back to 1 for s to be
            // a plain cosine. A length near zero is left alone to avoid dividing by it.
            const float length = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
            if (length > 1e-10f) l /= length;
            for (size_t v = 0; v < vertexCount; ++v) {
                const Vector3& n = mesh->modelNormals[v];
                const float s = n.x * l.x + n.y * l.y + n.z * l.z;
                if (!(s > 0.0f)) continue;
                ColorValue& accumulator = mesh->colourAccumulators[v];
                accumulator.r = AddClamped(accumulator.r, c.r * s);
                accumulator.g = AddClamped(accumulator.g, c.g * s);
                accumulator.b = AddClamped(accumulator.b, c.b * s);
            }
        }
    }

    // Brightness scales the clamped sum, not each light: two lights of 0.7 saturate at 1.0, and a
    // brightness of 0.5 then gives 0.5 and not 0.7. The second clamp covers a brightness above 1.
    // Alpha isn't scaled.
    for (size_t v = 0; v < vertexCount; ++v) {
        ColorValue& accumulator = mesh->colourAccumulators[v];
        accumulator.r *= brightness;
        accumulator.g *= brightness;
        accumulator.b *= brightness;
        ClampUnit(accumulator.r);
        ClampUnit(accumulator.g);
        ClampUnit(accumulator.b);
        mesh->vertices[v].diffuse = ColorToARGB(accumulator);
    }
}

void CD3DRenderer::DrawParticles() {
    if (device_ != nullptr) {
        platform::gfx::RenderDevice& device = *device_;
        device.SetRenderState(RenderState::DepthEnable, 1);
        // Particles are hidden by nearer things but store no depth of their own, so they blend
        // with each other without cutting one another out.
        device.SetRenderState(RenderState::DepthWrite, 0);
        device.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
        device.SetRenderState(RenderState::BlendEnable, 1);
        SetModulateStage(device);
        device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
        device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    }
    // The pass is a function registered elsewhere; when none is set, nothing is drawn.
    if (ParticlePass pass = GetParticlePass()) pass(*this);
}

// Without a camera nothing is touched. Without a world that has map data, only the display
// binding, the figure device and the viewport are updated.
void CD3DRenderer::RenderFrame(CDrawnWorld* world, CCamera* camera) {
    if (camera == nullptr) return;
    BindDisplay();
    // The figure skins draw through the device the frame is drawn with.
    SetFigureDrawDevice(device_);
    // Tested only after the figure device was set, so a lost device also reaches the skins as null
    // and they don't hold on to the old pointer.
    if (device_ == nullptr) return;
    platform::gfx::RenderDevice& device = *device_;
    platform::gfx::ViewportDesc viewport;
    if (display_ != nullptr) {
        const platform::gfx::ViewportDesc& values = display_->GetViewport();
        InitViewportDesc(values.x, values.y, values.width, values.height, values.clipX, values.clipY,
                         values.clipWidth, values.clipHeight, values.minZ, values.maxZ, viewport);
    } else {
        viewport.width = width_;
        viewport.height = height_;
    }
    device.SetViewport(viewport);
    if (world == nullptr || !world->HasWorldMapData()) return;

    float viewFloats[16];
    camera->BuildMatrices(viewFloats);
    const Matrix4 view = MatrixFromFloats(viewFloats);
    const Matrix4 projection =
        CameraProjection(*camera, static_cast<float>(width_), static_cast<float>(height_));

    // Read here, once per frame, because DrawWorld can run twice in a frame and a toggle read
    // inside it could then flip between the two passes.
    ReadDebugToggles();
    DrawOrKeepWorld(*world, *camera, view, projection);
}

// Avoids redrawing an unchanged world. With a kept picture at hand, a first pass through DrawWorld
// only yields a signature of its draws; if that matches, colour and depth are put back and the
// frame is done. Otherwise the pass is undone, the world is drawn for real under a second signing,
// and the new picture is kept.
void CD3DRenderer::DrawOrKeepWorld(CDrawnWorld& world, CCamera& camera, const Matrix4& view,
                                   const Matrix4& projection) {
    platform::gfx::RenderDevice& device = *device_;
    platform::gfx::Surface* target = device.RenderTarget();
    platform::gfx::Surface* depth = target != nullptr ? target->AttachedDepth() : nullptr;
    // Keeping needs both a target and its attached depth. Debug displays rule it out; the markers,
    // for one, turn a step with every DrawMarkers call, so two passes would not match.
    const bool keeps = keepsWorld_ && target != nullptr && depth != nullptr && !DebugDisplaysOn();
    bool sameAsKept = false;
    if (keeps && keptWorld_.IsValid() && device.BeginSigning(false)) {
        const bool covered = DrawWorld(world, camera, view, projection);
        const uint64_t signature = device.EndSigning();
        // Coverage is part of the condition because pixels the backdrop leaves open aren't
        // determined by the draws that make up the signature.
        sameAsKept = covered && keptWorld_.Holds(*target, *depth, signature);
        if (sameAsKept) ++worldFramesKept_;
        // With checksKeptWorld_ set, a match is counted but the world is drawn anyway, so that the
        // result can be compared with the kept picture below. A failed PutBack leads to the full
        // draw too.
        if (sameAsKept && !checksKeptWorld_ && keptWorld_.PutBack(*target, *depth)) {
            // Returning here skips the second DrawWorld, so the backdrop is asked directly to go
            // on loading ahead.
            CBackdropTiles* backdrop = world.GetMapBackdrop();
            if (world.ShowsBackdrop() && backdrop != nullptr) backdrop->PrefetchAhead();
            return;
        }
        device.UndoSigning();
    }
    const bool signing = keeps && device.BeginSigning(true);
    const bool covered = DrawWorld(world, camera, view, projection);
    if (!signing) return;
    const uint64_t signature = device.EndSigning();
    // Equal signatures should mean equal pictures; this counts the times they didn't. It must run
    // before Keep replaces the old picture.
    if (sameAsKept && !keptWorld_.Matches(*target, *depth)) ++keptWorldMismatches_;
    // If the new picture can't be kept, the old one is dropped as well, so a later frame doesn't
    // test against an outdated one.
    if (!covered || !keptWorld_.Keep(*target, *depth, signature)) keptWorld_.Forget();
}

void CD3DRenderer::ReadDebugToggles() {
    const sGameState* state = GetGameState();
    // Alt+M counts only while the game state's debug keys are on; the three collision chords work
    // without them.
    if (state != nullptr && state->renderDebugKeys && ChordDown('M')) nodeAndMarkerDisplay_ = !nodeAndMarkerDisplay_;
    if (ChordDown('G')) collisionDisplay_ = !collisionDisplay_;
    if (ChordDown('W')) collisionCandidates_ = !collisionCandidates_;
    if (ChordDown('Z')) collisionDepthTest_ = !collisionDepthTest_;
}

// The candidates and depth-test switches aren't asked about, as they only change how the collision
// display looks and do nothing while it is off.
bool CD3DRenderer::DebugDisplaysOn() const {
    const sGameState* state = GetGameState();
    return (state != nullptr && state->renderDebugKeys) || collisionDisplay_;
}

// Draws everything of one frame and returns whether the backdrop covered the screen, or false when
// the scene can't be opened. DrawOrKeepWorld may call it twice per frame with the same arguments.
bool CD3DRenderer::DrawWorld(CDrawnWorld& world, CCamera& camera, const Matrix4& view, const Matrix4& projection) {
    platform::gfx::RenderDevice& device = *device_;
    Matrix4 identity;
    identity.Identity();

    // The painted backdrop opens and closes its own scene: its colour, then
    // its depth, which the things drawn next are tested against.
    LightBackdrop(&world);
    // The lights have to be handed over before this draw, which uses them.
    CBackdropTiles* backdrop = world.GetMapBackdrop();
    bool covered = false;
    // CoveredScreen is asked only after a successful Draw, so a failed or absent backdrop counts
    // as not covering.
    if (world.ShowsBackdrop() && backdrop != nullptr) covered = backdrop->Draw() && backdrop->CoveredScreen();

    if (platform::gfx::Failed(device.BeginScene())) return false;
    SetTransform(1, view);
    SetTransform(2, projection);
    SetTransform(0, identity);
    device.SetRenderState(RenderState::DepthEnable, 1);
    device.SetRenderState(RenderState::DepthWrite, 1);
    device.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);

    DrawScene(world, camera);
    const sGameState* state = GetGameState();
    if (state != nullptr && state->renderDebugKeys && nodeAndMarkerDisplay_) {
        for (int list = 0; list < 2; ++list) {
            if (world.GetPathNodeDisplay(list) != nullptr) DrawPathNodes(*world.GetPathNodeDisplay(list));
        }
        DrawMarkers(world);
    }

    // DrawScene and the debug draws leave their own world matrices on the device, so all three are
    // set again for the particles.
    SetTransform(1, view);
    SetTransform(2, projection);
    SetTransform(0, identity);
    // The shared view and its inverse are updated before the particle pass, so that it works with
    // this frame's camera.
    CopyMatrix4(SharedViewMatrix, view);
    SharedInverseViewMatrix = view.Inverse();
    DrawParticles();
    if (collisionDisplay_ && world.HasCollisionMap()) {
        // Set once more because the particle pass is free to change the transforms.
        SetTransform(1, view);
        SetTransform(2, projection);
        world.DrawCollisionDebug(device, collisionCandidates_, collisionDepthTest_);
    }
    device.EndScene();
    return covered;
}

// Gives the backdrop its light for the coming draw: first the ambient colour, then each type 1
// light marked as lighting the backdrop, with its position turned into screen coordinates.
void CD3DRenderer::LightBackdrop(CDrawnWorld* world) {
    if (world == nullptr) return;
    CBackdropTiles* backdrop = world->GetMapBackdrop();
    if (backdrop == nullptr) return;
    backdrop->SetAmbientLight(ColorToARGB(world->GetBackdropLight()));
    const Matrix4& v = world->GetScreenMatrix();
    for (const NodeListElement* element = world->GetLightList(); element != nullptr; element = element->next.get()) {
        auto* light = static_cast<CLight*>(element->node.get());
        if (light == nullptr || light->lightType != 1 || light->lightsBackdrop == 0) continue;
        float m[16];
        light->GetWorldMatrix(m);
        const float x = m[12];
        const float y = m[13];
        const float z = m[14];
        // A row vector times the screen matrix, with no divide by w. If the x column is 0.5, 0, 0
        // and 320, a light at x 100 lands at 370. The range is passed on as it stands in the
        // light.
        const float screenX = x * v[0].x + y * v[1].x + z * v[2].x + v[3].x;
        const float screenY = x * v[0].y + y * v[1].y + z * v[2].y + v[3].y;
        backdrop->AddPointLight(ColorToARGB(light->colour), light->range, screenX, screenY);
    }
}

// Brings the picture in the back buffer up from black, and returns when it is fully shown.
bool CD3DRenderer::FadeDown(uint32_t durationMs) { return Fade(durationMs, false); }

// Takes the picture now on the front surface down to black, updating sounds meanwhile.
bool CD3DRenderer::FadeDownFront(uint32_t durationMs) { return Fade(durationMs, true); }

// Blocks until the duration has passed. It saves the source picture once, and for each step copies
// it to the back buffer, scales it with a full-screen quad and presents it. False means the
// display is incomplete or a surface operation failed.
bool CD3DRenderer::Fade(uint32_t durationMs, bool fromFront) {
    namespace gfx = platform::gfx;
    BindDisplay();
    gfx::DrawSystem* system = display_ != nullptr ? display_->GetDrawSystem() : nullptr;
    gfx::Surface* back = display_ != nullptr ? display_->GetBackBuffer() : nullptr;
    // A display without a back buffer is faded on its render target.
    if (back == nullptr && display_ != nullptr) back = display_->GetRenderTarget();
    gfx::Surface* source = fromFront ? (display_ != nullptr ? display_->GetFrontSurface() : nullptr) : back;
    if (system == nullptr || device_ == nullptr || back == nullptr || source == nullptr) {
        DebugLog("CD3DRenderer::FadeDown() : (ERROR) : no display to fade.\n");
        return false;
    }
    // A duration of 0 becomes 1 ms, to avoid dividing by zero.
    const float duration = static_cast<float>(durationMs == 0 ? 1 : durationMs);

    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN;
    desc.width = width_;
    desc.height = height_;
    // The copy keeps the unfaded picture for the whole loop. It is owned here, so each way out
    // after its creation has to release it.
    gfx::Surface* saved = nullptr;
    if (gfx::Failed(system->CreateSurface(desc, saved))) {
        DebugLog("CD3DRenderer::FadeDown() : Couldn't create temporary offscreen buffer.\n");
        return false;
    }
    if (gfx::Failed(saved->Blt(nullptr, source, nullptr, gfx::BLT_WAIT, nullptr))) {
        DebugLog(fromFront ? "CD3DRenderer::FadeDown() : Couldn't blit front buffer to offscreen buffer.\n"
                           : "CD3DRenderer::FadeDown() : Couldn't blit back buffer to offscreen buffer.\n");
        saved->Release();
        return false;
    }

    gfx::RenderDevice& device = *device_;
    Matrix4 identity;
    identity.Identity();
    SetTransform(0, identity);
    SetTransform(1, identity);
    SetTransform(2, identity);
    // Colour and alpha come from the vertices alone, so a texture still bound to the stage has no
    // influence.
    device.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    // Every pixel becomes the saved image times the quad's alpha.
    device.SetRenderState(RenderState::BlendEnable, 1);
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::Zero);
    device.SetRenderState(RenderState::DestBlend, BlendFactor::SourceAlpha);

    struct FadeVertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    FadeVertex quad[4] = {{0, 0, 0, 0, 0}, {w, 0, 0, 0, 0}, {0, h, 0, 0, 0}, {w, h, 0, 0, 0}};
    // Two triangles sharing the edge 1-2, both wound the same way so that culling treats them
    // alike.
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    cSystemServices* services = fromFront ? GetSystemServices() : nullptr;

    const uint32_t start = platform::TimeMs();
    float t = 0.0f;
    // Time sets the step, so a slow machine shows fewer steps in the same duration. The test at
    // the end makes sure that the loop runs at least once and that the last picture shown is the
    // one for t = 1.
    do {
        t = std::min(static_cast<float>(platform::TimeMs() - start) / duration, 1.0f);
        // With a duration of 1000 ms, 250 ms in gives t = 0.25 and level 63. The back buffer
        // picture is then at 63/255, about a quarter, and the front picture at 192/255, about
        // three quarters.
        const uint32_t level = static_cast<uint32_t>(t * 255.0f);
        const uint32_t alpha = fromFront ? 255 - level : level;
        for (FadeVertex& vertex : quad) vertex.colour = alpha << 24;
        // Copied afresh for every step: scaling the already faded picture again would multiply the
        // factors and darken it far too fast.
        if (gfx::Failed(back->Blt(nullptr, saved, nullptr, gfx::BLT_WAIT, nullptr))) {
            DebugLog("CD3DRenderer::FadeDown() : Couldn't blit offscreen buffer to back buffer.\n");
            saved->Release();
            return false;
        }
        if (!gfx::Failed(device.BeginScene())) {
            device.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, gfx::VERTEX_XYZRHW | gfx::VERTEX_DIFFUSE,
                                        quad, 4, indices, 6,
                                        gfx::DRAW_DO_NOT_LIGHT | gfx::DRAW_DO_NOT_UPDATE_EXTENTS);
            device.EndScene();
        }
        // display_ can't be null here, since system was obtained from it.
        display_->PresentFrame();
        if (services != nullptr) services->UpdateSounds();
    } while (t < 1.0f);

    device.SetRenderState(RenderState::BlendEnable, 0);
    saved->Release();
    return true;
}

namespace {

constexpr const char* MARKER_MODEL = "marker1.wsm";
constexpr const char* CIRCLE_TEXTURE = "circle.ink";
// Colours are ARGB with full alpha: green for path nodes, magenta for marked ones, red for
// encounters and blue for the remaining markers.
constexpr uint32_t NODE_COLOUR = 0xFF00FF00u;
constexpr uint32_t MARKED_NODE_COLOUR = 0xFFFF00FFu;
constexpr uint32_t ENCOUNTER_COLOUR = 0xFFFF0000u;
constexpr uint32_t OTHER_MARKER_COLOUR = 0xFF0000FFu;
// Raises both ends of a link line in z, so that it runs above the nodes' own positions.
constexpr float LINK_LIFT = 12.0f;
// Added once per DrawMarkers call and not per unit of time, so the spin follows the frame rate.
constexpr float SPIN_STEP = 0.02f;

bool RenderDebugOn() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->renderDebugKeys;
}

}  // namespace

// Draws a marker model at each node and a line to each node it links to. The model is loaded on
// first use and its id kept for later frames.
void CD3DRenderer::DrawPathNodes(const CPathNodeDisplay& list) {
    if (!RenderDebugOn() || device_ == nullptr || modelCache_ == nullptr) return;
    if (pathNodeModelId_ == NOT_LOADED) pathNodeModelId_ = modelCache_->Load(MARKER_MODEL, 0);
    CMesh* mesh = modelCache_->Get(pathNodeModelId_);
    if (mesh == nullptr) return;
    platform::gfx::RenderDevice& device = *device_;
    struct LineVertex {
        float x, y, z;
        uint32_t colour;
    };
    const uint16_t lineIndices[2] = {0, 1};
    Matrix4 identity;
    identity.Identity();
    for (int n = 0; n < list.GetDisplayNodeCount(); ++n) {
        Vector3 node;
        bool marked = false;
        if (!list.GetDisplayNode(n, node, marked)) continue;
        Matrix4 placement = identity;
        placement.PreTranslate(node.x, node.y, node.z);
        SetTransform(0, placement);
        // Recolours the whole cached mesh, so it has to come before each node's draw; the previous
        // node may have had the other colour.
        mesh->SetVertexColour(marked ? MARKED_NODE_COLOUR : NODE_COLOUR);
        mesh->Draw(device, textures_);
        for (int l = 0; l < list.GetDisplayLinkCount(n); ++l) {
            Vector3 other;
            if (!list.GetDisplayLink(n, l, other)) continue;
            // The line's ends are already world coordinates, so the node's placement must not
            // apply to them. The next node sets its own placement again.
            SetTransform(0, identity);
            const LineVertex line[2] = {{node.x, node.y, node.z + LINK_LIFT, NODE_COLOUR},
                                        {other.x, other.y, other.z + LINK_LIFT, NODE_COLOUR}};
            device.SetRenderState(RenderState::DepthEnable, 1);
            device.SetRenderState(RenderState::DepthWrite, 0);
            device.SetRenderState(RenderState::BlendEnable, 1);
            device.SetRenderState(RenderState::TexturePerspective, 0);
            device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
            device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
            device.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
            device.DrawIndexedPrimitive(platform::gfx::PrimitiveType::LineList,
                                        platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE, line, 2,
                                        lineIndices, 2, 0);
            // Turned back on so that the next node's model stores its depth.
            device.SetRenderState(RenderState::DepthWrite, 1);
        }
    }
}

// Shows the world's debug markers as turning models, with a circle of the marker's radius while
// the matching key is held: Alt for encounters, Control for dialogue.
void CD3DRenderer::DrawMarkers(CDrawnWorld& world) {
    if (!RenderDebugOn() || device_ == nullptr) return;
    markerSpin_ += SPIN_STEP;
    platform::gfx::RenderDevice& device = *device_;
    // The marker models start without a depth test, so walls and scenery don't hide them.
    device.SetRenderState(RenderState::DepthEnable, 0);
    device.SetRenderState(RenderState::DepthWrite, 0);
    if (modelCache_ != nullptr && markerModelId_ == NOT_LOADED) markerModelId_ = modelCache_->Load(MARKER_MODEL, 0);
    CMesh* mesh = modelCache_ != nullptr ? modelCache_->Get(markerModelId_) : nullptr;
    if (mesh != nullptr) {
        struct CircleVertex {
            float x, y, z;
            float nx, ny, nz;
            uint32_t colour;
            float u, v;
        };
        const uint16_t circleIndices[6] = {0, 1, 2, 2, 1, 3};
        const cInputManager& input = GetInputManager();
        world.VisitDebugMarkers([&](const sDebugMarker& marker) {
            using Kind = sDebugMarker::Kind;
            const Vector3& at = marker.position;
            Matrix4 placement;
            // The rotation is built first and the position written into its last row, so the model
            // turns about its own position.
            MakeRotationZ(placement, markerSpin_);
            placement[3].x = at.x;
            placement[3].y = at.y;
            placement[3].z = at.z;
            SetTransform(0, placement);
            // Path nodes have their own drawing in DrawPathNodes, so no model is drawn for them
            // here.
            if (marker.kind != Kind::PathNode) {
                mesh->SetVertexColour(marker.kind == Kind::Encounter ? ENCOUNTER_COLOUR : OTHER_MARKER_COLOUR);
                mesh->Draw(device, textures_);
            }
            const bool circle = (input.IsAltHeld() && marker.kind == Kind::Encounter) ||
                                (input.IsControlHeld() && marker.kind == Kind::Dialogue);
            if (!circle) return;
            const float r = static_cast<float>(marker.radius);
            const uint32_t colour = marker.kind == Kind::Encounter ? ENCOUNTER_COLOUR : OTHER_MARKER_COLOUR;
            // A square of side 2r around the marker, one unit up in z: radius 150 reaches from
            // -150 to 150. The coordinates are local, because the placement set above still
            // applies, so the circle turns with the marker.
            const CircleVertex quad[4] = {{-r, r, 1.0f, 0, 0, 0, colour, 0.0f, 0.0f},
                                          {r, r, 1.0f, 0, 0, 0, colour, 1.0f, 0.0f},
                                          {-r, -r, 1.0f, 0, 0, 0, colour, 0.0f, 1.0f},
                                          {r, -r, 1.0f, 0, 0, 0, colour, 1.0f, 1.0f}};
            // One reference on the circle texture serves every circle of the
            // run.
            if (circleTextureId_ == NOT_LOADED && textures_ != nullptr) {
                circleTextureId_ = textures_->AddTextureRef(CIRCLE_TEXTURE, 1);
            }
            // With no usable texture id the stage is cleared, so the circle doesn't pick up the
            // model's last texture.
            device.SetTexture(0, textures_ != nullptr && circleTextureId_ >= 0
                                     ? textures_->getD3DTexture(circleTextureId_)
                                     : nullptr);
            device.SetRenderState(RenderState::DepthEnable, 1);
            device.SetRenderState(RenderState::DepthWrite, 0);
            device.SetRenderState(RenderState::BlendEnable, 1);
            SetModulateStage(device);
            device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
            device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
            device.SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
            // The bias favours the circle over ground at nearly the same depth, which would
            // otherwise flicker through it. It is reset after the draw so that it doesn't shift
            // anything else.
            device.SetRenderState(RenderState::DepthBias, 1);
            device.DrawIndexedPrimitive(platform::gfx::PrimitiveType::TriangleList,
                                        platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_NORMAL |
                                            platform::gfx::VERTEX_DIFFUSE | platform::gfx::VERTEX_TEX1,
                                        quad, 4, circleIndices, 6, 0);
            device.SetRenderState(RenderState::DepthBias, 0);
            device.SetTexture(0, nullptr);
        });
    }
    // Restores depth testing and writing for the draws after the markers.
    device.SetRenderState(RenderState::DepthEnable, 1);
    device.SetRenderState(RenderState::DepthWrite, 1);
}

// Takes the texture reference on first use and hands out the same id afterwards. Callers get -1,
// never NOT_LOADED, while there is no texture manager to load it from.
int CD3DRenderer::GetBlobShadowTexture() {
    if (blobShadowTextureId_ == NOT_LOADED && textures_ != nullptr) {
        blobShadowTextureId_ = textures_->AddTextureRef("shadow02.ink", 0);
    }
    return blobShadowTextureId_ == NOT_LOADED ? -1 : blobShadowTextureId_;
}

// Gives the whole model one flat colour, replacing what LightThingModel stored in the vertices. It
// has to be called before the draw it is meant for.
void SetThingModelColour(CD3DRenderer& renderer, CDrawnThing& thing, uint32_t colour) {
    if (renderer.GetModelCache() == nullptr) return;
    CMesh* mesh = renderer.GetModelCache()->Get(thing.GetModelId());
    if (mesh == nullptr) return;
    float alpha = thing.GetModelAlpha();
    ClampUnit(alpha);
    // The colour's own top byte is dropped in favour of the thing's alpha: 0xFF102030 with alpha
    // 0.5 becomes 0x7F102030, as 127.5 is cut to 127.
    const uint32_t word = (static_cast<uint32_t>(alpha * 255.0f) << 24) | (colour & 0x00FFFFFFu);
    for (MeshVertex& vertex : mesh->vertices) vertex.diffuse = word;
}

// Turns the normals by the thing's current placement, then copies them to the vertices. The copy
// has to come second, or the vertices would get the normals of the previous placement.
void UpdateThingModelNormals(CD3DRenderer& renderer, CDrawnThing& thing) {
    if (renderer.GetModelCache() == nullptr) return;
    CMesh* mesh = renderer.GetModelCache()->Get(thing.GetModelId());
    if (mesh == nullptr) return;
    Matrix4 placement;
    thing.GetPlacement(placement);
    mesh->TransformNormals(placement);
    mesh->CopyNormalsToVertices();
}
