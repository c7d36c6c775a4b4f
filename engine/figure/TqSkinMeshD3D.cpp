/*
 * Moves, colours and draws a one-bone-per-vertex mesh, playing a stream of texture and polygon
 * commands in which a texture command holds for the polygons after it. Setup checks the geometry
 * once and sizes the buffers, so the draw loops index them without further checks. Draw then picks
 * the path for the pass: Deform writes positions and normals into deformed_, a colouring step
 * writes the colours there, and the shadow, silhouette and textured draws read them back. The
 * screen matrix, lighting counter and refresh flag live in the owner's skinMemo and carry over
 * between frames, so the order of lighting and drawing matters.
 */
#include "engine/figure/TqSkinMeshD3D.h"

#include <cmath>

#include "core/DebugLog.h"
#include "engine/display/TextureStages.h"
#include "engine/figure/CFigureCache.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/FigureDrawDevice.h"
#include "engine/figure/FigureGeometry.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmPart.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/detail/SkinDraw.h"
#include "engine/figure/detail/SkinLights.h"
#include "engine/scene/CLight.h"
#include "engine/scene/NodeListElement.h"
#include "platform/gfx/RenderDevice.h"

using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::PrimitiveType;
using platform::gfx::RenderDevice;
using platform::gfx::RenderState;
using platform::gfx::TextureArg;
using platform::gfx::TextureFilter;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;

namespace {

// The alpha byte is 0, but DrawProjectedShadow turns blending off, so this dark grey is written as
// it stands.
constexpr uint32_t SHADOW_COLOUR = 0xF0F0F;
// Black with alpha 0x80, about half strength; the blob texture modulates it.
constexpr uint32_t BLOB_COLOUR = 0x80000000;
// Light grey with alpha 0x20, that is 32 of 255, so a single ribbon is only a faint veil over the
// scenery.
constexpr uint32_t RIBBON_COLOUR = 0x20E0E0E0;
constexpr float BLOB_LIFT = 2.0f;
constexpr float MESH_SHADOW_LIFT = 5.0f;
constexpr int THING_TYPE_PLAYER_CHARACTER = 2;
constexpr int THING_TYPE_MONSTER = 4;
// The variant rule of this model's textures differs (see MakeVariantName).
constexpr int ZERO_VARIANT_MODEL = 32;

// The blob shadow texture, loaded at the first blob and kept for the run.
int blobTextureId = 0;
// A separate flag, not a test of the id, so the load is tried once only, even if it yields no
// usable id.
bool blobTextureLoaded = false;

// Rounds to the nearest byte where SilhouetteAlpha truncates: 0.5 gives 127.5 and so 128 here, but
// 127 there.
uint32_t RoundByte(float unit) {
    return static_cast<uint32_t>(std::lround(ClampedUnit(unit) * 255.0f));
}

}  // namespace

TqSkinMeshD3D::TqSkinMeshD3D() = default;

// The geometry is not owned and stays; only the texture references taken by this skin are given
// back.
TqSkinMeshD3D::~TqSkinMeshD3D() {
    ReleaseTextures();
}

// Clears the table along with the references, so a second call finds nothing to drop and no
// reference is given back twice.
void TqSkinMeshD3D::ReleaseTextures() {
    for (int id : textureIds_) {
        RemoveFigureTextureRef(id);
    }
    textureIds_.clear();
    textureNames_.clear();
}

