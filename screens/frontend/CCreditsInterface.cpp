/*
 * Scrolls the credit lines by rebuilding them: each Update turns elapsed time into a new scroll
 * position, removes the line widgets and lays out the lines that now fit. firstLine_ and
 * scrollPosition_ together say which line is topmost and where it stands. The logos are lasting
 * widgets that marker lines move, show and hide as they are laid out. Activate and Deactivate form
 * a pair around this, taking and giving back the input mode and the main menu's music.
 */
#include "screens/frontend/CCreditsInterface.h"

#include <charconv>
#include <cstring>
#include <string>

#include "audio/SoundTypes.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cSystemServices.h"
#include "platform/gfx/GfxTypes.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"

namespace {

constexpr const char* OWNER = "CCreditsInterface";
constexpr uint32_t PICTURE_KEY = 0x8410;
// The height at which the topmost line is dropped, 65 above the window's top. From here to the
// window's bottom is 360, or 24 lines of 15, which is MAX_LINES_SHOWN.
constexpr float TOP_LIMIT = 100.0f;
// Centres the logo in the window: 375 plus half of 50 is 400, midway between 200 and 600.
constexpr int32_t LOGO_X = 375;
constexpr int32_t LOGO_SIZE = 50;
constexpr platform::gfx::Rect WINDOW{200, CCreditsInterface::WINDOW_TOP, 600, CCreditsInterface::WINDOW_BOTTOM};

cSoundSystem* SoundSystem() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetSoundSystem() : nullptr;
}

// Puts a widget's top at y, keeping it clipped to the scroll window.
void PlaceAt(int32_t id, int32_t y) {
    cInterfaceManager* interface = ScreenInterface();
    cInterfaceObject* widget = interface != nullptr ? interface->GetObject(id) : nullptr;
    if (widget == nullptr) return;
    widget->SetY(y);
    widget->SetDestRect(platform::gfx::Rect{widget->GetX(), y, widget->GetX() + widget->GetWidth(),
                                            y + widget->GetHeight()});
}

void ShowLogo(int32_t id, bool shown) {
    if (cInterfaceManager* interface = ScreenInterface()) interface->ShowObject(id, shown);
}

// A colour number of a coloured line: the digits up to the comma, 0-255.
int32_t ColourNumber(std::string_view& rest) {
    // Takes one number off the front of rest, so repeated calls read successive fields:
    // "255,128,0,Music" gives 255 and leaves "128,0,Music".
    const size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    int32_t value = 0;
    // The result is not checked, because a field that is no number, or too large for the type,
    // leaves value at 0.
    std::from_chars(field.data(), field.data() + field.size(), value);
    // With no comma left the rest becomes empty, so further colours read as 0 and the text is
    // empty.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Longer text is cut to 1023 characters to leave room for the terminating zero.
void CopyText(std::array<char, 1024>& to, std::string_view text) {
    const size_t length = std::min(text.size(), to.size() - 1);
    if (length > 0) std::memcpy(to.data(), text.data(), length);
    to[length] = '\0';
}

}  // namespace

CCreditsInterface::sCreditLine CCreditsInterface::ReadCreditLine(std::string_view line) {
    sCreditLine read;
    // An empty line stays an empty white row; it must return before line[0] is read.
    if (line.empty()) return read;
    switch (line[0]) {
        case '*': {
            std::string_view rest = line.substr(1);
            read.red = ColourNumber(rest);
            read.green = ColourNumber(rest);
            read.blue = ColourNumber(rest);
            // The text ends at the next comma or asterisk, so a coloured line can't contain
            // either: "*255,128,0,Music, sound" shows just "Music".
            CopyText(read.text, rest.substr(0, rest.find_first_of(",*")));
            return read;
        }
        case '#':
            // Marker lines keep an empty text, and whatever follows the mark is ignored.
            read.kind = LineKind::SHOW_FIRST_LOGO;
            return read;
        case '@':
            read.kind = LineKind::SHOW_SECOND_LOGO;
            return read;
        case '%':
            read.kind = LineKind::HIDE_FIRST_LOGO;
            return read;
        case '$':
            read.kind = LineKind::HIDE_SECOND_LOGO;
            return read;
        default:
            CopyText(read.text, line);
            return read;
    }
}

