#include <cmath>

#include "core/SystemTime.h"
#include "engine/figure/CFigureInstance.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr float SPIN_SPEED = 0.05f;
constexpr float RETURN_SPEED_START = 0.05f;
constexpr float RETURN_SPEED_GAIN = 0.1f;
constexpr float MEMBER_HEADING = 30.0f;
constexpr uint16_t WEAPON_HAND = 0x40;
constexpr uint16_t OFF_HAND = 0x20;
constexpr uint16_t KIND_SHIELD = 5;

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

const char* CCharacterSheetInterface::AttachmentBone(uint16_t slotMask, uint16_t kind) {
    if ((slotMask & WEAPON_HAND) != 0) return "weapon";
    if ((slotMask & OFF_HAND) == 0) return nullptr;
    return kind == KIND_SHIELD ? "shield" : "bow";
}

void CCharacterSheetInterface::DrawFigures() {
    const int32_t now = static_cast<int32_t>(GetSystemTime());
    const int32_t dt = now - lastTime;
    lastTime = now;
    const bool facing = MouseOver(mainHotSpotId) && tabs[TAB_INVENTORY].active != 0;
    TurnFigure(shownId, StepSpin(dt, facing));
    if (mode != MODE_POPUP) return;
    for (int32_t i = 0; i < memberCount; ++i) {
        const sCharacterView& view = memberViews[static_cast<size_t>(i)];
        if (view.memberId != -1) TurnFigure(view.memberId, MEMBER_HEADING);
    }
}