// Works in two stages: everything from the earlier binding is dropped and the new geometry is
// checked, then buffers and texture references are taken. A failed check therefore returns with
// geometry_ null, which makes the draws, Deform and LoadTexture return early, and with no
// reference taken.
bool TqSkinMeshD3D::Setup(const SkinMeshGeometry* geometry, int modelId) {
    ReleaseTextures();
    geometry_ = nullptr;
    modelId_ = modelId;
    deformed_.clear();
    worldVertices_.clear();
    shadowVertices_.clear();
    indices_.clear();
    lightSums_.clear();
    if (geometry == nullptr) {
        return false;
    }

    const size_t vertexCount = geometry->vertices.size();
    const size_t texCoordCount = geometry->texCoords.size();
    // Vertex indices address the shared stamp and corner tables in DrawScreenSpace, so the vertex
    // count is bound by their size as well as the corner count.
    if (vertexCount > static_cast<size_t>(MAX_SCREEN_VERTICES)) {
        DebugLog("TqSkinMeshD3D::Setup : (ERROR) : model %d has %zu vertices, more than %d\n", modelId, vertexCount,
                 MAX_SCREEN_VERTICES);
        return false;
    }
    // Only the fixed limit can be checked here, as no figure is known yet; AttachFigure compares
    // with the real part count. Ruling out negative indices here is what lets Deform test the
    // upper end alone.
    for (size_t v = 0; v < vertexCount; ++v) {
        const int part = geometry->vertices[v].partIndex;
        if (part < 0 || part >= NmFigure::MAX_PARTS) {
            DebugLog("TqSkinMeshD3D::Setup : (ERROR) : model %d vertex %zu is on part %d\n", modelId, v, part);
            return false;
        }
    }
    size_t textureCount = 0;
    size_t largestCorners = 0;
    // The texture commands must be counted before any slot is checked, because a polygon or
    // texture command early in the stream may stand before later texture commands. With three
    // texture commands the valid slots are 0, 1 and 2.
    for (const SkinCommand& command : geometry->commands) {
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            ++textureCount;
        }
    }
    for (size_t c = 0; c < geometry->commands.size(); ++c) {
        const SkinCommand& command = geometry->commands[c];
        if (command.kind == SKIN_COMMAND_TEXTURE && command.textureSlot >= textureCount) {
            DebugLog("TqSkinMeshD3D::Setup : (ERROR) : model %d command %zu names texture slot %u of %zu\n", modelId,
                     c, command.textureSlot, textureCount);
            return false;
        }
        if (!IsSkinPolygon(command.kind)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        if (!CheckSkinCorners(corners, vertexCount, texCoordCount, static_cast<size_t>(MAX_SCREEN_VERTICES),
                              "TqSkinMeshD3D::Setup", "model", modelId, c)) {
            return false;
        }
        // The per-command buffers are refilled for each polygon command, so they need room only
        // for the longest one: commands of 4, 9 and 6 corners give buffers of 9.
        if (corners.vertexIndices.size() > largestCorners) {
            largestCorners = corners.vertexIndices.size();
        }
    }

    // Bound only after the last check, since a non-null geometry_ is what the other methods take
    // as proof that the buffers match it.
    geometry_ = geometry;
    deformed_.assign(vertexCount, DeformedVertex());
    worldVertices_.assign(largestCorners, SkinWorldVertex());
    shadowVertices_.assign(largestCorners, SkinColourVertex());
    for (SkinColourVertex& vertex : shadowVertices_) {
        vertex.colour = SHADOW_COLOUR;
    }
    indices_.assign(largestCorners, 0);
    lightSums_.assign(vertexCount, ColorValue{});

    // Minus one marks a slot without a texture, the same value GetTextureId returns for a slot out
    // of range.
    textureIds_.assign(textureCount, -1);
    textureNames_.assign(textureCount, std::string());
    for (const SkinCommand& command : geometry->commands) {
        if (command.kind != SKIN_COMMAND_TEXTURE) {
            continue;
        }
        textureIds_[command.textureSlot] = TakeSkinTextureRef(command);
        textureNames_[command.textureSlot] = command.textureName;
    }
    return true;
}

// The base class attaches first, because the check below reads the part count through
// GetPartCount. The first vertex on a part the figure lacks is logged and ends the check; the skin
// stays attached, and Deform passes over such vertices.
void TqSkinMeshD3D::AttachFigure(NmFigure* figure) {
    NmSkin::AttachFigure(figure);
    if (geometry_ == nullptr || figure == nullptr) {
        return;
    }
    for (const SkinVertex& vertex : geometry_->vertices) {
        if (vertex.partIndex >= GetPartCount()) {
            DebugLog("TqSkinMeshD3D::AttachFigure : (ERROR) : model %d has a vertex on part %d of %d\n", modelId_,
                     vertex.partIndex, GetPartCount());
            return;
        }
    }
}

int TqSkinMeshD3D::GetTextureId(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(textureIds_.size())) {
        return -1;
    }
    return textureIds_[slot];
}

// Returns a reference, so the empty name for a bad slot has to be a static that outlives the call.
const std::string& TqSkinMeshD3D::GetTextureName(int slot) const {
    static const std::string none;
    if (slot < 0 || slot >= static_cast<int>(textureNames_.size())) {
        return none;
    }
    return textureNames_[slot];
}

