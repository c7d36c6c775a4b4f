/*
 * Wraps incoming messages into lines that fit the panel and shows a window of them as string
 * widgets owned by the interface manager. Lines and expiry times sit in two parallel lists that
 * must always change together. Adding or removing a line moves the window to the newest lines, and
 * Rebuild then replaces the labels. Update hides or shows the labels, drops expired lines and
 * turns queued button presses into scrolling. Freezing stops rebuilding, expiry and scrolling,
 * while new lines are still stored.
 */
#include "ui/cInterfaceScrollingDM.h"

#include <algorithm>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "ui/cFont.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t LABEL_HEIGHT = 400;

bool LobbyOpen() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->lobbyOpen != 0;
}

// The panel's lines stand one label apart: the font's tallest printable
// glyph and the shadow under it, so that no line is drawn over the next
// (the height of 'A' alone lets descenders and shadows reach into it).
int32_t LineStep(const cFont& font) {
    constexpr int FIRST_PRINTABLE = 32;
    constexpr int LAST_PRINTABLE = 126;
    int32_t tallest = 0;
    for (int code = FIRST_PRINTABLE; code <= LAST_PRINTABLE; ++code) {
        tallest = std::max(tallest, font.GetGlyphHeight(static_cast<char>(code)));
    }
    // Zero means the font gave no usable height; Activate then shows no lines and avoids dividing
    // by zero.
    return tallest > 0 ? tallest + TEXT_SHADOW_ROOM : 0;
}

}  // namespace

cInterfaceScrollingDM::cInterfaceScrollingDM() : buttonAddressType_(ADDRESS_MESSAGE_PANEL) {}

// The manager holds the buttons and labels, and the panel knows them only by id, so they have to
// be removed explicitly.
cInterfaceScrollingDM::~cInterfaceScrollingDM() {
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return;
    ui::detail::RemoveWidgets(*manager, {upButtonId_, downButtonId_});
    RemoveLineLabels();
}

void cInterfaceScrollingDM::SetUpButton(const char* normal, const char* highlight, int32_t x, int32_t y) {
    up_.Set(normal, highlight, x, y);
}

void cInterfaceScrollingDM::SetDownButton(const char* normal, const char* highlight, int32_t x, int32_t y) {
    down_.Set(normal, highlight, x, y);
}

void cInterfaceScrollingDM::SetButtonSize(int32_t width, int32_t height) {
    buttonWidth_ = width;
    buttonHeight_ = height;
}

// Uses the manager without a check, so the caller must have made sure there is one, as Activate
// does.
int32_t cInterfaceScrollingDM::MakeButton(const ui::detail::ScrollButtonPlace& place) {
    // The buttons post to (button address type, this panel's id), so that
    // several panels never take each other's presses.
    ui::detail::ScrollButtonLook look;
    look.width = buttonWidth_;
    look.height = buttonHeight_;
    // Disabled buttons use the normal picture, so freezing the panel does not change their look.
    look.disabled = place.normal ? place.normal->c_str() : nullptr;
    return ui::detail::AddScrollButton(*Manager(), place, look, id_, buttonAddressType_);
}

bool cInterfaceScrollingDM::Activate(gfx::DrawSystem*) {
    ui::detail::ReleaseSurface(sourceSurface_);
    destRect_ = gfx::Rect{x_, y_, x_ + width_ - buttonWidth_, y_ + height_};
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        if (up_.highlight && !up_.highlight->empty()) upButtonId_ = MakeButton(up_);
        if (down_.highlight && !down_.highlight->empty()) downButtonId_ = MakeButton(down_);
        font_ = manager->GetFont(fontIndex_);
    }
    lineHeight_ = font_ != nullptr ? LineStep(*font_) : 0;
    // Only whole lines count: a height of 100 with a step of 16 gives 6.
    shownLineCount_ = lineHeight_ > 0 ? height_ / lineHeight_ : 0;
    lineWidgets_.clear();
    frozen_ = 0;
    return true;
}

