/*
 * Draws the mouse cursor with its label and turn-time bar. Activate fills the picture slots,
 * SetCursorType picks one, Update moves that picture to the mouse and builds or places the label,
 * and Draw paints picture, label and bar in that order. The pictures belong to this object, while
 * the label is an object of the interface manager, known here only by its id. The bar's data comes
 * from a callback shared by all cursor objects, and its position from the last Update.
 */
#include "ui/CCursorInterface.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/MissingService.h"
#include "platform/gfx/RenderDevice.h"
#include "ui/DrawFilledRect.h"
#include "ui/cFont.h"
#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/TranslucentDrawing.h"

namespace gfx = platform::gfx;

namespace {

// Null until SetTurnTimeSource is called; DrawTurnTimeBar then reports the missing service and
// draws nothing.
TurnTimeSource turnTimeSource = nullptr;

// Indexed by CursorType, so the order must match the enum. The null at slot 10 makes Activate skip
// it, which leaves GetArt(10) null and SetCursorType(10) without effect.
constexpr const char* CURSOR_FILES[CCursorInterface::SLOT_COUNT] = {
    "./Data/Interface/cursorDefault.bmp",
    "./Data/Interface/cursorCombat.bmp",
    "./Data/Interface/cursorNoAction.bmp",
    "./Data/Interface/cursorDialog.bmp",
    "./Data/Interface/cursorTarget.bmp",
    "./Data/Interface/cursorTargetInvalid.bmp",
    "./Data/Interface/cursorWalk.bmp",
    "./Data/Interface/cursorRun.bmp",
    "./Data/Interface/cursorHand.bmp",
    "./Data/Interface/cursorGrab.bmp",
    nullptr,
    "./Data/Interface/cursorTrade.bmp",
    "./Data/Interface/cursorJoin.bmp",
    "./Data/Interface/cursorMove.bmp",
    "./Data/Interface/cursorAction.bmp",
    "./Data/Interface/cursorCombatNeutral.bmp",
    "./Data/Interface/cursorTargetNeutral.bmp",
};

// The word after the label's number.
constexpr int LABEL_STRING = 948;
constexpr int LABEL_BUFFER_SIZE = 1024;
constexpr int32_t LABEL_FONT = 3;
constexpr int32_t LABEL_SIZE = 400;
// The turn-time bar: 2 pixels high, 43 pixels below the cursor's top.
constexpr int32_t BAR_OFFSET = 43;
constexpr int32_t BAR_HEIGHT = 2;
constexpr uint32_t BAR_TIME_LEFT = 0xFF00FF00u;
// Differs from BAR_TIME_LEFT only in the top byte, 0x30 against 0xFF.
constexpr uint32_t BAR_TIME_USED = 0x3000FF00u;

}  // namespace

CCursorInterface::CCursorInterface(cInterfaceManager* manager) : manager_(manager) {}

// Deactivate calls the manager while a label exists, so the manager must outlive this object or
// the label must be gone by then.
CCursorInterface::~CCursorInterface() { Deactivate(); }

void CCursorInterface::Activate() {
    bool failed = false;
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        if (CURSOR_FILES[slot] != nullptr && LoadCursor(slot, CURSOR_FILES[slot]) != 0) failed = true;
    }
    if (failed) DebugLog("CCursorInterface::Activate() : Unable to create cursors.\n");
}

// Loading into a filled slot replaces the picture and deletes the old one. The outcome of the
// art's own Activate is not looked at, so the slot is filled even when the picture could not be
// loaded.
int32_t CCursorInterface::LoadCursor(int32_t slot, const char* file) {
    if (slot < 0 || slot >= SLOT_COUNT) return 1;
    auto art = std::make_unique<cInterfaceArt>(file);
    art->SetManager(manager_);
    // Every loaded picture starts out visible; only the one in currentSlot_ shows, because Draw
    // paints no other.
    art->SetVisible(true);
    art->SetDestSurface(ui::detail::DisplayBackBuffer());
    art->SetHeight(CURSOR_SIZE);
    art->SetWidth(CURSOR_SIZE);
    art->Activate(ui::detail::DisplayDrawSystem());
    arts_[static_cast<size_t>(slot)] = std::move(art);
    return 0;
}

cInterfaceArt* CCursorInterface::GetArt(int32_t slot) const {
    if (slot < 0 || slot >= SLOT_COUNT) return nullptr;
    return arts_[static_cast<size_t>(slot)].get();
}

void CCursorInterface::SetCursorType(int32_t slot) {
    cInterfaceArt* next = GetArt(slot);
    if (next == nullptr) return;
    // Hiding comes before showing, so choosing the current slot again leaves its picture visible.
    if (cInterfaceArt* current = GetArt(currentSlot_)) current->SetVisible(false);
    currentSlot_ = slot;
    next->SetVisible(true);
}

// Resetting the id makes a second call harmless, so Update can call this each frame while the
// number is 0.
void CCursorInterface::RemoveLabel() {
    if (labelId_ == -1) return;
    if (manager_ != nullptr) {
        manager_->ShowObject(labelId_, false);
        manager_->RemoveObject(labelId_);
    }
    labelId_ = -1;
}