// Writes only position and normal and leaves the colour alone, so colours from an earlier
// LightVertices call survive on frames where lighting is skipped. It must run before
// LightVertices, which reads the moved normals.
void TqSkinMeshD3D::Deform() {
    if (geometry_ == nullptr || GetParts() == nullptr) {
        return;
    }
    const int partCount = GetPartCount();
    for (size_t v = 0; v < deformed_.size(); ++v) {
        const SkinVertex& source = geometry_->vertices[v];
        // The attached figure may have fewer parts than the mesh expects; such a vertex keeps the
        // position and normal it had.
        if (source.partIndex >= partCount) {
            continue;
        }
        const NmMatrix& bone = GetParts()[source.partIndex]->GetMatrix();
        bone.TransformPoint(source.position, deformed_[v].position);
        bone.TransformVector(source.normal, deformed_[v].normal);
    }
}

// The top byte of the packed colour is discarded and replaced: 0x00204060 with an owner alpha byte
// of 128 becomes 0x80204060. Without an owner the mesh is opaque.
void TqSkinMeshD3D::SetFlatColour(uint32_t packed) {
    const CFigureOwner* owner = GetOwner();
    const uint32_t alpha = owner != nullptr ? SkinOwnerAlphaByte(*owner) : 255u;
    const uint32_t colour = (packed & 0xFFFFFFu) | (alpha << 24);
    for (DeformedVertex& vertex : deformed_) {
        vertex.colour = colour;
    }
}

// Adds one light to the running sum of each vertex, weighted by the dot product of normal and
// direction. The sums are clamped after every light, so they stay in the unit range however many
// lights there are. Normals are not renormalised, so a bone matrix that scales also scales the
// light.
void TqSkinMeshD3D::ApplyLight(const ColorValue& colour, const float direction[3]) {
    for (size_t v = 0; v < deformed_.size(); ++v) {
        const float* n = deformed_[v].normal;
        const float d = n[0] * direction[0] + n[1] * direction[1] + n[2] * direction[2];
        // Written as a negated comparison so that a NaN from a broken normal is skipped too, along
        // with faces turned away.
        if (!(d > 0.0f)) {
            continue;
        }
        ColorValue& sum = lightSums_[v];
        sum.r = ClampedUnit(sum.r + colour.r * d);
        sum.g = ClampedUnit(sum.g + colour.g * d);
        sum.b = ClampedUnit(sum.b + colour.b * d);
    }
}

// Directional and point lights gather per vertex in lightSums_, while ambient light is one sum for
// the whole mesh. Only the gathered part is scaled by the owner's brightness; ambient is added
// afterwards. A sum of 0.8 at brightness 0.5 with ambient 0.3 gives 0.4 + 0.3 = 0.7.
void TqSkinMeshD3D::LightVertices() {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr) {
        return;
    }
    // The counter moves on even when the work is skipped, which yields the alternation: 0
    // computes, 1 returns and keeps the old colours, 2 computes. A pending matrix refresh
    // overrides the skip.
    const uint32_t frame = owner->skinMemo.lightingFrame++;
    if ((frame & 1u) != 0 && owner->skinMemo.refreshScreenMatrix == 0) {
        return;
    }
    for (ColorValue& sum : lightSums_) {
        sum = ColorValue{};
    }
    ColorValue ambient{};
    // Draw sends mode 0 to the flat tint, so any other mode arrives here; modes other than 1 get
    // ambient light alone.
    const bool sceneLights = owner->GetLightingMode() == 1;
    float position[3];
    owner->GetPosition(position);
    for (const NodeListElement* element = owner->GetLightList(); element != nullptr; element = element->next.get()) {
        CLight* light = AsSkinLight(element);
        if (light == nullptr) {
            continue;
        }
        // A copy, because the point light branch scales it by the falloff and the light itself
        // must keep its colour for other figures.
        ColorValue colour = light->colour;
        if (light->lightType == SKIN_LIGHT_AMBIENT) {
            ambient.r = ClampedUnit(ambient.r + colour.r);
            ambient.g = ClampedUnit(ambient.g + colour.g);
            ambient.b = ClampedUnit(ambient.b + colour.b);
        } else if (light->lightType == SKIN_LIGHT_DIRECTIONAL && sceneLights) {
            float world[16];
            light->GetWorldMatrix(world);
            // The third row of the light's matrix serves as its direction; normals pointing the
            // same way are lit most. Translation sits in elements 12 to 14 of this layout, unlike
            // the bone matrices, which hold it in 3, 7 and 11.
            const float direction[3] = {world[8], world[9], world[10]};
            ApplyLight(colour, direction);
        } else if (light->lightType == SKIN_LIGHT_POINT && sceneLights) {
            float world[16];
            light->GetWorldMatrix(world);
            float direction[3];
            // One falloff is worked out from the owner's position and used for the whole mesh; the
            // call also fills in the direction. Vertices differ only by their normals, not by
            // their own distance to the light.
            const float f = PointLightFalloff(position, &world[12], light->range, direction);
            if (!(f > 0.0f)) {
                continue;
            }
            colour.r = ClampedUnit(colour.r * f);
            colour.g = ClampedUnit(colour.g * f);
            colour.b = ClampedUnit(colour.b * f);
            ApplyLight(colour, direction);
        }
    }
    const float brightness = owner->GetBrightness();
    // Alpha comes from the owner alone; the lights do not touch it. As it is packed here, a change
    // of owner alpha also waits for the next computed call.
    const uint32_t alpha = RoundByte(owner->GetAlpha());
    for (size_t v = 0; v < deformed_.size(); ++v) {
        const ColorValue& sum = lightSums_[v];
        const float r = ClampedUnit(ClampedUnit(sum.r * brightness) + ambient.r);
        const float g = ClampedUnit(ClampedUnit(sum.g * brightness) + ambient.g);
        const float b = ClampedUnit(ClampedUnit(sum.b * brightness) + ambient.b);
        deformed_[v].colour = alpha << 24 | RoundByte(r) << 16 | RoundByte(g) << 8 | RoundByte(b);
    }
}

