/*
 * Holds what the pages of character creation share: resetting the choices that follow the class,
 * the racial adjustment table, and the widgets and finishing message a page uses.
 */
#include "screens/frontend/CBasicSheet.h"

#include "core/GameMessageCode.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr const char* OWNER = "CBasicSheet";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t NEXT_TEXT = 372;

}  // namespace

// Race and class are not touched, so they survive when the later choices are thrown away.
void sCreationChoices::ClearAfterClass() {
    bodyType = -1;
    alignment = -1;
    textureVariant = -1;
    model = -1;
    name.clear();
    spells = {-1, -1};
    abilities.fill(START_SCORE);
    abilityPoints = START_POINTS;
}

// The creation summary adds this to the stored score: race 3, ability 0 gives +2, so a stored 8
// shows as 10. An unset race of -1 gives 0.
int32_t RacialAdjustment(int32_t race, int32_t ability) {
    // Strength, Dexterity, Constitution, Intelligence, Wisdom, Charisma.
    static constexpr int32_t ADJUSTMENTS[6][6] = {{0, 0, 0, 0, 0, 0},  {0, 0, 2, 0, 0, -2}, {0, 2, -2, 0, 0, 0},
                                                  {2, 0, 0, -2, 0, -2}, {-2, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    if (race < 0 || race >= 6 || ability < 0 || ability >= 6) return 0;
    return ADJUSTMENTS[race][ability];
}

void CBasicSheet::Update() {
    if (active) HandleMessages();
}

void CBasicSheet::AddNextButton() {
    sScreenButton button;
    button.highlight = "charGenNextIn.bmp";
    button.normal = "charGenNextOut.bmp";
    button.disabled = "charGenNextOut.bmp";
    button.x = 410;
    button.y = 513;
    button.width = 127;
    button.height = 68;
    // A press goes to the page's own address, not to the creation screen; PostAccept is the
    // separate step that tells the screen.
    button.code = GAMEMESSAGE_ACCEPT;
    button.ownerType = addressType;
    button.ownerId = pageNumber;
    button.captionText = NEXT_TEXT;
    nextButton = AddScreenButton(button);
    // The button starts disabled, so the page has to enable it itself.
    SetButtonDisabled(nextButton, true);
}

int32_t CBasicSheet::AddBackground(const char* file, int32_t height) {
    return AddScreenArt(OWNER, file, 197, 140, 441, height, BACKGROUND_KEY);
}

int32_t CBasicSheet::AddTitle(const std::string& text) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    return ShowNewWidget(interface->AddString(text.c_str(), 200, 100, 0, nullptr, 400, 18, 1));
}

void CBasicSheet::PostAccept() const {
    PostScreenMessage(addressType, pageNumber, ADDRESS_TYPE, SCREEN_ID, GAMEMESSAGE_ACCEPT);
}
