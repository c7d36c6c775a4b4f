#include "things/cRenderedThing.h"

#include <cstring>

#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "world/CWorld.h"

cRenderedThing::cRenderedThing() {
    placement_.Identity();
    screenTransform.Identity();
}

cRenderedThing::~cRenderedThing() {
    cSystemServices* services = GetSystemServices();
    if (holdsModel_ && services != nullptr) services->ReleaseModel(modelId);
}

bool cRenderedThing::Create(const char* thingName, int32_t kind, const char* modelFile, CWorld* owner,
                            const Vector3& position) {
    std::strncpy(name, thingName != nullptr ? thingName : "", sizeof name - 1);
    thingType = kind;
    world = owner;
    SetPosition(position);
    cSystemServices* services = GetSystemServices();
    int32_t loaded = 0;
    if (services != nullptr && modelFile != nullptr && services->LoadModel(modelFile, 0, loaded)) {
        modelId = loaded;
        holdsModel_ = modelId != 0;
    }
    return true;
}

void cRenderedThing::Draw(CD3DRenderer& renderer) {
    // The shadow pass draws shadows, which are the rendered-thing drawing's
    // own business; the model is drawn in the other passes.
    if (shadowPass) return;
    PrepareColour(renderer);
    renderer.SetTransform(0, placement_);
    Matrix4 view;
    Matrix4 projection;
    renderer.GetTransform(1, view);
    renderer.GetTransform(2, projection);
    Matrix4 viewProjection;
    view.Multiply(viewProjection, projection);
    placement_.Multiply(screenTransform, viewProjection);
    DrawOpaque(renderer);
    if (silhouette || thingType == THING_TYPE_TREASURE) DrawOccluded(renderer);
}

void cRenderedThing::PrepareColour(CD3DRenderer& renderer) {
    switch (lightingMode) {
    case LIGHTING_FLAT:
        SetThingModelColour(renderer, *this, ColorToARGB(tint));
        break;
    case LIGHTING_LIT:
        UpdateThingModelNormals(renderer, *this);
        renderer.LightThingModel(*this, world != nullptr ? world->GetLightList() : nullptr);
        break;
    case LIGHTING_AMBIENT:
        renderer.LightThingModel(*this, world != nullptr ? world->GetLightList() : nullptr);
        break;
    default:
        ApplyTintToModel(renderer);
        break;
    }
}

void cRenderedThing::ApplyTintToModel(CD3DRenderer& renderer) {
    SetThingModelColour(renderer, *this, packedTint);
}

void cRenderedThing::DrawOccluded(CD3DRenderer& renderer) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->gameMode == GAME_MODE_FRONT_END) return;
    if (state->actorDetail == 2 || thingType == THING_TYPE_TREASURE) renderer.DrawModelOccluded(*this);
}

void cRenderedThing::DrawOpaque(CD3DRenderer& renderer) {
    renderer.DrawModelOpaque(*this);
}

void cRenderedThing::DrawIndicatorRing(CD3DRenderer&) {}

void cRenderedThing::DrawPulsingMarker(CD3DRenderer&, const Vector3&) {}

void cRenderedThing::SetPosition(const Vector3& position) {
    placement_[3] = Vector4(position.x, position.y, position.z, 1.0f);
}

void cRenderedThing::GetPosition(Vector3& out) const {
    const Vector4& row = placement_[3];
    out = Vector3(row.x, row.y, row.z);
}

void cRenderedThing::GetVisualPosition(Vector3& out) const {
    GetPosition(out);
}

void cRenderedThing::GetPlacement(Matrix4& out) const {
    out = placement_;
}

void cRenderedThing::SetPlacementAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    placement_[0] = Vector4(right.x, right.y, right.z, 0.0f);
    placement_[1] = Vector4(up.x, up.y, up.z, 0.0f);
    placement_[2] = Vector4(forward.x, forward.y, forward.z, 0.0f);
}

void cRenderedThing::Update(float dt) { static_cast<void>(dt); }