// The array's initializer gives zeros, while -1 is the id that means no widget.
CCreditsInterface::CCreditsInterface() { lineIds_.fill(-1); }

CCreditsInterface::~CCreditsInterface() { Deactivate(); }

int32_t CCreditsInterface::GetLineId(int32_t n) const {
    return n >= 0 && n < lineCount_ ? lineIds_[static_cast<size_t>(n)] : -1;
}

void CCreditsInterface::Activate() {
    if (active_ != 0) return;
    cInputManager& input = GetInputManager();
    // Must be read before the mode is changed, as Deactivate puts this value back.
    savedRoutingMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_MENU_SUSPEND);
    active_ = 1;
    // Update presses the close button on Escape, so a press left from before the opening is
    // dropped here.
    cInputManager::DiscardEscapePress();
    backgroundId_ = AddScreenArt(OWNER, "credits.bmp", 0, 0, 800, 600, PICTURE_KEY);
    titleId_ = AddScreenTitle(339, 81, 2);
    sScreenButton close;
    close.highlight = "CreditsCloseOn.bmp";
    close.normal = "CreditsClose.bmp";
    close.x = 308;
    close.y = 488;
    close.width = 182;
    close.height = 75;
    close.code = GAMEMESSAGE_CLOSE;
    close.ownerType = ADDRESS_GAME_OPTIONS;
    close.ownerId = -1;
    close.normalKey = 0x0400;
    close.highlightKey = 0x0200;
    close.captionText = 335;
    closeId_ = AddScreenButton(close);
    lineCount_ = 0;
    scrollPosition_ = START_Y;
    firstLine_ = 0;
    // Starts the clock at the opening, so the first Update doesn't scroll by the time that passed
    // before it.
    lastTime_ = GetSystemTime();
    // Sound is optional: without a sound system or a package the credits scroll in silence.
    if (cSoundSystem* sound = SoundSystem()) {
        soundPackage_ = sound->CreatePackage();
        if (soundPackage_ != nullptr) {
            musicSlot_ = soundPackage_->AddSound("credits.wav", SOUND_KIND_2D, SOUND_CHANNEL_MUSIC, 1, 0, 100, 64,
                                                 0.0f, 0.0f, 0.0f, 0.0f, 0);
            soundPackage_->Play(musicSlot_);
            soundPackage_->Fade(musicSlot_, 1);
        }
    }
    AddLogos();
}

void CCreditsInterface::AddLogos() {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    // Pairs each id field with its picture so one loop can fill both. The logos start at the
    // window's bottom edge, where the clip rectangle hides them until a marker line places them.
    for (auto [id, file] : {std::pair{&firstLogoId_, "bink256.bmp"}, std::pair{&secondLogoId_, "mss-col.bmp"}}) {
        *id = interface->AddArt(InterfacePicture(file).c_str(), LOGO_X, WINDOW_BOTTOM, LOGO_SIZE, LOGO_SIZE,
                                PICTURE_KEY);
        if (cInterfaceObject* logo = interface->GetObject(*id)) logo->SetClipRect(WINDOW);
        interface->SetObjectDestSurface(*id, interface->GetDestSurface());
        interface->ActivateObject(*id, interface->GetDrawSystem());
    }
}

void CCreditsInterface::RemoveLogos() {
    RemoveWidget(firstLogoId_);
    RemoveWidget(secondLogoId_);
}

void CCreditsInterface::RemoveLines() {
    for (int32_t n = 0; n < lineCount_; ++n) RemoveWidget(lineIds_[static_cast<size_t>(n)]);
    lineCount_ = 0;
}

void CCreditsInterface::Deactivate() {
    // Keeps a second call, such as the destructor's, from restoring an old input mode or sending
    // the resume message again.
    if (active_ == 0) return;
    GetInputManager().SetInputMode(savedRoutingMode_);
    active_ = 0;
    if (soundPackage_ != nullptr) {
        soundPackage_->Stop(musicSlot_, true);
        if (cSoundSystem* sound = SoundSystem()) soundPackage_ = sound->DestroyPackage(soundPackage_);
    }
    soundPackage_ = nullptr;
    musicSlot_ = -1;
    RemoveWidget(backgroundId_);
    RemoveWidget(closeId_);
    RemoveWidget(titleId_);
    RemoveLines();
    RemoveLogos();
    PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_MENU_RESUME);
}

