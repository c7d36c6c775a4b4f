// The sheet's figures: the shown character turning on the left, and in the
// pop-up the other members standing along the bottom, drawn each frame by
// the sheet itself in the light of its own two lights.
#include <cmath>

#include "core/SystemTime.h"
#include "engine/figure/CFigureInstance.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/RosterView.h"
#include "screens/frontend/ScreenWidgets.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr float SPIN_SPEED = 0.05f;
constexpr float RETURN_SPEED_START = 0.05f;
constexpr float RETURN_SPEED_GAIN = 0.1f;
constexpr float MEMBER_HEADING = 30.0f;
// The camera looks at this height above the view's origin.
constexpr float TARGET_Z = 62.0f;
// World units across the screen: the shown character, the members.
constexpr float MAIN_SCALE = 400.0f;
constexpr float MEMBER_SCALE = 720.0f;
constexpr float SCREEN_ASPECT = 1.0f / 0.75f;
constexpr float DIM = 32.0f / 255.0f;

// The turn back to the viewer, shared by every sheet: whether it runs and
// its speeds (degrees per millisecond) down to 0 and up to 360.
struct sReturnSpin {
    bool returning = false;
    float speedDown = RETURN_SPEED_START;
    float speedUp = RETURN_SPEED_START;
};
sReturnSpin& ReturnSpin() {
    static sReturnSpin spin;
    return spin;
}

bool MouseOver(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    const cInterfaceObject* widget = interface != nullptr ? interface->GetObject(id) : nullptr;
    return widget != nullptr && widget->IsMouseOver();
}

// Every figure of the sheet is drawn into the whole screen and placed on it
// by its view position.
sFigureShot ScreenShot(float scale, float x, float z) {
    sFigureShot shot;
    shot.viewport.width = 800;
    shot.viewport.height = 600;
    shot.view = FigureViewMatrix(TARGET_Z);
    shot.projection = FigureProjection(scale, SCREEN_ASPECT);
    shot.at = Vector3(x, 0.0f, z);
    return shot;
}

}  // namespace

float CCharacterSheetInterface::StepSpin(int32_t dt, bool facing) {
    sReturnSpin& spin = ReturnSpin();
    const float step = static_cast<float>(dt);
    if (facing) {
        spin.returning = true;
        if (spinAngle < 180.0f) {
            spin.speedDown += RETURN_SPEED_GAIN;
            spinAngle -= step * spin.speedDown;
            if (spinAngle <= 0.0f) {
                spinAngle = 0.0f;
                spin.speedDown = RETURN_SPEED_START;
            }
        } else {
            spin.speedUp += RETURN_SPEED_GAIN;
            spinAngle += step * spin.speedUp;
            if (spinAngle >= 360.0f) {
                spinAngle = 0.0f;
                spin.speedUp = RETURN_SPEED_START;
            }
        }
    } else {
        spinAngle += step * SPIN_SPEED;
        if (spin.returning) {
            spin.returning = false;
            spinAngle = 0.0f;
        }
    }
    if (spinAngle >= 360.0f) spinAngle = std::fmod(spinAngle, 360.0f);
    return spinAngle;
}

sFigureShot CCharacterSheetInterface::MainShot() { return ScreenShot(MAIN_SCALE, -142.0f, 52.0f); }

sFigureShot CCharacterSheetInterface::MemberShot(int32_t index, int32_t count) {
    return ScreenShot(MEMBER_SCALE, 109.0f - 29.0f * static_cast<float>(count) + 71.5f * static_cast<float>(index),
                      -120.0f);
}

void CCharacterSheetInterface::DrawFigures() {
    const int32_t now = static_cast<int32_t>(GetSystemTime());
    const int32_t dt = now - lastTime;
    lastTime = now;
    const bool overFigure = MouseOver(mainHotSpotId);
    const bool facing = overFigure && tabs[TAB_INVENTORY].active != 0;
    const bool drawing = figures.Begin();
    figures.SetLights(1.0f, overFigure ? 1.0f : DIM);
    TurnFigure(shownId, StepSpin(dt, facing));
    cAnimatingThing* shown =
        things != nullptr ? dynamic_cast<cAnimatingThing*>(things->FindById(static_cast<ThingId>(shownId))) : nullptr;
    if (drawing && shown != nullptr) figures.Draw(*shown, MainShot());
    for (int32_t i = 0; mode == MODE_POPUP && i < memberCount; ++i) {
        const sCharacterView& view = memberViews[static_cast<size_t>(i)];
        if (view.memberId == -1) continue;
        figures.SetLights(1.0f, MouseOver(view.hotSpotId) ? 1.0f : DIM);
        TurnFigure(view.memberId, MEMBER_HEADING);
        auto* member = things != nullptr
                           ? dynamic_cast<cAnimatingThing*>(things->FindById(static_cast<ThingId>(view.memberId)))
                           : nullptr;
        if (drawing && member != nullptr) figures.Draw(*member, MemberShot(i, memberCount));
    }
    if (drawing) figures.End();
}
