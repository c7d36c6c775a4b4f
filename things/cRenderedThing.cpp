/*
 * Gives the things of the world their shared behaviour: creation from the figure table, drawing,
 * bounds, and tests for contact and push-out. Draw serves two passes chosen by shadowPass and
 * keeps matrices cached from the last change of placement, which the shadow code uses to project
 * its corners on the CPU. World bounds are rebuilt on demand: a flag marks them stale and
 * RefreshBounds, behind the height and box getters, brings them up to date. The sign of
 * collisionRadius decides how contact is tested, as a box when negative and as a circle when
 * positive. Many remaining methods are plain default answers.
 */
#include "things/cRenderedThing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/display/TextureStages.h"
#include "engine/figure/FigureTypeTable.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "engine/textures/CTextureAnimSet.h"
#include "engine/textures/CTextureManager.h"
#include "platform/gfx/RenderDevice.h"
#include "things/cActorList.h"
#include "things/detail/ThingQuads.h"
#include "ui/cInterfaceManager.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

// The index is ringStyle; Create stores the texture references in the same order.
constexpr const char* RING_TEXTURE_NAMES[3] = {"circle.ink", "circle2.ink", "circle3.ink"};
constexpr const char* MARKER_TEXTURE_NAME = "xmarker.ink";
// Figures wider than this get a ring scaled up with them.
constexpr float RING_BASE_RADIUS = 24.0f;
constexpr int32_t WIDE_RING_FIGURE = 8;
constexpr float WIDE_RING_SCALE = 2.0f;
// Carriers followed at most from an equipment object to the thing that
// finally holds it; a longer chain (a loop of carriers) stops there.
constexpr int MAX_CARRIER_CHAIN = 16;
constexpr float FLOATING_TEXT_HEIGHT = 80.0f;
constexpr float FLOATING_TEXT_MILLISECONDS = 1000.0f;

// Drawing: the blob shadow lies 2 units above the foot and reaches 30 % of
// the footprint's mean half size beyond it; the projected shadow lies 0.5
// above the foot.
constexpr float BLOB_SHADOW_LIFT = 2.0f;
constexpr float BLOB_SHADOW_GROWTH = 0.3f;
constexpr uint32_t BLOB_SHADOW_COLOUR = 0x00FFFFFFu;
constexpr float PROJECTED_SHADOW_LIFT = 0.5f;
constexpr float RING_HALF_SIZE = 20.0f;
constexpr float MARKER_HALF_SIZE = 15.0f;
constexpr uint32_t PATH_LINE_COLOUR = 0x00FFFFFFu;
// Corners in this layout are already in screen space with their reciprocal w, so the device
// applies no transform to them.
constexpr uint32_t SCREEN_LAYOUT =
    platform::gfx::VERTEX_XYZRHW | platform::gfx::VERTEX_DIFFUSE | platform::gfx::VERTEX_TEX1;

// Scenery, player characters and monsters get blob shadows.
bool HasBlobShadowType(int32_t type) {
    return type == THING_TYPE_SCENERY || type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_MONSTER;
}

// A colour component 0..1 (clamped) as a byte, truncated.
uint32_t TintByte(float component) {
    // The clamp keeps the result within 0 to 255, so that it cannot spill into a neighbouring
    // channel when the bytes are packed. 0.5 gives 127.
    ClampUnit(component);
    return static_cast<uint32_t>(component * 255.0f);
}

// Two things that stand on the ground and can be compared by their feet.
constexpr float STEP_HEIGHT = 66.0f;
// In OverlapsInHeight, something whose top is less than this above the other's foot does not count
// as an obstacle.
constexpr float HEAD_ROOM = 5.0f;
// What a push adds beyond touching, so the mover ends clear of the obstacle.
constexpr float PUSH_CLEARANCE = 2.0f;
// Takes the place of PUSH_CLEARANCE in the last case of ComputePushOut, where the wanted point is
// already past the face.
constexpr float PUSH_INSIDE_CLEARANCE = 4.0f;

bool IsGroundedType(int32_t type) {
    return type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_MONSTER;
}

Vector3 Normalised(const Vector3& v) {
    Vector3 copy = v;
    copy.Normalize();
    return copy;
}

}  // namespace

using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::RenderState;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;

// The last two lines do the work of SaveTint, so a RestoreTint with no SaveTint before it brings
// back the starting look.
cRenderedThing::cRenderedThing() {
    cachedPlacement.Identity();
    viewProjection.Identity();
    worldViewProjection.Identity();
    authority = IsNetworkClient() ? 0 : 1;
    savedLightingMode = lightingMode;
    packedTint = ColorToARGB(tint);
}

// Derived parts are gone by the time this runs, so a derived class must give up its own resources
// in its own destructor.
cRenderedThing::~cRenderedThing() { cRenderedThing::Release(); }

// Looks the mesh up by id on each call instead of keeping a pointer. Null without services or
// cache and for model id 0, so callers have to test the result.
CMesh* cRenderedThing::GetModel() const {
    cSystemServices* services = GetSystemServices();
    CModelCache* cache = services != nullptr ? services->GetModelCache() : nullptr;
    return cache != nullptr && modelId != 0 ? cache->Get(modelId) : nullptr;
}

// Swings between 1.0 and 1.2 with a period of about 1571 ms (2 pi / 0.004); time 0 gives 1.1. The
// sum is done in double because a float cannot hold large millisecond counts exactly.
float cRenderedThing::PulseScaleAt(uint32_t milliseconds) {
    const double t = static_cast<double>(milliseconds);
    return static_cast<float>(1.0 + 0.2 * (std::sin(t * 0.004) + 1.0) * 0.5);
}

void cRenderedThing::Update(float dt) {
    if (pulseOn) pulseScale = PulseScaleAt(GetSystemTime());
    if (textureAnims_) textureAnims_->Advance(static_cast<int>(dt));
    // Done on each update whether or not the thing moved, so the first bounds query afterwards
    // works from the current placement.
    InvalidateBounds();
}