void CCreditsInterface::Update() {
    if (active_ == 0) return;
    const uint32_t now = GetSystemTime();
    // Unsigned subtraction still gives the right interval when the millisecond clock wraps round
    // to 0.
    Scroll(now - lastTime_);
    lastTime_ = now;
    DrainMessages(ADDRESS_GAME_OPTIONS, ADDRESS_ID);
    // Escape closes the credits, as the close button does.
    PressOnEscape(closeId_);
}

void CCreditsInterface::Scroll(uint32_t elapsed) {
    // Milliseconds to distance: 1000 ms moves the lines by 30, two line heights, and 16 ms by
    // 0.48, which is why the position is a float.
    scrollPosition_ -= static_cast<float>(elapsed) * 0.001f * PIXELS_PER_SECOND;
    // A long frame can pass several lines, hence the loop. Dropping a line adds its height back,
    // so the next one keeps its place: at 99.5 the first line goes and the second stands at 114.5,
    // where it already was.
    while (scrollPosition_ < TOP_LIMIT) {
        ++firstLine_;
        scrollPosition_ += static_cast<float>(LINE_HEIGHT);
        if (firstLine_ >= LINE_COUNT) {
            // Restarting at the window's bottom also ends the loop, and nothing is laid out in
            // that frame because 460 is not above the bottom edge.
            scrollPosition_ = START_Y;
            firstLine_ = 0;
        }
    }
    // Also resets lineCount_, which the loop below uses as both row index and limit.
    RemoveLines();
    // LayOutLine raises lineCount_, which moves the loop on to the next text and keeps the write
    // to lineIds_ within its 24 places.
    for (auto y = static_cast<int32_t>(scrollPosition_);
         y < WINDOW_BOTTOM && lineCount_ < MAX_LINES_SHOWN && firstLine_ + lineCount_ < LINE_COUNT; y += LINE_HEIGHT) {
        LayOutLine(FIRST_TEXT + firstLine_ + lineCount_, y);
    }
}

// Markers act again in every frame they are laid out, so a shown logo travels with its line. Rows
// run from top to bottom, so a hide mark entering at the bottom overrules a show mark higher up.
// It needs to come at least 23 lines later, or the logo vanishes while still inside the window.
void CCreditsInterface::LayOutLine(int32_t number, int32_t y) {
    const sCreditLine line = ReadCreditLine(ScreenText(number));
    switch (line.kind) {
        case LineKind::SHOW_FIRST_LOGO:
            PlaceAt(firstLogoId_, y);
            ShowLogo(firstLogoId_, true);
            break;
        case LineKind::SHOW_SECOND_LOGO:
            PlaceAt(secondLogoId_, y);
            ShowLogo(secondLogoId_, true);
            break;
        case LineKind::HIDE_FIRST_LOGO:
            ShowLogo(firstLogoId_, false);
            PlaceAt(firstLogoId_, WINDOW_BOTTOM);
            break;
        case LineKind::HIDE_SECOND_LOGO:
            ShowLogo(secondLogoId_, false);
            PlaceAt(secondLogoId_, WINDOW_BOTTOM);
            break;
        case LineKind::TEXT:
            break;
    }
    // Marker lines get a string widget too, an empty one, and so take up a row like any other
    // line.
    cInterfaceManager* interface = ScreenInterface();
    int32_t id = -1;
    if (interface != nullptr) {
        id = interface->AddString(line.text.data(), 200, y, 0, nullptr, 400, 50, 1);
        if (cInterfaceObject* widget = interface->GetObject(id)) widget->SetClipRect(WINDOW);
        ShowColouredText(id, line.red, line.green, line.blue);
    }
    // Stored and counted even when no widget was made, since the next line's number comes from
    // lineCount_.
    lineIds_[static_cast<size_t>(lineCount_)] = id;
    ++lineCount_;
}
