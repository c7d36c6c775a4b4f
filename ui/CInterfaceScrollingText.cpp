#include "ui/CInterfaceScrollingText.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "ui/cFont.h"
#include "ui/cInterfaceButton.h"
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
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return;
    for (int32_t id : {textLabelId_, upButtonId_, downButtonId_}) {
        manager->ShowObject(id, false);
        manager->RemoveObject(id);
    }
}

void CInterfaceScrollingText::SetUpButton(const char* bitmap, const char* highlight, int32_t x, int32_t y) {
    upBitmap_ = bitmap != nullptr ? bitmap : "";
    upHighlight_ = highlight != nullptr ? highlight : "";
    upX_ = x;
    upY_ = y;
}

void CInterfaceScrollingText::SetDownButton(const char* bitmap, const char* highlight, int32_t x, int32_t y) {
    downBitmap_ = bitmap != nullptr ? bitmap : "";
    downHighlight_ = highlight != nullptr ? highlight : "";
    downX_ = x;
    downY_ = y;
}

void CInterfaceScrollingText::SetButtonSize(int32_t width, int32_t height) {
    buttonWidth_ = width;
    buttonHeight_ = height;
}

int32_t CInterfaceScrollingText::MakeArrow(const std::string& bitmap, const std::string& highlight, int32_t x,
                                           int32_t y, int32_t sound) {
    cInterfaceManager* manager = Manager();
    const int32_t id = manager->AddButton(highlight.c_str(), bitmap.c_str(), nullptr, x, y, buttonWidth_,
                                          buttonHeight_, x, y, 0, 0, 800, 600, GAMEMESSAGE_LIST_PRESSED, id_,
                                          messageType_, BUTTON_CLICK, 0x10, 8, 0x10);
    manager->SetObjectDestSurface(id, manager->GetDestSurface());
    manager->ActivateObject(id, manager->GetDrawSystem());
    manager->ShowObject(id, true);
    if (cInterfaceObject* arrow = manager->GetObject(id)) arrow->SetSoundSlot(LoadInterfaceSound(sound));
    return id;
}

bool CInterfaceScrollingText::Activate(gfx::DrawSystem*) {
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return true;
    upButtonId_ = MakeArrow(upBitmap_, upHighlight_, upX_, upY_, SOUND_SCROLL_UP);
    downButtonId_ = MakeArrow(downBitmap_, downHighlight_, downX_, downY_, SOUND_SCROLL_DOWN);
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
    if (lines > 0 && !(labelY < y_)) return;
    if (lines < 0 && !(labelY + label->GetHeight() > y_ + height_)) return;
    const int32_t newY = labelY + lines * label->GetLineHeight();
    label->SetDestRect(
        gfx::Rect{label->GetX(), newY, label->GetX() + label->GetWidth(), newY + label->GetHeight()});
    label->SetY(newY);
}

bool CInterfaceScrollingText::Update(float) {
    if (!IsVisible()) return false;
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return true;
    sGameMessage message;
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