// For an unknown figure type only the spawn point and a zero radius are set: Create does not run,
// so the thing gets no model, type or world here.
bool cRenderedThing::Spawn(const char* kindName, int32_t type, int32_t figureType, CWorld* owner,
                           const Vector3& position) {
    spawnPoint = position;
    const FigureTypeRecord* record = FindFigureType(figureType);
    if (record == nullptr) {
        collisionRadius = 0.0f;
        return false;
    }
    const bool created = Create(kindName, type, record->figurePath, owner, position);
    // The radius is set after Create because the from-model case measures the model that Create
    // has just loaded.
    collisionRadius = record->radius;
    if (record->radius == COLLISION_RADIUS_FROM_MODEL) {
        DebugLog("Model %i id %i lookUp %f Model %f\n", static_cast<int>(record->modelId), static_cast<int>(id),
                 static_cast<double>(record->radius), static_cast<double>(modelRadius));
        collisionRadius = ComputeModelRadius();
    }
    return created;
}

// Things without a figure load a model file; things with one load the ring and marker textures
// instead. The ring size goes by the figureTypeId member, which must be set before the call. The
// result is true even when no model was loaded, and GetModel then answers null if the id is still
// 0.
bool cRenderedThing::Create(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                            const Vector3& position) {
    cSystemServices* services = GetSystemServices();
    if (HasFigure() == 0) {
        int32_t loaded = 0;
        if (services != nullptr && modelFile != nullptr && services->LoadModel(modelFile, 0, loaded)) {
            modelId = loaded;
        }
        const CMesh* model = GetModel();
        modelRadius = model != nullptr ? model->GetSize() : 0.0f;
    } else {
        CTextureManager* textures = services != nullptr ? services->GetTextureManager() : nullptr;
        if (textures != nullptr) {
            for (int style = 0; style < 3; ++style) ringTextures[style] = textures->AddTextureRef(RING_TEXTURE_NAMES[style], 0);
            markerTexture = textures->AddTextureRef(MARKER_TEXTURE_NAME, 0);
        }
        if (const FigureTypeRecord* record = FindFigureType(figureTypeId)) {
            // A figure of radius 36 gets a ring scale of 36 / 24 = 1.5; smaller figures keep the
            // scale they had.
            if (record->radius > RING_BASE_RADIUS) ringScale = record->radius * (1.0f / RING_BASE_RADIUS);
        }
        // Comes after the radius rule so that it wins for this figure type whatever its radius.
        if (figureTypeId == WIDE_RING_FIGURE) ringScale = WIDE_RING_SCALE;
    }
    SetKindName(kindName);
    SetThingType(type);
    SetPosition(position);
    world = owner;
    // Other types lose their silhouette. Draw lets treasure through to DrawOccluded by its type,
    // with or without the flag.
    if (type != THING_TYPE_PLAYER_CHARACTER && type != THING_TYPE_MONSTER && type != THING_TYPE_TREASURE) {
        silhouette = 0;
    }
    // Until something else sets the ground height, a character or monster stands at the height
    // where it was created.
    SetGroundHeight(position.z);
    InvalidateBounds();
    return true;
}

// Clearing modelId and the animation pointer makes a second call do nothing, which matters because
// the destructor calls this again after an explicit release.
void cRenderedThing::Release() {
    if (modelId != 0) {
        if (cSystemServices* services = GetSystemServices()) services->ReleaseModel(modelId);
        modelId = 0;
    }
    name.clear();
    if (textureAnims_) {
        textureAnims_->Free();
        textureAnims_.reset();
    }
}

void cRenderedThing::Hook10(int32_t, int32_t) {}

void cRenderedThing::ProcessMessages() {}

void cRenderedThing::HideInfoBubble() {}

// The shadow pass draws only the shadow and the other pass colours and draws the model; the
// occluded drawing at the end is not tied to a pass. The order of the transform calls matters,
// since some steps read transform 0 back.
void cRenderedThing::Draw(CD3DRenderer& renderer) {
    // Writes the current animation texture into the model's commands, so it has to come before
    // DrawOpaque.
    if (!shadowPass) RebindTextureAnims();
    if (!visible) return;
    Matrix4 placement;
    GetPlacement(placement);
    // The first draw counts as a move. While the placement stays equal, the cached matrices and
    // view origin are kept, and GetScreenX and GetScreenY make up for any scrolling since.
    const bool moved = placementCached == 0 || !(placement == cachedPlacement);
    if (moved) {
        cachedPlacement = placement;
        placementCached = 1;
        const CWorldMapData* map = world != nullptr ? world->GetWorldMapData() : nullptr;
        viewOriginX = map != nullptr ? map->viewLeft : 0.0f;
        viewOriginY = map != nullptr ? map->viewTop : 0.0f;
        // Both kinds of shadow project with viewProjection, so it must be refreshed before the
        // shadow pass below.
        RefreshViewProjection(renderer);
    }
    Matrix4 identity;
    identity.Identity();
    renderer.SetTransform(0, identity);
    const sGameState* state = GetGameState();
    const int32_t shadowKind = state != nullptr ? state->shadowDetail : 0;
    if (shadowPass) {
        // Shadow detail 2 gives projected shadows and 1 gives blobs for the types that have them;
        // with any other value, or no game state, nothing is drawn.
        if (shadowKind == 2) {
            DrawProjectedShadow(renderer);
        } else if (shadowKind == 1 && HasBlobShadowType(thingType)) {
            DrawShadow(renderer);
        }
    } else {
        PrepareColour(renderer);
    }
    renderer.SetTransform(0, placement);
    // Reads transform 0 back from the renderer, so it must follow the line above; earlier it would
    // pick up the identity.
    if (moved) RefreshWorldViewProjection(renderer);
    if (!shadowPass) DrawOpaque(renderer);
    if (silhouette || thingType == THING_TYPE_TREASURE) DrawOccluded(renderer);
}

// Transform 1 is the view and 2 the projection. Multiply takes its result first, so this stores
// view x projection, the order for row vectors, which matches the translation in row 3 of
// GetPlacement.
void cRenderedThing::RefreshViewProjection(CD3DRenderer& renderer) {
    Matrix4 view;
    Matrix4 projection;
    renderer.GetTransform(1, view);
    renderer.GetTransform(2, projection);
    view.Multiply(viewProjection, projection);
}

