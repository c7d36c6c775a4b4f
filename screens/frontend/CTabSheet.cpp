/*
 * Pages a tab's text entries through a fixed set of line places and keeps the page in step with
 * the shown character. A derived tab fills the entries in BuildText; ShowLines turns the slice
 * starting at firstEntry into interface strings, and RemoveLines takes them down before another
 * slice is drawn. Update drains the messages sent to the tab's own address: arrow presses move
 * firstEntry, and a party change swaps the character. The active flag gates updating, rebuilding
 * and removal, and ActivateText is what sets it here.
 */
#include "screens/frontend/CTabSheet.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/ScreenWidgets.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace {

// Arrow sounds of the interface table: scrolling down, scrolling up.
constexpr int32_t SOUND_SCROLL_DOWN = 3;
constexpr int32_t SOUND_SCROLL_UP = 2;
// The address ids of the spells and skills tabs.
constexpr int32_t SPELLS_ADDRESS_ID = 2;
constexpr int32_t SKILLS_ADDRESS_ID = 3;

// The limit counts bytes: 1023 pass unchanged, and 1024 lose the last one.
std::string Cut(const std::string& text) {
    return text.size() > CTabSheet::TEXT_LIMIT ? text.substr(0, CTabSheet::TEXT_LIMIT) : text;
}

// Both arrows post the same code to the same address, so HandleMessages can tell them apart only
// by the widget id returned here.
int32_t AddArrow(int32_t ownerId, const char* highlight, const char* normal, int32_t y, int32_t sound) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.disabled = normal;
    button.x = 688;
    button.y = y;
    button.width = 24;
    button.height = 33;
    button.code = GAMEMESSAGE_LIST_PRESSED;
    button.ownerType = ADDRESS_CHARACTER_SHEET;
    button.ownerId = ownerId;
    button.clickSound = sound;
    return AddScreenButton(button);
}

}  // namespace

CTabSheet::CTabSheet(int32_t addressId) : addressId(addressId), addressType(ADDRESS_CHARACTER_SHEET) {}

// Inside a destructor a virtual call no longer reaches a derived override, so the base version is
// named outright. A derived tab with its own widgets has to remove them before this point.
CTabSheet::~CTabSheet() { CTabSheet::Deactivate(); }

// The list is borrowed, not owned, and must outlive its use here. Text already on screen is not
// rebuilt; SetCharacter does that.
void CTabSheet::SetActorList(cActorList* list) {
    things = list;
    characterId = list != nullptr ? list->GetSelectedId() : -1;
}

CPlayerCharacter* CTabSheet::Character() const {
    if (things == nullptr) return nullptr;
    // The cast gives null both for an id that finds nothing and for a thing that is not a player
    // character, so callers need just one check.
    return dynamic_cast<CPlayerCharacter*>(things->FindById(static_cast<ThingId>(characterId)));
}

void CTabSheet::AddEntry(const std::string& text, const std::string& tooltip, bool heading) {
    sTabEntry entry;
    entry.text = Cut(text);
    entry.tooltip = Cut(tooltip);
    entry.highlight = heading ? 1 : 0;
    entries.push_back(std::move(entry));
}

void CTabSheet::Update() {
    if (active != 0) HandleMessages();
}

void CTabSheet::ShowArrows() {
    const bool shown = entries.size() > static_cast<size_t>(LINES_PER_PAGE);
    SetButtonVisible(downArrow, shown);
    SetButtonVisible(upArrow, shown);
}

void CTabSheet::Activate() {
    downArrow = AddArrow(addressId, "PCGridScrollDownOn.bmp", "PCGridScrollDown.bmp", 347, SOUND_SCROLL_DOWN);
    upArrow = AddArrow(addressId, "PCGridScrollUpOn.bmp", "PCGridScrollUp.bmp", 201, SOUND_SCROLL_UP);
    // Must follow the creation of both arrows, whose ids it uses, and the building of the entries,
    // whose count it tests.
    ShowArrows();
    for (int32_t i = 0; i < LINES_PER_PAGE; ++i) {
        sTabLine& line = lines[static_cast<size_t>(i)];
        line.id = -1;
        // Places fill the left column downwards, then the right one: place 9 is column 1, row 1,
        // so x = 335 + 187 = 522 and y = 202 + 23 = 225.
        line.x = originX + (i / LINES_PER_COLUMN) * COLUMN_WIDTH;
        line.y = originY + (i % LINES_PER_COLUMN) * LINE_HEIGHT;
        line.font = 1;
    }
}

