/*
 * Scrolls a long text by moving a label behind a clip rectangle that stays still. Activate creates
 * the label and the two arrows in the manager and keeps their ids, which the other methods use to
 * reach them. An arrow's press comes back as a queued message; Update matches its sender to an id
 * and has ScrollLabel move the label one line.
 */
#include "ui/CInterfaceScrollingText.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t SOUND_SCROLL_UP = 2;
constexpr int32_t SOUND_SCROLL_DOWN = 3;
constexpr int32_t LABEL_HEIGHT = 400;

}  // namespace

CInterfaceScrollingText::CInterfaceScrollingText()
    : messageType_(ADDRESS_SCROLLING_TEXT), textColour_(MakeColor16(255, 255, 255)) {}

CInterfaceScrollingText::~CInterfaceScrollingText() {
    if (cInterfaceManager* manager = Manager()) {
        ui::detail::RemoveWidgets(*manager, {textLabelId_, upButtonId_, downButtonId_});
    }
}

void CInterfaceScrollingText::SetUpButton(const char* bitmap, const char* highlight, int32_t x, int32_t y) {
    up_.Set(bitmap, highlight, x, y);
}

void CInterfaceScrollingText::SetDownButton(const char* bitmap, const char* highlight, int32_t x, int32_t y) {
    down_.Set(bitmap, highlight, x, y);
}

void CInterfaceScrollingText::SetButtonSize(int32_t width, int32_t height) {
    buttonWidth_ = width;
    buttonHeight_ = height;
}

bool CInterfaceScrollingText::Activate(gfx::DrawSystem*) {
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return true;
    ui::detail::ScrollButtonLook look;
    look.width = buttonWidth_;
    look.height = buttonHeight_;
    // The two arrows share one look; only the sound is changed between the calls.
    look.sound = SOUND_SCROLL_UP;
    upButtonId_ = ui::detail::AddScrollButton(*manager, up_, look, id_, messageType_);
    look.sound = SOUND_SCROLL_DOWN;
    downButtonId_ = ui::detail::AddScrollButton(*manager, down_, look, id_, messageType_);
    // The label gets LABEL_HEIGHT rather than height_, so it can be taller than the area; the clip
    // rectangle limits what shows.
    textLabelId_ = manager->AddString(text_.c_str(), x_, y_, fontIndex_, nullptr, width_, LABEL_HEIGHT, 0);
    if (auto* label = dynamic_cast<cInterfaceString*>(manager->GetObject(textLabelId_))) {
        label->SetClipRect(clipRect_);
        label->SetColour(textColour_);
    }
    manager->SetObjectDestSurface(textLabelId_, manager->GetDestSurface());
    manager->ActivateObject(textLabelId_, manager->GetDrawSystem());
    manager->ShowObject(textLabelId_, true);
    return true;
}

void CInterfaceScrollingText::SetVisible(bool visible) {
    visible_ = visible ? 1 : 0;
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return;
    manager->ShowObject(textLabelId_, visible);
    manager->ShowObject(upButtonId_, visible);
    manager->ShowObject(downButtonId_, visible);
}

void CInterfaceScrollingText::ScrollLabel(int32_t lines) {
    cInterfaceManager* manager = Manager();
    auto* label = manager != nullptr ? dynamic_cast<cInterfaceString*>(manager->GetObject(textLabelId_)) : nullptr;
    if (label == nullptr) return;
    const int32_t labelY = label->GetY();
    // Moving down stops once the label's top is back at y_, so no gap opens above the first line.
    if (lines > 0 && !(labelY < y_)) return;
    // Moving up goes on only while the label's bottom is below the area. With y_ 100, height_ 80,
    // a label 120 high and lines of 16, the bottom goes 220, 204, 188, 172 and then stays, so the
    // last step can pass the edge by less than a line.
    if (lines < 0 && !(labelY + label->GetHeight() > y_ + height_)) return;
    const int32_t newY = labelY + lines * label->GetLineHeight();
    // The rectangle and the label's y must change together, as the next scroll starts from GetY.
    label->SetDestRect(
        gfx::Rect{label->GetX(), newY, label->GetX() + label->GetWidth(), newY + label->GetHeight()});
    label->SetY(newY);
}

bool CInterfaceScrollingText::Update(float) {
    // While hidden, the text leaves its messages unread in the queue.
    if (!IsVisible()) return false;
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return true;
    sGameMessage message;
    // Empties the queue in one pass, so several presses since the last update each move a line;
    // messages with other codes are dropped.
    while (queue->GetMessage(message, messageType_, id_) != 0) {
        if (message.code != GAMEMESSAGE_LIST_PRESSED) continue;
        if (message.senderId == upButtonId_) {
            ScrollLabel(1);
        } else if (message.senderId == downButtonId_) {
            ScrollLabel(-1);
        }
    }
    return true;
}