void cRenderedThing::RefreshWorldViewProjection(CD3DRenderer& renderer) {
    Matrix4 worldTransform;
    renderer.GetTransform(0, worldTransform);
    worldTransform.Multiply(worldViewProjection, viewProjection);
}

CDrawnThing::DrawGroup cRenderedThing::GetDrawGroup() const {
    if (IsCreatureType(thingType)) return DrawGroup::Figure;
    return thingType == THING_TYPE_EQUIPMENT ? DrawGroup::Equipment : DrawGroup::Scenery;
}

// How far the map view has scrolled since viewProjection was cached. With viewOriginX 100 and
// viewLeft now 130 the result is -30, which the shadow projection takes as its shift. Without a
// map there is no shift.
int cRenderedThing::GetScreenX() const {
    const CWorldMapData* map = world != nullptr ? world->GetWorldMapData() : nullptr;
    return map != nullptr ? static_cast<int>(viewOriginX - map->viewLeft) : 0;
}

int cRenderedThing::GetScreenY() const {
    const CWorldMapData* map = world != nullptr ? world->GetWorldMapData() : nullptr;
    return map != nullptr ? static_cast<int>(viewOriginY - map->viewTop) : 0;
}

void cRenderedThing::DrawProjectedShadow(CD3DRenderer& renderer) {
    if (!castsShadow) return;
    BuildProjectedShadow();
    DrawUntextured(renderer);
}

// Flattens the placed model onto a plane just above the foot. The result goes into the mesh's own
// shadowVertices, so DrawUntextured has to use it before the next build on that mesh overwrites
// it.
void cRenderedThing::BuildProjectedShadow() {
    CMesh* model = GetModel();
    if (model == nullptr) return;
    Matrix4 placement;
    GetPlacement(placement);
    model->TransformVertices(placement);
    const float h = GetFootHeight() + PROJECTED_SHADOW_LIFT;
    const size_t count = std::min(model->transformedPositions.size(), model->shadowVertices.size());
    for (size_t v = 0; v < count; ++v) {
        const Vector3& p = model->transformedPositions[v];
        // Each 12 units above the plane shift the shadow by 5 in both x and y: a vertex 24 above
        // it moves by 10. Vertices below the plane are clamped to no shift, otherwise they would
        // slide the opposite way.
        const float k = std::max(0.0f, (p.z - h) * (1.0f / 12.0f)) * 5.0f;
        ShadowVertex& shadow = model->shadowVertices[v];
        shadow.x = p.x + k;
        shadow.y = p.y + k;
        shadow.z = h;
    }
}

void cRenderedThing::DrawUntextured(CD3DRenderer& renderer) {
    CMesh* model = GetModel();
    platform::gfx::RenderDevice* device = renderer.GetDevice();
    if (model == nullptr || device == nullptr) return;
    platform::gfx::ViewportDesc viewport;
    device->GetViewport(viewport);
    const int screenX = GetScreenX();
    const int screenY = GetScreenY();
    device->SetTexture(0, nullptr);
    // Kept between calls to save allocations and shared by all things, so this method must stay on
    // one thread.
    static std::vector<ScreenVertex> corners;
    for (const MeshCommand& command : model->commands) {
        if (command.type == MESH_COMMAND_IGNORED || command.type == MESH_COMMAND_SET_TEXTURE) continue;
        const bool list = command.type == MESH_COMMAND_TRIANGLE_LIST;
        // An unknown command or one without triangles ends the whole shadow, while the two types
        // above are merely skipped. Batches already sent stay drawn.
        if ((!list && command.type != MESH_COMMAND_TRIANGLE_STRIP) || !command.triangles) return;
        const std::vector<uint16_t>& indices = command.triangles->indices;
        // A list is cut to whole triangles: 10 indices draw 9. A strip needs no such cut.
        const size_t count = list ? indices.size() - indices.size() % 3 : indices.size();
        corners.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // An index past the shadow vertices would read outside the array, so drawing stops
            // there.
            if (indices[i] >= model->shadowVertices.size()) return;
            const ShadowVertex& shadow = model->shadowVertices[indices[i]];
            corners[i] = ProjectToViewport(viewProjection, Vector3(shadow.x, shadow.y, shadow.z), viewport, screenX,
                                           screenY);
            corners[i].colour = shadow.colour;
        }
        device->DrawPrimitive(list ? platform::gfx::PrimitiveType::TriangleList
                                   : platform::gfx::PrimitiveType::TriangleStrip,
                              SCREEN_LAYOUT, corners.data(), static_cast<uint32_t>(count), 0);
    }
}