// Fills each line greedily and breaks at the last word start. With glyphs 10 wide and a panel
// width of 50, "abc defg" overflows at 'e', so "abc" is stored without its space and the next line
// begins at 'd'. Without a font every glyph counts as 0 wide, and only MAX_LINE_LENGTH breaks
// lines.
std::vector<std::string> cInterfaceScrollingDM::SplitMessage(const std::string& text) const {
    std::vector<std::string> lines;
    const int32_t length = static_cast<int32_t>(text.size());
    auto glyphWidth = [&](int32_t i) { return font_ != nullptr ? font_->GetGlyphWidth(text[static_cast<size_t>(i)]) : 0; };
    auto measure = [&](int32_t from, int32_t to) {
        int32_t sum = 0;
        for (int32_t i = from; i < to; ++i) sum += glyphWidth(i);
        return sum;
    };
    int32_t start = 0;
    int32_t width = 0;
    int32_t wordStart = -1;
    int32_t i = 0;
    // Stops one line short of the limit, which leaves room for the remainder added after the loop.
    while (i < length && static_cast<int>(lines.size()) < MAX_LINES_PER_MESSAGE - 1) {
        const char c = text[static_cast<size_t>(i)];
        // Noted before the fit test, so a word whose first character no longer fits still moves to
        // the next line whole.
        if (i > start && !IsTextSpace(c) && IsTextSpace(text[static_cast<size_t>(i - 1)])) wordStart = i;
        const int32_t w = glyphWidth(i);
        if (width + w <= width_ && i - start < MAX_LINE_LENGTH) {
            width += w;
            ++i;
            continue;
        }
        if (wordStart > start) {
            int32_t end = wordStart;
            if (IsTextSpace(text[static_cast<size_t>(end - 1)])) --end;
            lines.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
            // With room for five characters, "abcdefgh" becomes "abc-" and "defgh".
            start = wordStart;
        } else if (i - start > 2) {
            // One long word: cut with a hyphen, its last two characters
            // begin the next line.
            lines.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - 2 - start)) + "-");
            start = i - 2;
        } else {
            // Fewer than three characters fit: they make the line as they are.
            const int32_t end = std::max(i, start + 1);
            lines.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
            start = end;
            i = std::max(i, start);
        }
        // The characters from start up to i were already read and now belong to the new line, so
        // their width is measured again; the old word start lies in the finished line.
        wordStart = -1;
        width = measure(start, i);
    }
    // An empty message still yields one empty line. The remainder is cut at MAX_LINE_LENGTH
    // characters, and after the line limit was reached its width is not checked.
    if (start < length || lines.empty()) {
        lines.push_back(text.substr(static_cast<size_t>(start), MAX_LINE_LENGTH));
    }
    return lines;
}

void cInterfaceScrollingDM::AddMessage(const char* text, uint32_t expiry) {
    if (text == nullptr) return;
    std::vector<std::string> added = SplitMessage(text);
    // A limit of 0 or less keeps everything. Otherwise the oldest lines make room: with a limit of
    // 10, 9 lines held and 3 added, two are dropped.
    if (maxLineCount_ > 0) {
        // A message longer than the panel keeps its last lines.
        if (static_cast<int32_t>(added.size()) > maxLineCount_) {
            added.erase(added.begin(), added.end() - maxLineCount_);
        }
        while (!lines_.empty() && GetLineCount() + static_cast<int32_t>(added.size()) > maxLineCount_) {
            lines_.erase(lines_.begin());
            expiries_.erase(expiries_.begin());
        }
    }
    // Every line of a message carries the same expiry; 0 means it never expires.
    for (std::string& line : added) {
        lines_.push_back(std::move(line));
        expiries_.push_back(expiry);
    }
    AfterLinesChanged();
}

void cInterfaceScrollingDM::AfterLinesChanged() {
    firstShownLine_ = std::max(0, GetLineCount() - shownLineCount_);
    Rebuild();
}

void cInterfaceScrollingDM::RemoveLine(int32_t index) {
    if (index < 0 || index >= GetLineCount()) return;
    lines_.erase(lines_.begin() + index);
    expiries_.erase(expiries_.begin() + index);
    AfterLinesChanged();
}

void cInterfaceScrollingDM::RemoveLineLabels() {
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        for (int32_t id : lineWidgets_) {
            manager->ShowObject(id, false);
            manager->RemoveObject(id);
        }
    }
    lineWidgets_.clear();
}

