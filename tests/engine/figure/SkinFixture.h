#pragma once

#include <cmath>
#include <memory>

#include "core/sGameState.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/FigureDrawDevice.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmPart.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/scene/CLight.h"
#include "engine/scene/NodeListElement.h"
#include "tests/support/RecordingDevice.h"

namespace figuretest {

using testsupport::RecordingDevice;

// A world object with every field the skins read in plain view.
class SkinOwner : public CFigureOwner {
public:
    void SetPosition(float x, float y, float z) override {
        position[0] = x;
        position[1] = y;
        position[2] = z;
    }
    void GetPosition(float out[3]) const override {
        out[0] = position[0];
        out[1] = position[1];
        out[2] = position[2];
    }
    bool IsInShadowPass() const override { return shadowPass; }
    bool WasPosedThisFrame() const override { return posed; }
    bool IsOwnerVisible() const override { return visible; }
    bool CastsShadow() const override { return castsShadow; }
    bool HasSilhouette() const override { return silhouette; }
    int GetLightingMode() const override { return lightingMode; }
    float GetAlpha() const override { return alpha; }
    float GetBrightness() const override { return brightness; }
    ColorValue GetTint() const override { return tint; }
    int GetThingType() const override { return thingType; }
    int GetModelNumber() const override { return 5; }
    float GetCollisionRadius() const override { return radius; }
    float GetFootHeight() const override { return footHeight; }
    const NodeListElement* GetLightList() const override { return lights.get(); }
    ColorValue GetAmbientColour() const override { return ambient; }
    void GetViewOffset(float& x, float& y) const override {
        x = viewX;
        y = viewY;
    }
    void DrawShadow() override { ++ownShadows; }

    // Puts a light at the front of the light list.
    CLight* AddLight(int type, ColorValue colour, float x, float y, float z, float range) {
        auto element = std::make_unique<NodeListElement>();
        auto light = std::make_unique<CLight>();
        light->lightType = type;
        light->colour = colour;
        light->range = range;
        light->SetPosition(x, y, z);
        CLight* raw = light.get();
        element->node = std::move(light);
        element->next = std::move(lights);
        lights = std::move(element);
        return raw;
    }

    float position[3] = {0.0f, 0.0f, 0.0f};
    bool shadowPass = false;
    bool posed = true;
    bool visible = true;
    bool castsShadow = true;
    bool silhouette = false;
    int lightingMode = 0;
    float alpha = 1.0f;
    float brightness = 1.0f;
    ColorValue tint{1.0f, 1.0f, 1.0f, 1.0f};
    int thingType = 4;
    float radius = 20.0f;
    float footHeight = 0.0f;
    std::unique_ptr<NodeListElement> lights;
    ColorValue ambient{1.0f, 1.0f, 1.0f, 1.0f};
    float viewX = 0.0f;
    float viewY = 0.0f;
    int ownShadows = 0;
};

// Game state and device for one test; both are taken down again.
struct SkinScene {
    SkinScene() {
        state.gameMode = GAME_MODE_PLAY;
        SetGameState(&state);
        SetFigureDrawDevice(&device);
    }
    ~SkinScene() {
        SetFigureDrawDevice(nullptr);
        SetGameState(nullptr);
    }
    sGameState state;
    RecordingDevice device;
};

// A figure of two parts: part 0 (the root) at the origin, part 1 its child.
// Tests place the parts by writing their world matrices.
inline void MakeTwoPartFigure(NmFigure& figure, uint32_t childId = 2u) {
    auto root = std::make_unique<NmSkinPart>(1u);
    root->SetFirstChild(std::make_unique<NmPart>(childId));
    figure.SetRoot(std::move(root));
}

// The part's world matrix := a rotation of quarter turns about z, then a
// move.
inline void PlacePart(NmPart* part, int quarterTurns, float x, float y, float z) {
    NmMatrix& m = part->GetMatrix();
    m.SetIdentity();
    m.Translate(x, y, z);
    m.RotateZ(quarterTurns * 1.5707963267948966f);
}

// Turns a light so that its z axis (the third row of its matrix) points
// along the unit vector (x, y, z); the other two rows complete a rotation.
inline void AimLight(CLight* light, float x, float y, float z) {
    const float other[3] = {std::fabs(x) < 0.9f ? 1.0f : 0.0f, std::fabs(x) < 0.9f ? 0.0f : 1.0f, 0.0f};
    float first[3] = {other[1] * z - other[2] * y, other[2] * x - other[0] * z, other[0] * y - other[1] * x};
    const float length = std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]);
    for (float& value : first) value /= length;
    const float second[3] = {y * first[2] - z * first[1], z * first[0] - x * first[2], x * first[1] - y * first[0]};
    const float matrix[16] = {first[0], first[1], first[2], 0, second[0], second[1], second[2], 0, x, y, z, 0,
                              0,        0,        0,        1};
    light->SetLocalMatrix(matrix);
}

}  // namespace figuretest