void cRenderedThing::DrawShadow(CD3DRenderer& renderer) {
    if (!castsShadow) return;
    platform::gfx::RenderDevice* device = renderer.GetDevice();
    if (device == nullptr) return;
    Vector3 quad[4];
    ComputeShadowQuad(quad);
    const float height = GetFootHeight() + BLOB_SHADOW_LIFT;
    // Replaces the height that the placement gave each corner, so the blob lies flat even under a
    // tilted thing.
    for (Vector3& corner : quad) corner.z = height;
    const int texture = renderer.GetBlobShadowTexture();
    CTextureManager* textures = renderer.GetTextureManager();

    platform::gfx::ViewportDesc viewport;
    device->GetViewport(viewport);
    static constexpr float U[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float V[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    ScreenVertex corners[4];
    for (int c = 0; c < 4; ++c) {
        corners[c] = ProjectToViewport(viewProjection, quad[c], viewport, GetScreenX(), GetScreenY());
        corners[c].colour = BLOB_SHADOW_COLOUR;
        corners[c].tu = U[c];
        corners[c].tv = V[c];
    }
    // The corners run around the quad, but a strip needs them in zigzag: 0, 1, 3, 2 gives the
    // triangles 0-1-3 and 1-3-2.
    static const uint16_t strip[4] = {0, 1, 3, 2};
    device->SetRenderState(RenderState::BlendEnable, 1u);
    device->SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    // With GreaterEqual below, texels whose alpha is 0 are dropped before blending.
    device->SetRenderState(RenderState::AlphaRef, 1u);
    device->SetRenderState(RenderState::AlphaTestEnable, 1u);
    device->SetRenderState(RenderState::AlphaFunc, CompareFunc::GreaterEqual);
    // The blob is tested against depth but leaves none behind, so it cannot hide what is drawn
    // later at the same spot.
    device->SetRenderState(RenderState::DepthWrite, 0u);
    // The vertex colour is white without alpha: the texture gives the
    // shadow its colour and its opacity.
    SetModulateStage(*device);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    device->SetTexture(0, textures != nullptr ? textures->getD3DTexture(texture) : nullptr);
    device->DrawIndexedPrimitive(platform::gfx::PrimitiveType::TriangleStrip, SCREEN_LAYOUT, corners, 4, strip, 4, 0);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::BlendEnable, 0u);
    device->SetRenderState(RenderState::DepthEnable, 1u);
    device->SetRenderState(RenderState::DepthWrite, 1u);
}

// Takes the footprint from the model's box, else from the stored quad, and places it in the world.
// The stored quad is used at its own size, without the growth.
void cRenderedThing::ComputeShadowQuad(Vector3 (&quad)[4]) const {
    Vector3 footprint[4];
    const CMesh* model = GetModel();
    if (model != nullptr && model->box) {
        for (int c = 0; c < 4; ++c) footprint[c] = model->box->corners[c];
        // With sides of 40 and 20 the growth is (40 + 20) x 0.5 x 0.3 = 9 units outward in both x
        // and y.
        const float f = (std::fabs(footprint[0].x - footprint[1].x) + std::fabs(footprint[1].y - footprint[2].y)) *
                        0.5f * BLOB_SHADOW_GROWTH;
        // The signs rely on the order of the box corners: 0 at high x and high y, 1 at low x and
        // high y, 2 at low x and low y, 3 at high x and low y. Another order would shrink or twist
        // the quad.
        quad[0] = footprint[1] + Vector3(-f, f, 0.0f);
        quad[1] = footprint[0] + Vector3(f, f, 0.0f);
        quad[2] = footprint[3] + Vector3(f, -f, 0.0f);
        quad[3] = footprint[2] + Vector3(-f, -f, 0.0f);
    } else if (useStoredShadowQuad) {
        for (int c = 0; c < 4; ++c) quad[c] = storedShadowQuad[c];
    } else {
        // With no footprint all corners coincide, so the quad has no area. The early return skips
        // the placement.
        for (Vector3& corner : quad) corner = Vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    Matrix4 placement;
    GetPlacement(placement);
    for (Vector3& corner : quad) {
        const Vector3 local = corner;
        placement.TransformPoint(corner, local.x, local.y, local.z);
    }
}

void cRenderedThing::PrepareColour(CD3DRenderer& renderer) {
    switch (lightingMode) {
    case LIGHTING_FLAT:
        SetThingModelColour(renderer, *this, ColorToARGB(tint));
        break;
    case LIGHTING_TINT:
        ApplyTintToModel(renderer);
        break;
    case LIGHTING_LIT:
        // Normals are rebuilt before the light uses them; the default case lights with the normals
        // the model already has.
        UpdateThingModelNormals(renderer, *this);
        renderer.LightThingModel(*this, world != nullptr ? world->GetLightList() : nullptr);
        break;
    default:
        renderer.LightThingModel(*this, world != nullptr ? world->GetLightList() : nullptr);
        break;
    }
}

// Despite the name, the tint member plays no part here; LIGHTING_FLAT uses that one. Each vertex
// gets brightness x the world's figure light x its own prelight colour: 1 x 0.5 x 0.8 becomes byte
// 102. Without a world the light is white.
void cRenderedThing::ApplyTintToModel(CD3DRenderer&) {
    CMesh* model = GetModel();
    if (model == nullptr) return;
    const ColorValue light = world != nullptr ? world->figureLightColour : ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    // Alpha does not go through TintByte and its clamp, so it must already lie within 0 to 1.
    const uint32_t a = static_cast<uint32_t>(alpha * 255.0f);
    const size_t count = std::min(model->vertices.size(), model->prelightColours.size());
    for (size_t v = 0; v < count; ++v) {
        const ColorValue& own = model->prelightColours[v];
        const uint32_t r = TintByte(brightness * light.r * own.r);
        const uint32_t g = TintByte(brightness * light.g * own.g);
        const uint32_t b = TintByte(brightness * light.b * own.b);
        model->vertices[v].diffuse = a << 24 | r << 16 | g << 8 | b;
    }
}

void cRenderedThing::DrawOccluded(CD3DRenderer& renderer) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->gameMode == GAME_MODE_FRONT_END) return;
    // Treasure shows through at any detail setting; other things need actor detail 2.
    if (state->actorDetail == 2 || thingType == THING_TYPE_TREASURE) renderer.DrawModelOccluded(*this);
}

void cRenderedThing::DrawOpaque(CD3DRenderer& renderer) { renderer.DrawModelOpaque(*this); }

int32_t cRenderedThing::GetRingTexture() const {
    return ringStyle >= 0 && ringStyle < 3 ? ringTextures[ringStyle] : -1;
}

// The ring shows when it is switched on for this thing or when the indicators setting covers all
// creatures. No transform is set here, unlike in DrawPulsingMarker, so the one that places the
// ring must be in force at the call.
void cRenderedThing::DrawIndicatorRing(CD3DRenderer& renderer) {
    const sGameState* state = GetGameState();
    const bool indicated = state != nullptr && state->indicators != 0 && IsCreatureType(thingType);
    if (!ringShown && !indicated) return;
    platform::gfx::RenderDevice* device = renderer.GetDevice();
    CTextureManager* textures = renderer.GetTextureManager();
    const int32_t texture = GetRingTexture();
    if (device == nullptr || texture == -1) return;
    // A scale of 1.5 gives a half size of 30, which pulsing stretches to at most 36.
    float half = RING_HALF_SIZE * ringScale;
    if (pulseOn == 1) half *= pulseScale;
    DrawGroundSquare(*device, textures != nullptr ? textures->getD3DTexture(texture) : nullptr, half,
                     ColorToARGB(ringColour));
}