// The shadow pass and the visible pass are separate calls, told apart by the owner. Posing comes
// before the visibility test in both, so a hidden figure's vertices still follow its bones and are
// current when it is shown again.
void TqSkinMeshD3D::Draw() {
    CFigureOwner* owner = GetOwner();
    if (geometry_ == nullptr || owner == nullptr) {
        return;
    }
    const bool frontEnd = IsSkinInFrontEnd();
    const bool visible = IsVisible() && owner->IsOwnerVisible();
    if (owner->IsInShadowPass()) {
        const int shadowDetail = SkinShadowDetail();
        // Only the flattened mesh reads the moved vertices; the blob needs just the owner's
        // position and radius, so detail 1 saves the work.
        if (shadowDetail == 2 && owner->WasPosedThisFrame()) {
            Deform();
        }
        if (visible && shadowDetail != 0 && !frontEnd) {
            DrawShadow();
        }
        return;
    }
    if (owner->WasPosedThisFrame()) {
        Deform();
    }
    if (!visible) {
        return;
    }
    if (owner->GetLightingMode() == 0) {
        SetFlatColour(PackSkinTint(*owner));
    } else {
        // Must come before DrawScreenSpace: LightVertices reads the refresh flag that
        // PrepareScreenMatrix clears, and in the reverse order a requested refresh would not reach
        // the lighting.
        LightVertices();
    }
    if (owner->HasSilhouette() && !frontEnd) {
        // The silhouette goes first, while the depth buffer does not yet hold this mesh. Drawn
        // afterwards, parts of the figure hidden by its own front would count as lying behind
        // something.
        DrawSilhouette(1);
        DrawScreenSpace();
    } else if (frontEnd) {
        DrawWorldSpace();
    } else {
        DrawScreenSpace();
    }
}

// Keeps one combined world-to-screen matrix in the owner's memo and rebuilds it only for a busy
// owner or on request. In between, movement of the view is made up for by dx and dy. False means
// the viewport or matrix could not be read; the memo and its refresh flag are then untouched, so
// the next draw tries again.
bool TqSkinMeshD3D::PrepareScreenMatrix(RenderDevice& device, float& dx, float& dy) {
    CFigureOwner& owner = *GetOwner();
    FigureSkinMemo& memo = owner.skinMemo;
    float viewX = 0.0f;
    float viewY = 0.0f;
    owner.GetViewOffset(viewX, viewY);
    if (owner.IsBusy() || memo.refreshScreenMatrix != 0) {
        SkinViewport viewport;
        float s[16];
        if (!GetSkinViewport(device, viewport) || !GetSkinViewProjection(device, s)) {
            return false;
        }
        // Fold the viewport mapping into the matrix: p x S is then the screen
        // position itself (no division by w follows).
        for (int r = 0; r < 3; ++r) {
            // Scales the x and y columns of the first three rows; the fourth row also needs the
            // offsets and follows below. Height is negated because screen y grows downward.
            s[4 * r] *= viewport.halfWidth;
            s[4 * r + 1] *= -viewport.halfHeight;
        }
        // With clipX -1, halfWidth 400 and left 0, a clip x of 0.5 lands on (0.5 + 1) x 400 = 600.
        s[12] = (s[12] - viewport.clipX) * viewport.halfWidth + viewport.left;
        s[13] = (s[13] - viewport.clipY) * -viewport.halfHeight + viewport.top;
        for (int i = 0; i < 16; ++i) {
            memo.screenMatrix[i] = s[i];
        }
        // The view offset is stored with the matrix it belongs to, since dx and dy are measured
        // from it.
        memo.screenViewX = viewX;
        memo.screenViewY = viewY;
        memo.refreshScreenMatrix = 0;
    }
    // Just after a rebuild both are 0. Later the shift is cut to whole pixels: a stored 100 and a
    // current 103.5 give -3.5, truncated to -3.
    dx = std::trunc(memo.screenViewX - viewX);
    dy = std::trunc(memo.screenViewY - viewY);
    return true;
}