void cInterfaceScrollingDM::Rebuild() {
    // Returning before the labels are touched keeps the frozen picture on screen while the list
    // behind it changes.
    if (frozen_ != 0) return;
    RemoveLineLabels();
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return;
    int32_t y = y_;
    for (int32_t line = firstShownLine_;
         line < GetLineCount() && static_cast<int32_t>(lineWidgets_.size()) < shownLineCount_; ++line) {
        const int32_t id = manager->AddString(lines_[static_cast<size_t>(line)].c_str(), x_, y, fontIndex_, nullptr,
                                              width_, LABEL_HEIGHT, 0);
        if (auto* label = dynamic_cast<cInterfaceString*>(manager->GetObject(id))) label->SetColour(colour_);
        manager->SetObjectDestSurface(id, manager->GetDestSurface());
        manager->ActivateObject(id, manager->GetDrawSystem());
        manager->ShowObject(id, true);
        // A failed add is not recorded and does not count toward the shown lines.
        if (id != -1) lineWidgets_.push_back(id);
        y += lineHeight_;
    }
}

void cInterfaceScrollingDM::SetFrozen(bool frozen) {
    frozen_ = frozen ? 1 : 0;
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        for (int32_t id : {upButtonId_, downButtonId_}) {
            if (auto* button = dynamic_cast<cInterfaceButton*>(manager->GetObject(id))) button->SetDisabled(frozen);
        }
    }
    // The flag is already cleared here, which Rebuild requires; this call brings in the lines that
    // arrived while frozen.
    if (!frozen) Rebuild();
}

void cInterfaceScrollingDM::CopyLinesFrom(const cInterfaceScrollingDM& other) {
    // Copying from itself would clear the source before it is read.
    if (&other == this) return;
    RemoveLineLabels();
    lines_.clear();
    expiries_.clear();
    // Passing through AddMessage wraps the lines again for this panel's width and applies its own
    // line limit.
    for (int32_t i = 0; i < other.GetLineCount(); ++i) AddMessage(other.GetLine(i).c_str(), other.GetLineExpiry(i));
    // Set after the loop because each AddMessage moves the window to the end.
    firstShownLine_ = other.firstShownLine_;
    Rebuild();
}

// Moves by one line per press. Scrolling down stops when the last line stands at the top; senders
// other than the two buttons are ignored.
void cInterfaceScrollingDM::HandleScrollMessage(int32_t senderId) {
    if (senderId == upButtonId_) {
        if (firstShownLine_ > 0) --firstShownLine_;
    } else if (senderId == downButtonId_) {
        if (firstShownLine_ < GetLineCount() - 1) ++firstShownLine_;
    } else {
        return;
    }
    Rebuild();
}

bool cInterfaceScrollingDM::Update(float) {
    const int32_t mode = ui::detail::GameMode();
    const bool hide = (mode == GAME_MODE_FRONT_END || mode == GAME_MODE_MODAL) && !LobbyOpen();
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        for (int32_t id : lineWidgets_) manager->ShowObject(id, !hide);
    }
    // Visibility is handled above so that a frozen panel still hides with the game mode. Waiting
    // presses stay in the queue.
    if (frozen_ != 0) return true;
    const uint32_t now = ui::detail::Now();
    for (int32_t i = 0; i < GetLineCount(); ++i) {
        const uint32_t expiry = expiries_[static_cast<size_t>(i)];
        // The signed difference keeps the order right when the clock wraps: with expiry 5 and now
        // 0xFFFFFFFB it is 10, so the line stays. A line whose expiry equals now also stays.
        if (expiry != 0 && static_cast<int32_t>(expiry - now) < 0) RemoveLine(i);
    }
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return true;
    sGameMessage message;
    // Filtering by this panel's id leaves other panels' presses in the queue; messages with
    // another code are taken out and dropped.
    while (queue->GetMessage(message, buttonAddressType_, id_) != 0) {
        if (message.code == GAMEMESSAGE_LIST_PRESSED) HandleScrollMessage(message.senderId);
    }
    return true;
}