void CCursorInterface::Update(float elapsed) {
    cInterfaceArt* art = GetArt(currentSlot_);
    // Without a current picture the whole update is skipped, including the label and
    // seenLabelNumber_, so a label change waits until a picture exists.
    if (art == nullptr) return;
    cursorX_ = ui::detail::MouseX();
    cursorY_ = ui::detail::MouseY();
    art->SetTargetX(cursorX_);
    art->SetTargetY(cursorY_);
    art->SetX(cursorX_);
    art->SetY(cursorY_);
    art->SetDestRect(gfx::Rect{cursorX_, cursorY_, cursorX_ + art->GetWidth(), cursorY_ + art->GetHeight()});
    art->Update(elapsed);

    // The label is rebuilt only when the number has changed since the last update, not every
    // frame. The old one is removed first, since labelId_ can hold a single id.
    if (labelNumber_ != seenLabelNumber_ && labelNumber_ < 0 && manager_ != nullptr) {
        RemoveLabel();
        char word[LABEL_BUFFER_SIZE] = {};
        GetString(LABEL_STRING, word, LABEL_BUFFER_SIZE);
        // The 16 extra bytes make room for the number: at most 11 characters for -2147483648, a
        // space, 1023 characters of the word and the terminating zero make 1036 of 1040.
        char text[LABEL_BUFFER_SIZE + 16];
        std::snprintf(text, sizeof text, "%d %s", labelNumber_, word);
        labelId_ = manager_->AddString(text, 0, 0, LABEL_FONT, nullptr, LABEL_SIZE, LABEL_SIZE, 0);
        if (auto* label = dynamic_cast<cInterfaceString*>(manager_->GetObject(labelId_))) {
            label->SetColour(MakeColor16(255, 0, 0));
        }
        manager_->SetObjectDestSurface(labelId_, manager_->GetDestSurface());
        manager_->ActivateObject(labelId_, manager_->GetDrawSystem());
        manager_->ShowObject(labelId_, true);
    }
    seenLabelNumber_ = labelNumber_;
    if (labelNumber_ == 0) RemoveLabel();

    cInterfaceObject* label = manager_ != nullptr ? manager_->GetObject(labelId_) : nullptr;
    if (label != nullptr) {
        // Centres the label below the picture: with the mouse at x 100, a picture 40 wide and a
        // label 60 wide, x is 100 + 20 - 30 = 90.
        const int32_t x = art->GetTargetX() + art->GetWidth() / 2 - label->GetWidth() / 2;
        const int32_t y = art->GetTargetY() + art->GetHeight();
        label->SetTargetX(x);
        label->SetTargetY(y);
        label->SetX(x);
        label->SetY(y);
        label->SetDestRect(gfx::Rect{x, y, x + label->GetWidth(), y + label->GetHeight()});
    }
}

void CCursorInterface::Draw() {
    if (cInterfaceArt* art = GetArt(currentSlot_)) art->Draw();
    if (cInterfaceObject* label = manager_ != nullptr ? manager_->GetObject(labelId_) : nullptr) label->Draw();
    // Painted last, so the bar lies over the label where they overlap: below a picture 40 high the
    // label starts at 40 and the bar at 43.
    DrawTurnTimeBar();
}

void SetTurnTimeSource(TurnTimeSource source) {
    turnTimeSource = source;
    // Uses the same service name as the report in DrawTurnTimeBar; the two strings must stay
    // equal.
    ForgetMissingService("TurnTimeSource");
}

TurnTimeSource GetTurnTimeSource() { return turnTimeSource; }

void CCursorInterface::DrawTurnTimeBar() {
    if (!IsNetworkGame()) return;
    if (turnTimeSource == nullptr) {
        ReportMissingService("TurnTimeSource", "DrawTurnTimeBar");
        return;
    }
    float used = 0.0f;
    if (!turnTimeSource(used)) return;
    // The bar shrinks from the right: used 0.25 gives 10 used pixels, so 30 are drawn as time left
    // and 10 after them as used. The cast rounds down, so 0.99 still leaves one pixel. There is no
    // clamping here; the source must keep to 0 to 1.
    const int32_t usedPixels = static_cast<int32_t>(static_cast<float>(CURSOR_SIZE) * used);
    gfx::RenderDevice* device = ui::detail::InterfaceDevice();
    if (device == nullptr || !ui::detail::BeginTranslucentScene(*device)) return;
    DrawFilledRect(cursorX_, cursorY_ + BAR_OFFSET, CURSOR_SIZE - usedPixels, BAR_HEIGHT, BAR_TIME_LEFT);
    DrawFilledRect(cursorX_ + CURSOR_SIZE - usedPixels, cursorY_ + BAR_OFFSET, usedPixels, BAR_HEIGHT, BAR_TIME_USED);
    ui::detail::EndTranslucentScene(*device);
}

// Can be called repeatedly, and Activate can load the pictures again afterwards. Until then Update
// returns at once, as the current slot is empty.
void CCursorInterface::Deactivate() {
    for (auto& art : arts_) art.reset();
    currentSlot_ = CURSOR_DEFAULT;
    RemoveLabel();
    labelNumber_ = 0;
}