// Projects the corners on the processor and hands over finished screen positions. The output,
// stamp and corner buffers are shared by the whole process, so nothing in them may be relied on
// after the call.
void TqSkinMeshD3D::DrawScreenSpace() {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    if (device == nullptr || owner == nullptr || geometry_ == nullptr) {
        return;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    if (!PrepareScreenMatrix(*device, dx, dy)) {
        return;
    }
    SetSkinScreenStates(*device);
    const float* s = owner->skinMemo.screenMatrix;
    ScreenVertex* out = GetSkinScreenVertices();
    uint32_t* stamps = GetSkinVertexStamps();
    uint16_t* cornerOf = GetSkinVertexCorners();
    bool textureSet = false;
    for (const SkinCommand& command : geometry_->commands) {
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            SelectSkinTexture(*device, *owner, textureIds_[command.textureSlot],
                              textureNames_[command.textureSlot].c_str());
            textureSet = true;
            continue;
        }
        if (!IsSkinPolygonToDraw(command, *owner, textureSet)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        // A fresh stamp for each command makes the marks of earlier commands stale without
        // clearing the table, which is needed because out is overwritten from entry 0 every time.
        const uint32_t stamp = NextSkinVertexStamp();
        for (int k = 0; k < count; ++k) {
            const int v = corners.vertexIndices[k];
            ScreenVertex& vertex = out[k];
            // A vertex used by several corners of one command is projected once. If corners 0 and
            // 4 both name vertex 17, corner 4 copies the position from out[0]. Only the position
            // is shared: texture coordinates belong to the corner.
            if (stamps[v] == stamp) {
                const ScreenVertex& earlier = out[cornerOf[v]];
                vertex.x = earlier.x;
                vertex.y = earlier.y;
                vertex.z = earlier.z;
            } else {
                const float* p = deformed_[v].position;
                vertex.x = p[0] * s[0] + p[1] * s[4] + p[2] * s[8] + s[12] + dx;
                vertex.y = p[0] * s[1] + p[1] * s[5] + p[2] * s[9] + s[13] + dy;
                vertex.z = p[0] * s[2] + p[1] * s[6] + p[2] * s[10] + s[14];
                stamps[v] = stamp;
                // Fits 16 bits because Setup admits at most MAX_SCREEN_VERTICES corners in a
                // command.
                cornerOf[v] = static_cast<uint16_t>(k);
            }
            // The positions are already in pixels and were not divided by w, so every corner gets
            // the same neutral value.
            vertex.rhw = 1.0f;
            vertex.colour = deformed_[v].colour;
            const FigureTexCoord& uv = geometry_->texCoords[corners.textureIndices[k]];
            vertex.tu = uv.u;
            vertex.tv = uv.v;
        }
        device->DrawPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_SCREEN, out, static_cast<uint32_t>(count), 0);
    }
    // Puts back the states that later draws by others would otherwise inherit.
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::DepthBias, 0u);
    device->SetRenderState(RenderState::BlendEnable, 0u);
    if (owner->skinMemo.translucent != 0) {
        device->SetRenderState(RenderState::AlphaTestEnable, 0u);
    }
}

// Sends the moved vertices in world space and leaves projection to the device, so neither the
// screen matrix memo nor the shared stamp buffers are used and the refresh flag stays as it was.
void TqSkinMeshD3D::DrawWorldSpace() {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    if (device == nullptr || owner == nullptr || geometry_ == nullptr) {
        return;
    }
    SetSkinScreenStates(*device);
    bool textureSet = false;
    for (const SkinCommand& command : geometry_->commands) {
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            device->SetTexture(0, GetFigureTexture(textureIds_[command.textureSlot]));
            textureSet = true;
            continue;
        }
        if (!IsSkinPolygonToDraw(command, *owner, textureSet)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        FillSkinWorldCorners(corners, deformed_.data(), geometry_->texCoords.data(), worldVertices_.data());
        device->DrawPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_WORLD, worldVertices_.data(),
                              static_cast<uint32_t>(count), 0);
    }
    device->SetTexture(0, nullptr);
}