// Reads the clock itself instead of pulseScale, so the marker pulses between half sizes 15 and 18
// even while pulseOn is off. Transform 0 is left at the marker's point, and whatever is drawn next
// has to set its own.
void cRenderedThing::DrawPulsingMarker(CD3DRenderer& renderer, const Vector3& point) {
    platform::gfx::RenderDevice* device = renderer.GetDevice();
    CTextureManager* textures = renderer.GetTextureManager();
    if (device == nullptr) return;
    Matrix4 translation;
    translation.Identity();
    translation.PreTranslate(point.x, point.y, point.z);
    renderer.SetTransform(0, translation);
    ColorValue colour = ringColour;
    colour.a = markerOpacity;
    DrawGroundSquare(*device, textures != nullptr ? textures->getD3DTexture(markerTexture) : nullptr,
                     MARKER_HALF_SIZE * PulseScaleAt(GetSystemTime()), ColorToARGB(colour));
}

void cRenderedThing::DebugDrawPath(CD3DRenderer& renderer, const CPath& path) {
    const sGameState* state = GetGameState();
    platform::gfx::RenderDevice* device = renderer.GetDevice();
    if (state == nullptr || state->renderDebugKeys == 0 || device == nullptr) return;
    struct LineVertex {
        float x, y, z;
        uint32_t colour;
    };
    LineVertex points[CPath::MAX_WAYPOINTS];
    uint32_t count = 0;
    // The array has a fixed size, so a longer path is drawn only up to MAX_WAYPOINTS points.
    for (const sPathWaypoint* waypoint = path.head; waypoint != nullptr && count < CPath::MAX_WAYPOINTS;
         waypoint = waypoint->next) {
        points[count++] = {waypoint->position.x, waypoint->position.y, waypoint->position.z, PATH_LINE_COLOUR};
    }
    if (count < 2) return;
    device->SetTexture(0, nullptr);
    device->DrawPrimitive(platform::gfx::PrimitiveType::LineStrip,
                          platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE, points, count, 0);
}

// The base class stores nothing, and that counts as success in both directions.
bool cRenderedThing::LoadFile(cFileHandle*, CWorld*) { return true; }

bool cRenderedThing::SaveFile(cFileHandle*) { return true; }

void cRenderedThing::SetPosition(const Vector3& p) { CPointMass::SetPosition(p); }

void cRenderedThing::GetPosition(Vector3& out) const { out = position; }

Vector3& cRenderedThing::GetVisualPosition(Vector3& out) const {
    GetPosition(out);
    return out;
}

// The first row is the point mass's up axis, the second its forward axis and
// the third its right axis (second x first).
Vector3& cRenderedThing::GetRightVector(Vector3& out) const {
    out = right;
    return out;
}

// Answers the forward axis, not up. Together with GetForwardVector, which answers up, it follows
// the rows of the placement matrix: right, forward, up.
Vector3& cRenderedThing::GetUpVector(Vector3& out) const {
    out = forward;
    return out;
}

// For the direction the thing faces use GetUpVector; this is the axis that points up out of the
// thing.
Vector3& cRenderedThing::GetForwardVector(Vector3& out) const {
    out = up;
    return out;
}

// Up is fixed to +z, so the direction must not be vertical: the cross product for the right axis
// would then be zero.
void cRenderedThing::SetForward(const Vector3& direction) { SetOrientation(Vector3(0.0f, 0.0f, 1.0f), direction); }

// The first argument is up and the second forward. They should be at right angles, since neither
// is corrected against the other and right is not normalised afterwards. Forward (0, 1, 0) with up
// (0, 0, 1) gives right (1, 0, 0).
void cRenderedThing::SetOrientation(const Vector3& first, const Vector3& second) {
    up = Normalised(first);
    forward = Normalised(second);
    right = CrossProduct(forward, up);
    orientation.Identity();
    orientation[0] = Vector4(right.x, right.y, right.z, 0.0f);
    orientation[1] = Vector4(forward.x, forward.y, forward.z, 0.0f);
    orientation[2] = Vector4(up.x, up.y, up.z, 0.0f);
}

void cRenderedThing::GetExtents(Vector3& minimum, Vector3& maximum) {
    CBoundingBox box;
    GetBoundsCopy(box);
    // The box fills the maximum first, the reverse of this method's own parameter order.
    box.GetExtents(maximum, minimum);
}

int32_t cRenderedThing::GetOwnerId() const { return -1; }

void cRenderedThing::SetOwnerId(int32_t) {}

int32_t cRenderedThing::HasFigure() const { return static_cast<int32_t>(figureWord); }

int32_t cRenderedThing::SetLightingMode(int32_t mode) {
    lightingMode = mode;
    return mode;
}

bool cRenderedThing::IsDown() const { return false; }

bool cRenderedThing::BlocksPathNodes() const { return false; }

void cRenderedThing::GetBoundsCopy(CBoundingBox& out) {
    RefreshBounds();
    out = worldBox;
}

// Grows only the caller's copy; the cached world box stays as it is.
bool cRenderedThing::GetExpandedBounds(CBoundingBox& out, float margin) {
    GetBoundsCopy(out);
    out.Inflate(margin);
    return true;
}

bool cRenderedThing::GetBoundingBox(CBoundingBox& out) {
    GetBoundsCopy(out);
    return true;
}

void cRenderedThing::DebugDrawBounds(CD3DRenderer&) {}

// Half the longer horizontal side of the unplaced box, so turning the thing does not change it: 60
// by 40 gives 30. Height is ignored, and a missing model or box gives 0.
float cRenderedThing::ComputeModelRadius() {
    const CMesh* model = GetModel();
    if (model == nullptr || !model->box) return 0.0f;
    Vector3 maximum;
    Vector3 minimum;
    model->box->GetExtents(maximum, minimum);
    return std::max(maximum.x - minimum.x, maximum.y - minimum.y) * 0.5f;
}

