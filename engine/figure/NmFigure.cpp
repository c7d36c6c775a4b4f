/*
 * Turns, moves and poses a skeleton once per update. SetRoot takes a part tree and lists it,
 * SetClock hands the listed drivers their time, and SetHeading sets a target that later updates
 * approach by the clock's last step. Update turns first, so root motion already follows the new
 * heading, then builds the world placement and poses the tree on the shared matrix stack.
 */
#include "engine/figure/NmFigure.h"

#include <cmath>
#include <numbers>

#include "core/DebugLog.h"
#include "engine/figure/NmAnimPair.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/NmMatrix.h"
#include "engine/figure/NmMatrixStack.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/NmTransPair.h"

namespace {

// The clock of a figure that has not been given one: it never moves.
NmClock& IdleClock() {
    static NmClock clock;
    return clock;
}

constexpr double FULL_TURN = 360.0;

}  // namespace

NmFigure::NmFigure() : clock_(&IdleClock()) {}

NmFigure::~NmFigure() {
    ReleaseParts();
}

void NmFigure::BindSkin() {}

NmBrain* NmFigure::GetBrain() const {
    return nullptr;
}

void NmFigure::SetRoot(std::unique_ptr<NmSkinPart> root) {
    ReleaseParts();
    root_ = std::move(root);
    if (root_ == nullptr) {
        return;
    }
    parts_.push_back(root_.get());
    AddPartsDepthFirst(root_->GetFirstChild());
    AddPartsDepthFirst(root_->GetNextSibling());
}

void NmFigure::AddPartsDepthFirst(NmPart* part) {
    for (; part != nullptr; part = part->GetNextSibling()) {
        // Tested before each push, so the list ends at 128 entries. Parts left out stay linked in
        // the tree, but FindPart, GetPart and the driver loop of SetClock do not reach them.
        if (static_cast<int>(parts_.size()) >= MAX_PARTS) {
            DebugLog("NmFigure::AddPartsDepthFirst : (ERROR) : more than %d parts, the rest are not listed\n",
                     MAX_PARTS);
            return;
        }
        parts_.push_back(part);
        AddPartsDepthFirst(part->GetFirstChild());
    }
}

void NmFigure::ReleaseParts() {
    // The list holds plain pointers into the tree, so it is emptied before the parts go.
    parts_.clear();
    if (root_ != nullptr) {
        root_->DestroyLinked();
        root_.reset();
    }
}

NmPart* NmFigure::FindPart(uint32_t id) const {
    for (NmPart* part : parts_) {
        if (part->GetId() == id) {
            return part;
        }
    }
    return nullptr;
}

NmPart* NmFigure::GetPart(int index) const {
    if (index < 0 || index >= static_cast<int>(parts_.size())) {
        return nullptr;
    }
    return parts_[index];
}

void NmFigure::SetClock(NmClock* clock) {
    if (clock == nullptr) {
        clock = &IdleClock();
    }
    // Drivers get the address of the time, not its value, so they see each advance without another
    // call, and the clock must live as long as the figure uses it. Only parts listed now are
    // reached; a tree set later needs SetClock again.
    for (NmPart* part : parts_) {
        if (part->GetDriver() != nullptr) {
            part->GetDriver()->SetClock(&clock->time);
        }
    }
    if (root_ != nullptr) {
        root_->GetRootDriver()->SetClock(&clock->time);
    }
    clock_ = clock;
}