// The cap joins the slope without a jump: just under 0.5 the product is just under 127.5, which
// truncates to 127 as well. An alpha of 0.25 gives 63.75 and so 63.
uint32_t TqSkinMeshD3D::SilhouetteAlpha(float ownerAlpha) {
    if (ownerAlpha >= 0.5f) {
        return 127u;
    }
    return ColorToARGB(ownerAlpha, 0.0f, 0.0f, 0.0f) >> 24;
}

// Reads deformed_ for the mesh and the bone matrices for the ribbons, so the figure must be posed
// first. Any actor detail other than 1 or 2 draws nothing and changes no state.
void TqSkinMeshD3D::DrawSilhouette(int) {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    if (device == nullptr || owner == nullptr || geometry_ == nullptr) {
        return;
    }
    const int detail = SkinActorDetail();
    if (detail == 2) {
        const uint32_t alpha = SilhouetteAlpha(owner->GetAlpha());
        SetSkinSilhouetteStates(*device, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        for (const SkinCommand& command : geometry_->commands) {
            if (command.kind == SKIN_COMMAND_TEXTURE) {
                device->SetTexture(0, GetFigureTexture(textureIds_[command.textureSlot]));
                continue;
            }
            if (!IsSkinPolygon(command.kind)) {
                continue;
            }
            const SkinCornerList& corners = command.corners;
            const int count = corners.Count();
            FillSkinWorldCorners(corners, deformed_.data(), geometry_->texCoords.data(), worldVertices_.data());
            for (int k = 0; k < count; ++k) {
                // Keeps the red, green and blue from the colouring step and replaces only the
                // alpha, in the scratch copy; deformed_ must keep its own alpha for the textured
                // draw that follows.
                worldVertices_[k].colour = (worldVertices_[k].colour & 0xFFFFFFu) | alpha << 24;
                indices_[k] = static_cast<uint16_t>(k);
            }
            device->DrawIndexedPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_WORLD, worldVertices_.data(),
                                         static_cast<uint32_t>(count), indices_.data(), static_cast<uint32_t>(count),
                                         0);
        }
        // The ordinary depth test has to be back before DrawScreenSpace draws the figure itself.
        device->SetRenderState(RenderState::DepthEnable, 1u);
        device->SetRenderState(RenderState::DepthWrite, 1u);
        device->SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
        device->SetTexture(0, nullptr);
    } else if (detail == 1) {
        device->SetTexture(0, nullptr);
        device->SetRenderState(RenderState::DepthEnable, 1u);
        // With the test reversed to Greater, only pixels behind the stored depth pass. Writing
        // depth as well would replace the nearer scenery's values with farther ones.
        device->SetRenderState(RenderState::DepthWrite, 0u);
        device->SetRenderState(RenderState::DepthFunc, CompareFunc::Greater);
        // Colour and alpha are both taken from the vertex alone, as the ribbons carry no texture
        // coordinates.
        device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
        device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
        device->SetRenderState(RenderState::BlendEnable, 1u);
        device->SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
        device->SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
        device->SetRenderState(RenderState::TexturePerspective, 0u);
        device->SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
        device->SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
        if (figure_ != nullptr && figure_->GetRoot() != nullptr) {
            DrawBoneRibbons(figure_->GetRoot());
        }
        device->SetRenderState(RenderState::DepthEnable, 1u);
        device->SetRenderState(RenderState::DepthWrite, 1u);
        device->SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
    }
}

