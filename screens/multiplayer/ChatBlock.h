#pragma once

#include <cstdint>
#include <string>

class cInterfaceScrollingDM;

// The chat of the multiplayer screens that show the session's talk: a panel
// of the last 16 lines over an entry line with its caption, in the same
// place on every such screen. Game thread only.

// The pictures of the panel's two scroll buttons.
struct sChatScrollPictures {
    const char* upNormal;
    const char* upHighlight;
    const char* downNormal;
    const char* downHighlight;
};

// The ids of the chat's widgets, -1 for one that could not be made.
struct sChatBlock {
    int32_t panelId = -1;
    int32_t captionId = -1;
    int32_t entryId = -1;
};

// Makes and shows the panel at (322, 463), the caption of the string-table
// text at (180, 543) and the empty, focused entry line at (322, 543), which
// reports its clicks to the owner and shows the end of a long text.
sChatBlock AddChatBlock(const sChatScrollPictures& pictures, int32_t captionText, int32_t ownerType,
                        int32_t ownerId);
// Hides and removes the three widgets; their ids become -1.
void RemoveChatBlock(sChatBlock& block);
// The panel of the id, null for another widget or none.
cInterfaceScrollingDM* ChatPanelOf(int32_t id);
// Sends the entry line's text after this machine's player name and ": " to
// every player of the session (nothing for an empty line or without a
// session) and takes typed text again.
void SendChatEntry(const sChatBlock& block);

// The longest text a player may type into a chat line.
inline constexpr size_t MAX_CHAT_TEXT = 150;
// Typed text as a chat line may carry it: cut before the first character
// that is not printable (0x20 to 0x7E) and to MAX_CHAT_TEXT characters.
std::string PrintableChatText(const std::string& typed);