bool cRenderedThing::RebindTextureAnims() {
    if (!textureAnims_) return true;
    cSystemServices* services = GetSystemServices();
    CModelCache* cache = services != nullptr ? services->GetModelCache() : nullptr;
    CMesh* model = cache != nullptr && modelId != 0 ? cache->Get(modelId) : nullptr;
    if (model == nullptr || textureAnims_->GetCurrentFrame() < 0) return true;
    const int texture = textureAnims_->GetTextureRef(textureAnims_->GetCurrentTextureIndex());
    // One texture goes into all the set-texture commands, so the whole model shows the same
    // animation frame.
    for (MeshCommand& command : model->commands) {
        if (command.type == MESH_COMMAND_SET_TEXTURE) command.textureId = texture;
    }
    return true;
}

void cRenderedThing::SetHighlight(int32_t, bool) {}

bool cRenderedThing::BothPlayerCharacters(const cRenderedThing* other) const {
    return other != nullptr && thingType == THING_TYPE_PLAYER_CHARACTER &&
           other->thingType == THING_TYPE_PLAYER_CHARACTER;
}

void cRenderedThing::InvalidateBounds() { boundsValid = 0; }

bool cRenderedThing::IsNonBlocking() const { return false; }

// Without a model box the former worldBox stays, and RefreshBounds takes its heights from that.
void cRenderedThing::ReloadModelBounds() {
    const CMesh* model = GetModel();
    if (model == nullptr || !model->box) return;
    // Starts again from the model's own box each time; transforming the old world box would add up
    // the placements.
    worldBox = *model->box;
    Matrix4 placement;
    GetPlacement(placement);
    worldBox.Transform(placement);
}

// Stores the angle alone. The axes that GetPlacement reads change only through SetForward,
// SetOrientation and SetTransform.
float cRenderedThing::SetFacing(float angle) {
    facing = angle;
    return angle;
}

float cRenderedThing::GetFacing() const { return facing; }

void cRenderedThing::ForgetSceneLights() {}

// A marker for things without hit points, which callers must tell apart from a real count.
int32_t cRenderedThing::GetHitPoints() const { return NO_HIT_POINTS; }

uint64_t cRenderedThing::GetTypeMask() const { return 0; }

const char* cRenderedThing::GetUniqueTag() const { return nullptr; }

bool cRenderedThing::IsOpen() const { return false; }

int32_t cRenderedThing::GetObstructionState() const { return -1; }

bool cRenderedThing::IsBlockingObstruction() const { return false; }

bool cRenderedThing::IsDoor() const { return false; }

// On false the array is left unwritten, so callers must not read it.
bool cRenderedThing::GetObstructionPathNodes(int32_t out[2]) const {
    static_cast<void>(out);
    return false;
}

bool cRenderedThing::IsContainer() const { return false; }

const sItemRecord* cRenderedThing::GetEquipmentRecord() const { return nullptr; }

bool cRenderedThing::HasGameEffect(int32_t effectType) const {
    static_cast<void>(effectType);
    return false;
}

int32_t cRenderedThing::GetRecordedLevel() const { return -1; }

void cRenderedThing::LeaveStoryItems() {}

const cAnimatingThing* cRenderedThing::AsAnimating() const { return nullptr; }

void cRenderedThing::PositionChanged() {
    // A thing that is in no registry yet has nobody to tell.
    if (registry != nullptr) registry->NoteMoved(*this);
}

// The target keeps the caller's value when the answer is false; GetPendingAction treats its
// outputs the same way.
bool cRenderedThing::GetRulesTarget(int32_t& target) const {
    static_cast<void>(target);
    return false;
}

void cRenderedThing::ClearRulesTarget() {}

bool cRenderedThing::GetPendingAction(int32_t& action, int32_t& argument) const {
    static_cast<void>(action);
    static_cast<void>(argument);
    return false;
}

// A std::string must not be assigned from a null pointer, so null becomes an empty name.
void cRenderedThing::SetKindName(const char* text) { name = text != nullptr ? text : ""; }

// Applies the radius rule of Spawn to a thing that already exists. Ids of 0 or less are not looked
// up and give radius 0; for the from-model case the model must be loaded.
void cRenderedThing::SetCollisionRadius(int32_t figureType) {
    const FigureTypeRecord* record = figureType > 0 ? FindFigureType(figureType) : nullptr;
    if (record == nullptr) {
        collisionRadius = 0.0f;
        return;
    }
    collisionRadius = record->radius;
    if (record->radius == COLLISION_RADIUS_FROM_MODEL) {
        DebugLog("Model %i id %i lookUp %f Model %f\n", static_cast<int>(record->modelId), static_cast<int>(id),
                 static_cast<double>(record->radius), static_cast<double>(modelRadius));
        collisionRadius = ComputeModelRadius();
    }
}

// Characters and monsters use the ground beneath them, which may differ from their own z.
// Equipment takes the foot of whoever finally holds it, and everything else uses its position.
float cRenderedThing::GetFootHeight() const {
    if (IsGroundedType(thingType)) return groundHeight;
    if (thingType != THING_TYPE_EQUIPMENT) return position.z;
    const cRenderedThing* equipment = this;
    // Walks up the owners while they are equipment themselves: an item inside a bag carried by a
    // monster ends at the monster's ground height. With no carrier found, or after 16 steps, the
    // height of the last item reached is used.
    for (int step = 0; step < MAX_CARRIER_CHAIN && equipment->registry != nullptr; ++step) {
        const cRenderedThing* carrier = equipment->registry->FindById(static_cast<ThingId>(equipment->GetOwnerId()));
        if (carrier == nullptr) break;
        if (carrier->thingType != THING_TYPE_EQUIPMENT) {
            return IsGroundedType(carrier->thingType) ? carrier->groundHeight : carrier->position.z;
        }
        equipment = carrier;
    }
    return equipment->position.z;
}

float cRenderedThing::GetTopHeight() {
    RefreshBounds();
    return top;
}

float cRenderedThing::GetBottomHeight() {
    RefreshBounds();
    return bottom;
}

float cRenderedThing::GetCentreHeight() {
    RefreshBounds();
    return centre;
}