// Walks the bone tree depth first, drawing one thin upright quad from the given part to each child
// and then descending into that child. A null part ends the walk.
void TqSkinMeshD3D::DrawBoneRibbons(NmPart* part) {
    RenderDevice* device = GetFigureDrawDevice();
    if (device == nullptr || part == nullptr) {
        return;
    }
    // The name hashes are computed on the first call and reused, as this runs for every bone.
    static const uint32_t tailId = BoneNameHash("Bip01_Tail");
    static const uint32_t spineId = BoneNameHash("Bip01_Spine");
    static const uint16_t ribbonIndices[6] = {0, 1, 2, 2, 1, 3};
    const float* pm = part->GetMatrix().m;
    // Bone matrices hold their translation in the last column, hence elements 3, 7 and 11.
    const float parent[3] = {pm[3], pm[7], pm[11]};
    for (NmPart* child = part->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (child->GetId() == tailId) {
            return;
        }
        // No ribbon leads to the spine bone, but its children are still visited below.
        if (child->GetId() != spineId) {
            const float* cm = child->GetMatrix().m;
            const float own[3] = {cm[3], cm[7], cm[11]};
            // Orders the two ends by height so that the quad's first two corners are always the
            // upper ones. Equal heights make the parent the upper end.
            const float* upper = own[2] > parent[2] ? own : parent;
            const float* lower = upper == own ? parent : own;
            SkinColourVertex ribbon[4] = {
                {upper[0] - 0.5f, upper[1], upper[2], RIBBON_COLOUR},
                {upper[0] + 0.5f, upper[1], upper[2], RIBBON_COLOUR},
                {lower[0] - 0.5f, lower[1], lower[2], RIBBON_COLOUR},
                {lower[0] + 0.5f, lower[1], lower[2], RIBBON_COLOUR},
            };
            device->DrawIndexedPrimitive(PrimitiveType::TriangleList, SKIN_LAYOUT_COLOUR, ribbon, 4, ribbonIndices, 6,
                                         0);
        }
        DrawBoneRibbons(child);
    }
}

// The detail is read again here because the method is public and may be called without Draw. The
// type test applies to the blob only; the flattened mesh is drawn for any owner that casts a
// shadow.
void TqSkinMeshD3D::DrawShadow() {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr || !owner->CastsShadow()) {
        return;
    }
    const int detail = SkinShadowDetail();
    if (detail == 1) {
        const int type = owner->GetThingType();
        if (type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_MONSTER) {
            DrawBlobShadow();
        }
    } else if (detail == 2) {
        DrawProjectedShadow();
    }
}

// Draws one textured square centred under the owner, lifted slightly off the foot height so it
// does not fight with the ground for depth. Half the collision radius is half the side: a radius
// of 40 gives a square 40 wide.
void TqSkinMeshD3D::DrawBlobShadow() {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    if (device == nullptr || owner == nullptr) {
        return;
    }
    if (!blobTextureLoaded) {
        blobTextureId = AddFigureTextureRef("shadow02.ink");
        blobTextureLoaded = true;
    }
    float p[3];
    owner->GetPosition(p);
    const float h = owner->GetCollisionRadius() * 0.5f;
    const float z = owner->GetFootHeight() + BLOB_LIFT;
    const SkinWorldVertex blob[4] = {
        {p[0] - h, p[1] + h, z, BLOB_COLOUR, 0.0f, 0.0f},
        {p[0] + h, p[1] + h, z, BLOB_COLOUR, 1.0f, 0.0f},
        {p[0] + h, p[1] - h, z, BLOB_COLOUR, 1.0f, 1.0f},
        {p[0] - h, p[1] - h, z, BLOB_COLOUR, 0.0f, 1.0f},
    };
    // The corners are listed around the square, but a strip needs them in zigzag order, hence 3
    // before 2; in plain order the two triangles would overlap and leave a gap.
    static const uint16_t blobIndices[4] = {0, 1, 3, 2};
    device->SetRenderState(RenderState::BlendEnable, 1u);
    SetModulateStage(*device);
    device->SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    // The blob tests depth but does not store it, so it cannot hide things drawn later at nearly
    // the same height.
    device->SetRenderState(RenderState::DepthWrite, 0u);
    device->SetRenderState(RenderState::AlphaRef, 1u);
    device->SetRenderState(RenderState::AlphaTestEnable, 1u);
    device->SetRenderState(RenderState::AlphaFunc, CompareFunc::GreaterEqual);
    device->SetTexture(0, GetFigureTexture(blobTextureId));
    device->DrawIndexedPrimitive(PrimitiveType::TriangleStrip, SKIN_LAYOUT_WORLD, blob, 4, blobIndices, 4, 0);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::BlendEnable, 0u);
    device->SetRenderState(RenderState::DepthEnable, 1u);
    device->SetRenderState(RenderState::DepthWrite, 1u);
    device->SetRenderState(RenderState::AlphaTestEnable, 0u);
}

// A point 24 above the feet gives 24 / 12 x 5 = 10, so it falls 10 further along x and y. Points
// at or below foot height are not shifted, and the result's height ignores the point's own.
void TqSkinMeshD3D::ShadowPoint(const float position[3], float footHeight, float lift, float out[3]) {
    const float above = (position[2] - footHeight) / 12.0f;
    const float t = (above > 0.0f ? above : 0.0f) * 5.0f;
    out[0] = position[0] + t;
    out[1] = position[1] + t;
    out[2] = footHeight + lift;
}