void NmFigure::SetHeading(float degrees) {
    if (!std::isfinite(degrees)) {
        DebugLog("NmFigure::SetHeading : (ERROR) : heading %f is not a number of degrees\n", degrees);
        return;
    }
    const double h = degrees;
    // The wanted heading brought within one turn of h; whole turns are taken
    // at once (a remainder), so any finite heading ends.
    const double offset = h - wantedHeading_;
    // With a wanted heading of 30 and h = 750, the offset 720 leaves a remainder of 0, so this
    // gives 750, equal to h: the same direction is already wanted and nothing changes.
    const double wanted = std::fabs(offset) >= FULL_TURN ? h - std::fmod(offset, FULL_TURN) : wantedHeading_;
    if (wanted == h) {
        return;
    }
    turning_ = true;

    // The current heading into the open range (-360, 360); its sign is kept.
    if (std::fabs(currentHeading_) >= FULL_TURN) {
        // Adding 0.0f turns the -0.0 that fmod gives for -360 into plain 0.
        currentHeading_ = static_cast<float>(std::fmod(static_cast<double>(currentHeading_), FULL_TURN)) + 0.0f;
    }
    const double current = currentHeading_;

    // The wanted heading moved by whole turns to within 180 degrees of the
    // current one; an exact half turn stays on the side where h lies.
    double difference = h - current;
    // From a current heading of 10 to h = 350 the difference is 340, which becomes -20, so the
    // wanted heading is stored as -10 and the figure turns back 20 degrees. Update relies on this,
    // as it follows the sign of the plain difference.
    if (difference > 180.0) {
        difference = std::fmod(difference, FULL_TURN);
        if (difference > 180.0) {
            difference -= FULL_TURN;
        }
    } else if (difference < -180.0) {
        difference = std::fmod(difference, FULL_TURN);
        if (difference < -180.0) {
            difference += FULL_TURN;
        }
    }
    wantedHeading_ = static_cast<float>(current + difference);
}

void NmFigure::SetCurrentHeading(float degrees) {
    if (!std::isfinite(degrees)) {
        DebugLog("NmFigure::SetCurrentHeading : (ERROR) : heading %f is not a number of degrees\n", degrees);
        return;
    }
    // The wanted heading and the turning state stay as they are: a running turn goes on from here,
    // and a figure at rest simply stays at the new heading.
    currentHeading_ = degrees;
}

void NmFigure::Update() {
    if (root_ == nullptr) {
        return;
    }
    if (turning_) {
        // Milliseconds to seconds to degrees: 16 ms at 360 degrees per second give 5.76 degrees.
        const float step = clock_->step * 0.001f * turnRate_;
        const float difference = wantedHeading_ - currentHeading_;
        // A remainder smaller than the step snaps to the target; adding the full step would
        // overshoot it and make the figure swing back and forth.
        if (std::fabs(difference) < step) {
            currentHeading_ = wantedHeading_;
            turning_ = false;
        } else if (difference >= 0.0f) {
            currentHeading_ += step;
        } else {
            currentHeading_ -= step;
        }
    }

    root_->UpdatePose();

    const float radians = currentHeading_ * (std::numbers::pi_v<float> / 180.0f);
    if (rootMotion_) {
        // The step is in the figure's own axes and is rotated by the heading into the world: at 90
        // degrees a step of (0, 1) moves the position by (-1, 0). Height is not changed here.
        const NmVector3& step = root_->GetRootMotionStep();
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        position_.x += step.x * c - step.y * s;
        position_.y += step.x * s + step.y * c;
    }

    NmMatrix figureMatrix;
    figureMatrix.SetIdentity();
    // Translate comes before RotateZ because both post-multiply: a point is turned about the
    // figure's origin first and then moved. The other order would swing the position around the
    // world origin.
    figureMatrix.Translate(position_.x, position_.y, position_.z);
    figureMatrix.RotateZ(radians);

    NmMatrixStack& stack = GetMatrixStack();
    // The tree composes on a slot of its own, and Pop gives the previous top back. With a full
    // stack the tree is not posed, though heading and position have already advanced.
    if (!stack.Push()) {
        return;
    }
    root_->ComposeWorldMatrix(figureMatrix);
    if (root_->GetFirstChild() != nullptr) {
        root_->GetFirstChild()->UpdatePose();
    }
    stack.Pop();
}