// The box and the three heights are rebuilt together, so they always belong to the same placement.
// The centre is midway between bottom and top, not the z of the position.
void cRenderedThing::RefreshBounds() {
    if (boundsValid) return;
    ReloadModelBounds();
    boundsValid = 1;
    top = worldBox.corners[0].z;
    bottom = worldBox.corners[0].z;
    for (const Vector3& corner : worldBox.corners) {
        top = std::max(top, corner.z);
        bottom = std::min(bottom, corner.z);
    }
    centre = (top + bottom) * 0.5f;
}

// The rows are right, forward, up and position, with w 1 only in the last, so that points are
// translated and directions are not.
void cRenderedThing::GetPlacement(Matrix4& out) const {
    Vector3 axis;
    GetRightVector(axis);
    out[0] = Vector4(axis.x, axis.y, axis.z, 0.0f);
    GetUpVector(axis);
    out[1] = Vector4(axis.x, axis.y, axis.z, 0.0f);
    GetForwardVector(axis);
    out[2] = Vector4(axis.x, axis.y, axis.z, 0.0f);
    GetPosition(axis);
    out[3] = Vector4(axis.x, axis.y, axis.z, 1.0f);
}

// The reverse of GetPlacement. Row 0 is not read: SetOrientation derives right from the other two
// rows and normalises them, so scale and mirroring in the matrix are lost.
void cRenderedThing::SetTransform(const Matrix4& m) {
    SetPosition(Vector3(m[3].x, m[3].y, m[3].z));
    SetOrientation(Vector3(m[2].x, m[2].y, m[2].z), Vector3(m[1].x, m[1].y, m[1].z));
}

// The tint is packed into one byte per channel, so RestoreTint brings it back only to that
// precision.
void cRenderedThing::SaveTint() {
    savedLightingMode = lightingMode;
    packedTint = ColorToARGB(tint);
}

void cRenderedThing::RestoreTint() {
    SetLightingMode(savedLightingMode);
    ColorFromARGB(tint, packedTint);
    if (registry == nullptr) return;
    // The restored look carries no highlight, so those still switched on in the registry are
    // applied again on top.
    for (int32_t type = 0; type < cActorList::HIGHLIGHT_TYPES; ++type) {
        if (registry->IsHighlighted(type)) SetHighlight(type, true);
    }
}

// Shows the text for one second at the screen point 80 units above the thing. It projects with the
// game state's world, not with the thing's own world member.
void cRenderedThing::ShowFloatingText(const char* text, int32_t red, int32_t green, int32_t blue, bool flag) {
    const sGameState* state = GetGameState();
    cInterfaceManager* interface = GetInterfaceManager();
    if (state == nullptr || state->world == nullptr || interface == nullptr) return;
    Vector3 above;
    GetPosition(above);
    above.z += FLOATING_TEXT_HEIGHT;
    Vector3 screen;
    state->world->WorldToView(above, screen);
    // Pure white counts as no tint at all.
    const bool tinted = !(red == 255 && green == 255 && blue == 255);
    interface->ShowMessage(text, static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y),
                           FLOATING_TEXT_MILLISECONDS, static_cast<float>(red), static_cast<float>(green),
                           static_cast<float>(blue), tinted, flag);
}

// The old set goes first, so a failed load leaves the thing without any animation. The new one is
// installed only once it has loaded.
bool cRenderedThing::LoadTextureAnimSet(const char* setName) {
    if (textureAnims_) {
        textureAnims_->Free();
        textureAnims_.reset();
    }
    std::unique_ptr<CTextureAnimSet> set(new (std::nothrow) CTextureAnimSet());
    if (!set) return false;
    if (!set->Load(setName)) return false;
    set->NextFrame();
    cSystemServices* services = GetSystemServices();
    set->LoadTextures(services != nullptr ? services->GetTextureManager() : nullptr);
    textureAnims_ = std::move(set);
    return true;
}

// A horizontal test: z is ignored. Touching is not contact, so radii 20 and 10 meet only below a
// distance of 30. Radius 0 takes the box path here, while Overlaps and OverlapsWithMargin treat it
// as a circle.
bool cRenderedThing::IntersectsSphere(float x, float y, float z, float r) {
    static_cast<void>(z);
    if (collisionRadius > 0.0f) {
        const float reach = collisionRadius + r;
        const float dx = position.x - x;
        const float dy = position.y - y;
        if (!(std::fabs(dx) < reach && std::fabs(dy) < reach)) return false;
        return dx * dx + dy * dy < reach * reach;
    }
    CBoundingBox grown;
    GetExpandedBounds(grown, r);
    // Passing the thing's own centre height in place of z keeps the height from deciding the box
    // test.
    return grown.ContainsPoint(x, y, GetCentreHeight());
}

bool cRenderedThing::OverlapsWithMargin(cRenderedThing& other, float margin) {
    const bool boxHere = collisionRadius < 0.0f;
    const bool boxThere = other.collisionRadius < 0.0f;
    if (boxHere && boxThere) {
        CBoundingBox mine;
        CBoundingBox theirs;
        // Both boxes grow, so the margin counts twice here but once in the circle cases.
        GetExpandedBounds(mine, margin);
        other.GetExpandedBounds(theirs, margin);
        return mine.OverlapsCorners(theirs.corners);
    }
    if (boxHere) {
        CBoundingBox grown;
        GetExpandedBounds(grown, other.collisionRadius + margin);
        return grown.ContainsPoint(other.position.x, other.position.y, other.position.z);
    }
    // Swaps the roles so that the box is on this side; the second call ends in the branch above.
    if (boxThere) return other.OverlapsWithMargin(*this, margin);
    const Vector3 d = other.position - position;
    // Unlike IntersectsSphere this measures in three dimensions, and touching counts.
    return d.Length() <= collisionRadius + other.collisionRadius + margin;
}

bool cRenderedThing::Overlaps(cRenderedThing& other) {
    if (collisionRadius < 0.0f) {
        if (other.collisionRadius < 0.0f) {
            CBoundingBox mine;
            CBoundingBox theirs;
            GetBoundsCopy(mine);
            other.GetBoundsCopy(theirs);
            return mine.OverlapsCorners(theirs.corners);
        }
        // The other thing is a circle here, so the swapped call goes straight to its last line and
        // cannot come back.
        return other.Overlaps(*this);
    }
    return other.IntersectsSphere(position.x, position.y, position.z, collisionRadius);
}

