/*
 * Builds the chat widgets, finds them again by id and sends what was typed. AddChatBlock gives the
 * widgets to the interface manager and hands back only their ids, through which the other
 * functions reach them until RemoveChatBlock takes them away. A typed line goes from the entry
 * widget through SendChatEntry to the session; nothing here writes it to the panel.
 */
#include "screens/multiplayer/ChatBlock.h"

#include <memory>
#include <utility>

#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "net/session/cNetworkObject.h"
#include "platform/gfx/GfxTypes.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/SessionWork.h"
#include "ui/cFont.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

constexpr int32_t CHAT_LINES = 16;
constexpr uint32_t ENTRY_KEY = 0x4208;

}  // namespace

sChatBlock AddChatBlock(const sChatScrollPictures& pictures, int32_t captionText, int32_t ownerType,
                        int32_t ownerId) {
    sChatBlock block;
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return block;
    auto panel = std::make_unique<cInterfaceScrollingDM>();
    panel->SetFontIndex(1);
    panel->SetX(322);
    panel->SetY(463);
    panel->SetWidth(236);
    panel->SetHeight(63);
    panel->SetClipRect(platform::gfx::Rect{0, 0, 800, 600});
    panel->SetColour(MakeColor16(129, 196, 235));
    panel->SetMaxLineCount(CHAT_LINES);
    panel->SetUpButton(InterfacePicture(pictures.upNormal).c_str(), InterfacePicture(pictures.upHighlight).c_str(),
                       578, 443);
    panel->SetDownButton(InterfacePicture(pictures.downNormal).c_str(),
                         InterfacePicture(pictures.downHighlight).c_str(), 578, 521);
    panel->SetButtonSize(16, 21);
    block.panelId = ShowNewWidget(interface->AddObject(std::move(panel)));
    block.captionId = AddColouredText(ScreenText(captionText).c_str(), 180, 543, 0, 400, 400, 0, 121, 215, 185);
    block.entryId =
        ShowNewWidget(interface->AddEditBox(3, 250, 50, 0, 0, 250, 18, 0, 322, 543, 0, 0, 800, 600, ENTRY_KEY));
    if (cInterfaceEditBox* entry = EntryField(block.entryId)) {
        // SetOwner takes the id before the type, the reverse of this function's parameters.
        entry->SetOwner(ownerId, ownerType);
        entry->SetMessageCode(GAMEMESSAGE_EDIT_CLICKED);
        entry->SetSingleLine(true);
        entry->SetText("");
        entry->SetFocus(true);
    }
    return block;
}

void RemoveChatBlock(sChatBlock& block) {
    RemoveWidget(block.panelId);
    RemoveWidget(block.captionId);
    RemoveWidget(block.entryId);
}

// Ids below 0 are turned away before the lookup, so the -1 of a panel that was not made gives
// null.
cInterfaceScrollingDM* ChatPanelOf(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr && id >= 0 ? dynamic_cast<cInterfaceScrollingDM*>(interface->GetObject(id)) : nullptr;
}

void SendChatEntry(const sChatBlock& block) {
    const std::string text = FieldText(block.entryId);
    cNetworkObject* session = CurrentSession();
    if (!text.empty() && session != nullptr) {
        const std::string line = session->GetPlayerName() + ": " + text;
        session->SendText(line.c_str(), 0);
    }
    // Runs even when nothing was sent, so the player can go on typing after an empty line.
    GetInputManager().BeginTextEntry();
}

std::string PrintableChatText(const std::string& typed) {
    std::string text;
    for (const char c : typed) {
        // Ends at the first unprintable character and does not skip it: "hi", a tab and "you" give
        // "hi". A byte of 0x80 or more fails whether char is signed or not, since it is then
        // either negative or too large.
        if (c < 0x20 || c > 0x7E || text.size() >= MAX_CHAT_TEXT) break;
        text.push_back(c);
    }
    return text;
}
