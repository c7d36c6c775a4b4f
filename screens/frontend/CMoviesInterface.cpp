/*
 * Lists the movies whose status is set and plays the chosen one. Activate creates the widgets and
 * fills entries_ through BuildList, so a line of the scrolling box, an entry and a title share one
 * number, while the entry's index leads back to MOVIE_TABLE. Update drives everything: an accept
 * message makes PlayChosen open a movie, and the next Update runs it to its end before handling
 * further input. A non-null movie_ is the sign that one is pending, and it blocks a second start.
 */
#include "screens/frontend/CMoviesInterface.h"

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cMovie.h"

namespace {

constexpr const char* OWNER = "CMoviesInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t LIST_FONT = 1;
constexpr int32_t LIST_HEIGHT = 100;
constexpr int32_t LIST_CLICK_SOUND = 8;

// GetEntryTitle returns a reference, so the result for an entry out of range must be an object
// that outlives the call.
const std::string NO_TITLE;

// Looks the list up by id on every use, because the interface manager owns it. Gives null when
// there is no manager or the object is not a scrolling box.
cInterfaceScrollingBox* ListOf(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceScrollingBox*>(interface->GetObject(id)) : nullptr;
}

}  // namespace

// Each record's index must equal its position, since PlayChosen uses it as a subscript into this
// same table. BuildList also passes it to GetMovieStatus.
const std::array<MovieInfo, CMoviesInterface::MOVIE_COUNT> CMoviesInterface::MOVIE_TABLE = {{
    {416, "movie010.bik", 0},   {428, "movie011.bik", 1},    {417, "movie020.bik", 2},  {418, "movie030.bik", 3},
    {419, "movie040.bik", 4},   {420, "movie045.bik", 5},    {421, "movie050.bik", 6},  {422, "movie060.bik", 7},
    {423, "movie070.bik", 8},   {424, "movie080.bik", 9},    {425, "movie090.bik", 10}, {426, "movie100.bik", 11},
    {826, "qzk_intro.bik", 12}, {827, "wzqh_intro.bik", 13}, {828, "xjqlogo00.bik", 14},
}};

CMoviesInterface::CMoviesInterface() = default;

CMoviesInterface::~CMoviesInterface() { Deactivate(); }

// Turns a list position into a table position. If only records 0 and 3 are listed, entry 1 gives
// 3.
int32_t CMoviesInterface::GetEntryIndex(int32_t entry) const {
    return entry >= 0 && entry < entryCount_ ? entries_[static_cast<size_t>(entry)].index : -1;
}

const std::string& CMoviesInterface::GetEntryTitle(int32_t entry) const {
    return entry >= 0 && entry < entryCount_ ? entries_[static_cast<size_t>(entry)].title : NO_TITLE;
}

void CMoviesInterface::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    movie_.reset();
    // Drops an Escape pressed before the list opened, which the first Update would otherwise take
    // as a press of cancel.
    cInputManager::DiscardEscapePress();
    backgroundId_ = AddScreenArt(OWNER, "ViewMovies.bmp", 151, 143, 497, 335, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(308, 188, 0);
    sScreenButton play;
    play.highlight = "ViewMoviesAcceptOn.bmp";
    play.normal = "ViewMoviesAccept.bmp";
    play.disabled = "ViewMoviesAccept.bmp";
    play.x = 277;
    play.y = 374;
    play.width = 123;
    play.height = 68;
    play.code = GAMEMESSAGE_ACCEPT;
    play.ownerType = ADDRESS_GAME_OPTIONS;
    play.ownerId = ADDRESS_ID;
    play.captionText = 338;
    playId_ = AddScreenButton(play);
    cancelId_ = AddCancelButton({"ViewMoviesCancelOn.bmp", "ViewMoviesCancel.bmp", 411, 372, 127, 68,
                                 ADDRESS_GAME_OPTIONS, -1});
    // Must run before the list is filled, because the lines below come from entries_.
    BuildList();

    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    auto list = std::make_unique<cInterfaceScrollingBox>();
    cFont* font = interface->GetFont(LIST_FONT);
    list->SetFont(font);
    std::vector<const char*> titles;
    // These pointers refer to the strings inside entries_, which change only when BuildList runs
    // again.
    for (int32_t entry = 0; entry < entryCount_; ++entry) titles.push_back(entries_[static_cast<size_t>(entry)].title.c_str());
    list->SetLines(titles.data(), entryCount_);
    const int32_t row = font != nullptr ? font->GetGlyphHeight('A') : 0;
    // Rounds the height down to whole rows, so no line is cut off: with glyphs 14 high, 100 / 14 *
    // 14 gives 98. A missing font or a zero glyph height keeps the full 100 and avoids dividing by
    // zero.
    list->SetHeight(row > 0 ? LIST_HEIGHT / row * row : LIST_HEIGHT);
    list->SetWidth(315);
    list->SetFillColour(MakeColor16(0, 255, 0));
    list->SetTextFillColour(MakeColor16(0, 255, 0));
    list->SetTextColour(MakeColor16(129, 196, 235));
    list->SetSelectedTextColour(MakeColor16(255, 255, 255));
    list->SetSpareColour(MakeColor16(0, 181, 52));
    list->SetUpButton(InterfacePicture("LoadScrollUp.bmp").c_str(), InterfacePicture("LoadScrollUp_on.bmp").c_str(),
                      566, 223);
    list->SetDownButton(InterfacePicture("LoadScrollDown.bmp").c_str(),
                        InterfacePicture("LoadScrollDown_on.bmp").c_str(), 566, 338);
    list->SetButtonSize(21, 16);
    list->SetX(255);
    list->SetY(244);
    list->SetClipRect(platform::gfx::Rect{0, 0, 800, 600});
    list->SetMessageCode(GAMEMESSAGE_LIST_PRESSED);
    list->SetOwner(ADDRESS_ID, ADDRESS_GAME_OPTIONS);
    // The interface manager takes ownership here; from now on the list is reached through listId_.
    listId_ = interface->AddObject(std::move(list));
    if (listId_ >= 0) interface->SetObjectSound(listId_, LIST_CLICK_SOUND);
    ShowNewWidget(listId_);
}