// Tells whether two things that touch in plan also meet in height, where h is the level compared
// with the other's foot. Between creatures, one more than a step away from its own foot height,
// such as high in the air, does not count.
bool cRenderedThing::OverlapsInHeight(cRenderedThing& other, float h) {
    const float foot = other.GetFootHeight();
    if (IsCreatureType(thingType) && IsCreatureType(other.thingType)) {
        if (std::fabs(other.position.z - foot) >= STEP_HEIGHT) return false;
        return std::fabs(foot - h) < STEP_HEIGHT;
    }
    RefreshBounds();
    if (top - foot < HEAD_ROOM) return false;
    // Something that begins more than a step above the foot can be passed under: with the foot at
    // 0, a bottom at 70 does not block.
    if (bottom - foot > STEP_HEIGHT) return false;
    return static_cast<int>(std::fabs(foot - h)) < static_cast<int>(STEP_HEIGHT);
}

// Gives the shift to add to the wanted point so that the mover ends clear of this thing, or zero
// when they do not touch. Circles push straight away from the centre; boxes push out through a
// face found with two segment tests.
Vector3& cRenderedThing::ComputePushOut(Vector3& out, cRenderedThing& mover, const Vector3& wanted) {
    out = Vector3(0.0f, 0.0f, 0.0f);
    const float r = mover.collisionRadius;
    if (collisionRadius >= 0.0f) {
        const float reach = collisionRadius + r;
        const float dx = wanted.x - position.x;
        const float dy = wanted.y - position.y;
        const float n = std::sqrt(dx * dx + dy * dy);
        // Written as a negation so that a distance that is not a number also counts as no contact.
        if (!(n < reach)) return out;
        // Standing exactly on the centre gives no direction: push along +x.
        if (n == 0.0f) {
            out = Vector3(reach + PUSH_CLEARANCE, 0.0f, 0.0f);
            return out;
        }
        // With reach 30 and the mover 24 away along x, the factor is 8 / 24 and the shift 8, which
        // leaves it 32 away: reach plus clearance.
        const float length = (reach + PUSH_CLEARANCE - n) / n;
        out = Vector3(dx * length, dy * length, 0.0f);
        return out;
    }

    CBoundingBox box;
    if (HasFigure() != 0) {
        GetBoundingBox(box);
    } else {
        RefreshBounds();
        box = worldBox;
    }
    Vector3 maximum;
    Vector3 minimum;
    box.GetExtents(maximum, minimum);
    // The extents grow by the mover's radius, so the mover can be treated as a point from here on.
    const float minX = minimum.x - r;
    const float maxX = maximum.x + r;
    const float minY = minimum.y - r;
    const float maxY = maximum.y + r;
    if (wanted.x < minX || wanted.x > maxX || wanted.y < minY || wanted.y > maxY) return out;

    const float toMinX = wanted.x - minX;
    const float toMaxX = maxX - wanted.x;
    const float toMinY = wanted.y - minY;
    const float toMaxY = maxY - wanted.y;
    const float z0 = (minimum.z + maximum.z) * 0.5f;
    Vector3 side(wanted.x, wanted.y, z0);
    // Picks the nearest side of the grown extents. For x and y from 0 to 100, radius 10 and the
    // point (95, 50), the distance of 15 to x = 110 wins.
    if (std::min(toMinX, toMaxX) < std::min(toMinY, toMaxY)) {
        side.x = toMinX <= toMaxX ? minX : maxX;
    } else {
        side.y = toMinY <= toMaxY ? minY : maxY;
    }

    Vector3 hit1;
    Vector3 normal1;
    bool crossed = false;
    const Vector3 centre(position.x, position.y, z0);
    // The extents enclose a box that may be turned, so this segment toward the thing's position
    // finds the real face and its normal. Without a crossing there is nothing to push from.
    if (!box.IntersectSegment(side, centre, hit1, normal1, crossed, true, false) || !crossed) return out;
    // Takes the height of the first hit so that the second test and the resulting shift stay level
    // with it.
    const Vector3 target(wanted.x, wanted.y, hit1.z);
    const Vector3 entry = target + normal1 * r;
    Vector3 hit2;
    Vector3 normal2;
    if (!box.IntersectSegment(entry, target, hit2, normal2, crossed, true, false)) return out;
    if (crossed) {
        const Vector3 w = target - hit2;
        float k = w.Length();
        // The arithmetic takes the normals as pointing into the box, so pushes run against them. k
        // is then the distance still left outside the face, and it turns negative when the point
        // lies on the inner side.
        if (w * normal2 > 0.0f) k = -k;
        // With radius 10 and the point 4 outside the face the shift is 10 - 4 + 2 = 8, leaving the
        // mover 12 from it.
        out = normal2 * -(r - k + PUSH_CLEARANCE);
    } else {
        // No face between the two points: go back to the first hit, then a radius and a wider
        // clearance beyond it.
        out = (hit1 - target) - normal1 * (r + PUSH_INSIDE_CLEARANCE);
    }
    return out;
}

// Checks against the player characters, monsters and creatures of the game state's world. Without
// a world the place counts as free.
bool cRenderedThing::IsPlacementFree() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return true;
    const cActorList& things = state->world->GetActorList();
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_MONSTER, THING_TYPE_CREATURE}) {
        // Relies on things of one type standing together in the list: the walk ends at the first
        // thing of another type.
        for (cRenderedThing* thing = things.GetFirstOfType(type); thing != nullptr && thing->thingType == type;
             thing = thing->next) {
            if (IntersectsSphere(thing->position.x, thing->position.y, thing->position.z, thing->collisionRadius)) {
                return false;
            }
        }
    }
    return true;
}

bool cRenderedThing::IsOverlappingAny() {
    // Asks the thing's own world, unlike IsPlacementFree; a thing without one overlaps nothing.
    return world != nullptr && world->GetActorList().IsOverlappingAny(*this);
}