// The order matters: the entries must exist before the base activation counts them for the arrows,
// and the places need their positions before lines are drawn. Running the base activation after
// ShowLines would reset the line ids to -1 and lose the widgets. The call is qualified so that a
// derived Activate built on this method is not entered again.
void CTabSheet::ActivateText() {
    if (active != 0) return;
    active = 1;
    BuildText();
    CTabSheet::Activate();
    ShowLines();
}

void CTabSheet::ShowLines() {
    cInterfaceManager* interface = ScreenInterface();
    const int32_t count = static_cast<int32_t>(entries.size());
    int32_t slot = 0;
    for (int32_t i = firstEntry; i < count && slot < LINES_PER_PAGE; ++i, ++slot) {
        const sTabEntry& entry = entries[static_cast<size_t>(i)];
        // An empty entry still uses up its place, because continue advances both counters; it
        // shows as a blank line.
        if (entry.text.empty() || interface == nullptr) continue;
        sTabLine& line = lines[static_cast<size_t>(slot)];
        line.id = interface->AddString(entry.text.c_str(), line.x, line.y, line.font,
                                       entry.tooltip.empty() ? nullptr : entry.tooltip.c_str(), COLUMN_WIDTH, 400, 0);
        auto* widget = dynamic_cast<cInterfaceString*>(interface->GetObject(line.id));
        if (widget == nullptr) continue;
        if (entry.highlight != 0) widget->SetColour(MakeColor16(129, 196, 255));
        // The skills' and spells' descriptions show under the mouse; the
        // statistics' while the right button is held.
        if (addressId == SPELLS_ADDRESS_ID || addressId == SKILLS_ADDRESS_ID) widget->SetHoverTooltip(true);
        ShowNewWidget(line.id);
        // A text the widget wraps onto several lines takes as many places.
        const int32_t lineHeight = widget->GetLineHeight();
        // A text three lines high adds 3 - 1 = 2 here, and the loop's own step adds the third, so
        // the next entry starts below it.
        if (lineHeight > 0 && widget->GetTextHeight() > lineHeight) slot += widget->GetTextHeight() / lineHeight - 1;
    }
}

void CTabSheet::RemoveLines() {
    for (sTabLine& line : lines) RemoveWidget(line.id);
}

void CTabSheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, addressType, addressId) != GAMEMESSAGE_NONE) {
        // Read again for each message, since a party change earlier in the same drain may have
        // rebuilt the entries.
        const int32_t count = static_cast<int32_t>(entries.size());
        switch (message.code) {
            case GAMEMESSAGE_LIST_PRESSED:
                if (message.senderId == downArrow) {
                    // Moves only if the next page holds something: with 40 entries firstEntry goes
                    // 0, 16, 32 and stays there, as 32 + 16 is not below 40. A press from any
                    // other sender counts as the up arrow.
                    if (firstEntry + LINES_PER_PAGE < count) firstEntry += LINES_PER_PAGE;
                } else if (firstEntry >= LINES_PER_PAGE) {
                    firstEntry -= LINES_PER_PAGE;
                }
                // The old widgets go first, because ShowLines overwrites the ids needed to remove
                // them.
                RemoveLines();
                ShowLines();
                break;
            case GAMEMESSAGE_PARTY_CHANGED:
                SetCharacter(message.p1);
                break;
            default:
                break;
        }
    }
}

// Nothing here empties the entries and AddEntry only appends, so a BuildText override has to start
// from an empty list itself.
void CTabSheet::SetCharacter(int32_t id) {
    characterId = id;
    // A tab that is not shown builds its page when it is activated.
    if (active == 0) return;
    RemoveLines();
    BuildText();
    ShowLines();
    // The new character may have more or fewer entries, so the arrows may need to appear or
    // vanish.
    ShowArrows();
}

void CTabSheet::Deactivate() {
    // Makes a second call do nothing, as when the destructor follows an explicit Deactivate.
    if (active == 0) return;
    active = 0;
    RemoveWidget(spareWidget);
    RemoveWidget(downArrow);
    RemoveWidget(upArrow);
    entries.clear();
    RemoveLines();
}