// Starts over on each call. At most one entry is written per table record, so entries_ cannot
// overflow.
void CMoviesInterface::BuildList() {
    entryCount_ = 0;
    for (const MovieInfo& record : MOVIE_TABLE) {
        if (GetFrontEndHost().GetMovieStatus(record.index) == 0) continue;
        sEntry& entry = entries_[static_cast<size_t>(entryCount_++)];
        entry.index = record.index;
        entry.title = ScreenText(record.titleText);
    }
}

void CMoviesInterface::SetDimmed(bool dimmed) {
    SetButtonDisabled(playId_, dimmed);
    SetButtonDisabled(cancelId_, dimmed);
    if (cInterfaceScrollingBox* list = ListOf(listId_)) {
        list->SetVisible(!dimmed);
        list->SetMouseSelection(!dimmed);
    }
}

// Does nothing when already closed, so the destructor can call it too. A movie still pending is
// stopped and closed before it is released.
void CMoviesInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    RemoveWidget(listId_);
    RemoveWidget(playId_);
    RemoveWidget(backgroundId_);
    RemoveWidget(cancelId_);
    RemoveWidget(titleId_);
    if (movie_) {
        movie_->Stop();
        movie_->Close();
        movie_.reset();
    }
}

// The selected line can serve as an entry number because the list was filled in entry order. No
// list, no selection or a line out of range all give -1.
int32_t CMoviesInterface::SelectedEntry() const {
    const cInterfaceScrollingBox* list = ListOf(listId_);
    const int32_t line = list != nullptr ? list->GetSelectedLine() : -1;
    return line >= 0 && line < entryCount_ ? line : -1;
}

void CMoviesInterface::Update() {
    // This movie was opened by the previous Update. The call returns only when playing is over,
    // and EndMovie then clears movie_, so the rest of this Update works on the list again.
    if (movie_) {
        PlayMovieToTheEnd(*movie_);
        EndMovie();
    }
    if (active_ == 0) return;
    HandleMessages();
    // Set after the messages on purpose: if one of them has just started a movie, the second
    // condition keeps the play button disabled as SetDimmed left it.
    SetButtonDisabled(playId_, SelectedEntry() < 0 || movie_ != nullptr);
    // Escape closes the list, as the cancel button does.
    if (!movie_) PressOnEscape(cancelId_);
}

// Undoes what PlayChosen did: the resume message answers its suspend message, and the buttons and
// list come back.
void CMoviesInterface::EndMovie() {
    PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_MENU_RESUME);
    movie_->Close();
    movie_.reset();
    SetDimmed(false);
    // An Escape that stopped the movie was the movie's, not the list's.
    cInputManager::DiscardEscapePress();
}

void CMoviesInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Takes every waiting message and acts on accept alone. Presses on the list need no handling
    // here, since the selection is read from the list itself. The test of movie_ makes a second
    // accept in the same pass harmless.
    while (queue->GetMessage(message, ADDRESS_GAME_OPTIONS, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_ACCEPT && !movie_ && SelectedEntry() >= 0) PlayChosen();
    }
}

void CMoviesInterface::PlayChosen() {
    const int32_t index = GetEntryIndex(SelectedEntry());
    // An invalid index returns before anything is dimmed or suspended, because only EndMovie would
    // undo that.
    if (index < 0 || index >= MOVIE_COUNT) return;
    SetDimmed(true);
    PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_MENU_SUSPEND);
    movie_ = std::make_unique<cMovie>();
    movie_->Open(MOVIE_TABLE[static_cast<size_t>(index)].file, true, nullptr, true, false, false);
    // Only starts the movie; the next Update carries it through to the end.
    movie_->Play();
}