// Flattens each corner with ShadowPoint and draws the mesh in one plain colour. It needs vertices
// moved by Deform, but no lighting, since the vertex colours are not read.
void TqSkinMeshD3D::DrawProjectedShadow() {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    if (device == nullptr || owner == nullptr || geometry_ == nullptr) {
        return;
    }
    const float g = owner->GetFootHeight();
    // Blending stays off because the flattened mesh overlaps itself; blended, the overlaps would
    // show as darker patches.
    device->SetRenderState(RenderState::BlendEnable, 0u);
    device->SetRenderState(RenderState::DepthWrite, 0u);
    device->SetTexture(0, nullptr);
    for (const SkinCommand& command : geometry_->commands) {
        if (!IsSkinPolygon(command.kind)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        for (int k = 0; k < count; ++k) {
            float point[3];
            ShadowPoint(deformed_[corners.vertexIndices[k]].position, g, MESH_SHADOW_LIFT, point);
            shadowVertices_[k] = {point[0], point[1], point[2], SHADOW_COLOUR};
            indices_[k] = static_cast<uint16_t>(k);
        }
        device->DrawIndexedPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_COLOUR, shadowVertices_.data(),
                                     static_cast<uint32_t>(count), indices_.data(), static_cast<uint32_t>(count), 0);
    }
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::BlendEnable, 0u);
    device->SetRenderState(RenderState::DepthEnable, 1u);
    device->SetRenderState(RenderState::DepthWrite, 1u);
}

// Replaces at most two digits before the first dot, and everything from that dot on becomes
// ".ink". So abc12.ink with variant 7 gives abc7.ink, and a123.ink with variant 5 gives a15.ink.
// On failure out is not written.
bool TqSkinMeshD3D::MakeVariantName(const std::string& name, int variant, int modelId, std::string& out) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || name[dot - 1] < '0' || name[dot - 1] > '9') {
        return false;
    }
    if (variant < 0 || variant > 99) {
        return false;
    }
    size_t start = dot - 1;
    if (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') {
        --start;
    }
    std::string number;
    if (variant < 10) {
        // For the special model every one-digit variant shares the name ending in 0.
        number = modelId == ZERO_VARIANT_MODEL ? std::string("0") : std::to_string(variant);
    } else {
        // For the special model 60 to 69 map to 00 to 09, keeping two digits: variant 63 is shown
        // as 03. Its other two-digit variants are used unchanged.
        const int shown = modelId == ZERO_VARIANT_MODEL && variant >= 60 && variant <= 69 ? variant - 60 : variant;
        number.push_back(static_cast<char>('0' + shown / 10));
        number.push_back(static_cast<char>('0' + shown % 10));
    }
    std::string result = name.substr(0, start) + number + ".ink";
    if (result.size() > MAX_TEXTURE_NAME) {
        DebugLog("TqSkinMeshD3D::MakeVariantName : (WARNING) : variant %d of %s does not fit a texture name\n",
                 variant, name.c_str());
        return false;
    }
    out = result;
    return true;
}

// Works slot by slot, so a name without digits or a variant that cannot be loaded keeps its
// present texture while the others change. New names are built from the current ones, which still
// carry digits before the dot, so variants can be swapped repeatedly.
void TqSkinMeshD3D::LoadTexture(int variant) {
    variant_ = variant;
    if (geometry_ == nullptr) {
        return;
    }
    if (variant < 0 || variant > 99) {
        DebugLog("TqSkinMeshD3D::LoadTexture : (ERROR) : texture variant %d is not a one- or two-digit number\n",
                 variant);
        return;
    }
    // The early returns lie before this call and the loop only continues, so every opened bank
    // reaches the close at the end.
    OpenFigureTextureBank(CFigureCache::FigureFileName(modelId_));
    for (size_t slot = 0; slot < textureIds_.size(); ++slot) {
        std::string name;
        if (!MakeVariantName(textureNames_[slot], variant, modelId_, name)) {
            continue;
        }
        const int id = AddFigureTextureRef(name);
        if (id == -1) {
            continue;
        }
        // The new reference is taken before the old one is dropped; if both name the same texture,
        // its count does not fall to zero in between.
        RemoveFigureTextureRef(textureIds_[slot]);
        textureIds_[slot] = id;
        textureNames_[slot] = name;
    }
    CloseFigureTextureBank();
}
