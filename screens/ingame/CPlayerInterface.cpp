/*
 * Builds the party panel's widgets, matches them to the game state frame by frame and draws the
 * hit points as textured quads on top. Activate places the widgets from x and y and fills the
 * members array, whose index is the column number the other methods work with; Deactivate undoes
 * this. Update is the entry for a frame: it runs HandleMessages first, because a command may
 * rebuild the panel, then sets the locks, draws the tubes and follows the mouse. Actors are kept
 * as ids, with -1 for none, and looked up again on use. The message handlers and Update share
 * dragging, sliderX and sliderLocked.
 */
#include "screens/ingame/CPlayerInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/math/ColorValue.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "things/cThingRelations.h"
#include "ui/cFont.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

// The panel's size, for its picture and for the mouse test in Contains. Activate copies it to
// width and height, which are 0 before that.
constexpr int32_t WIDTH = 222;
constexpr int32_t HEIGHT = 84;
constexpr uint32_t PICTURE_FILL = 0x8410;
constexpr int32_t SOUND_GROUP = 12;
constexpr int32_t SOUND_SMALL_BUTTON = 13;
constexpr int32_t SOUND_COLUMN = 7;
constexpr int32_t SLIDER_MARGIN = 22;
constexpr int32_t STRING_HIT_POINTS = 231;
constexpr int32_t STRING_ARMOUR = 232;
// Label texts and names in the information boxes are cut to these.
constexpr int LABEL_LENGTH = 15;
// An int and not a size type, because %.*s takes its precision as an int argument.
constexpr int NAME_LENGTH = 64;
constexpr int INFO_SIZE = 256;
constexpr int32_t INFO_FONT = 3;
// A box is as wide as its widest line plus the margin, held to this range: a line of 150 gives 170
// and so 200, one of 250 gives 270, one of 290 gives 310 and so 300.
constexpr int32_t INFO_MIN_WIDTH = 200;
constexpr int32_t INFO_MAX_WIDTH = 300;
constexpr int32_t INFO_MARGIN = 20;
constexpr uint32_t INFO_PANEL = 0xC0000000u;
// The fill rises from this row of the panel, at most this high.
constexpr int32_t FILL_BOTTOM = 43;
// The height of a full fill. Above a bottom at row 43 it covers rows 18 to 42, so its top meets
// TUBE_TOP.
constexpr float FILL_HEIGHT = 25.0f;
constexpr int32_t TUBE_TOP = 18;
constexpr int32_t TUBE_WIDTH = 17;
constexpr int32_t TUBE_HEIGHT = 40;
constexpr uint32_t BRIGHT = 0xFFFFFFFFu;
// Used in place of BRIGHT for a member without localControl; the tube gets a darker grey than its
// fill.
constexpr uint32_t GREY_FILL = 0xFF808080u;
constexpr uint32_t GREY_TUBE = 0xFF202020u;

// One party colour with its texture names. The names are string literals, so the pointers
// TexturesOfColour hands out stay valid for the whole run.
struct sColourTextures {
    uint32_t colour;
    const char* fill;
    const char* tube;
};

// The colour is compared as a whole 32-bit value, top byte included, so a tint that differs in one
// bit has no entry and its member gets no column. The order of the rows does not affect the order
// of the columns, which follows the party list.
constexpr sColourTextures COLOUR_TEXTURES[CPlayerInterface::MAX_COLUMNS] = {
    {0xFF0000B7u, "PIblueColor.ink", "PIblueTube.ink"},     {0xFF007F06u, "PIgreenColor.ink", "PIgreenTube.ink"},
    {0xFF7A006Cu, "PIpurpleColor.ink", "PIpurpleTube.ink"}, {0xFFB9BA12u, "PIyellowColor.ink", "PIyellowTube.ink"},
    {0xFF0A7EADu, "PIcyanColor.ink", "PIcyanTube.ink"},     {0xFFCF5C09u, "PIorangeColor.ink", "PIorangeTube.ink"},
};

// Null without a game state or without a world in it, so callers test the result before use.
CWorld* World() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

// Without a relations object this machine counts as in control, so nothing is locked for want of
// one.
bool LocalControl() {
    const cThingRelations* relations = GetThingRelations();
    return relations == nullptr || relations->IsLocalControl();
}

// The widest line of the text in the font, glyph widths summed.
int32_t WidestLine(const char* text, const cFont* font) {
    // The sum restarts at a newline and the largest one is kept: lines of 40 and 65 give 65. A
    // character without a glyph adds nothing, and without a font the result is 0, which leaves the
    // box at its minimum width.
    int32_t widest = 0;
    int32_t line = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            line = 0;
            continue;
        }
        if (const platform::gfx::Rect* glyph = font != nullptr ? font->GetCharRect(*c) : nullptr) {
            line += glyph->right - glyph->left;
        }
        widest = std::max(widest, line);
    }
    return widest;
}

}  // namespace

CPlayerInterface::CPlayerInterface() = default;

// Covers an owner that destroys the panel while it is active; for an inactive one Deactivate
// returns at once.
CPlayerInterface::~CPlayerInterface() { Deactivate(); }

// On false both outputs keep what the caller had put in them.
bool CPlayerInterface::TexturesOfColour(uint32_t colour, const char*& fill, const char*& tube) {
    for (const sColourTextures& entry : COLOUR_TEXTURES) {
        if (entry.colour != colour) continue;
        fill = entry.fill;
        tube = entry.tube;
        return true;
    }
    return false;
}

// The column must lie in 0 to MAX_COLUMNS - 1, as the array access is unchecked. The actor is
// searched by its id on every call, so no pointer is held to one that may have left the list. An
// empty column has id -1 and ends before the search.
cRenderedThing* CPlayerInterface::Member(int column) const {
    CWorld* world = World();
    const int32_t id = members[static_cast<size_t>(column)].actorId;
    if (world == nullptr || id == -1) return nullptr;
    return world->GetActorList().FindById(static_cast<ThingId>(id));
}

// Returns at once for a hidden panel, and for an active one, which would otherwise get a second
// set of widgets. Places are worked out from x and y here, so a changed y needs Deactivate and
// another Activate, as in Rebuild. Without an interface manager the panel still counts as active,
// with no widgets and no columns.
void CPlayerInterface::Activate() {
    if (active != 0 || shown == 0) return;
    width = WIDTH;
    height = HEIGHT;
    active = 1;
    shown = 1;
    controlsDisabled = 0;
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    // The size arguments go height first, then width, as for the hot spots below.
    pictureId = PlaceWidget(interface->AddArt("./Data/Interface/PI.bmp", x, y, HEIGHT, WIDTH, PICTURE_FILL));
    groupButtonId = AddWindowButton({"./Data/Interface/PIgroupSingle.bmp", "./Data/Interface/PIgroupMulti.bmp",
                                     nullptr, x + 171, y + 22, 40, 40, GAMEMESSAGE_GROUP_MODE, ownId, ownType,
                                     SOUND_GROUP, -1, BUTTON_TOGGLE});
    // This picture and the next lie exactly on the group button and start hidden; ShowGroupPicture
    // picks the one to show.
    individualPictureId = PlaceWidget(
        interface->AddArt("./Data/Interface/PIgroupSingle.bmp", x + 171, y + 22, 40, 40, PICTURE_FILL), false);
    groupPictureId = PlaceWidget(
        interface->AddArt("./Data/Interface/PIgroupMulti.bmp", x + 171, y + 22, 40, 40, PICTURE_FILL), false);
    // Restore stands on the panel's top row and minimise 68 rows lower: rows 516 and 584 at
    // RESTORED_Y, rows 585 and 653 at MINIMISED_Y. After minimising, restore is thus one row below
    // where minimise was.
    restoreId = AddWindowButton({"./Data/Interface/PIrestore.bmp", "./Data/Interface/PIrestore.bmp",
                                 "./Data/Interface/PIrestore.bmp", x + 99, y, 20, 15, GAMEMESSAGE_BUTTON_PRESSED, ownId,
                                 ownType, SOUND_SMALL_BUTTON});
    minimiseId = AddWindowButton({"./Data/Interface/PIminimize.bmp", "./Data/Interface/PIminimize.bmp",
                                  "./Data/Interface/PIminimize.bmp", x + 101, y + 68, 20, 15,
                                  GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, SOUND_SMALL_BUTTON});
    setFormationId = AddWindowButton({"./Data/Interface/PIgroupSetH.bmp", "./Data/Interface/PIgroupSet.bmp",
                                      "./Data/Interface/PIgroupSet.bmp", x + 146, y + 17, 23, 24, GAMEMESSAGE_GROUP_SET,
                                      ownId, ownType});
    SetWindowButtonDisabled(setFormationId, true);
    // The order must match RED, YELLOW, GREEN in UpdateRestButtons, which are used as indices into
    // restButtonIds. The three buttons share one place, so only one may show at a time.
    const char* restPictures[3] = {"./Data/Interface/PIrestR.bmp", "./Data/Interface/PIrestY.bmp",
                                   "./Data/Interface/PIrestG.bmp"};
    for (size_t n = 0; n < restButtonIds.size(); ++n) {
        restButtonIds[n] = AddWindowButton({"./Data/Interface/PIrest.bmp", restPictures[n], restPictures[n], x + 146,
                                            y + 43, 23, 24, GAMEMESSAGE_REST, ownId, ownType});
    }
    UpdateRestButtons();
    sliderRightMargin = SLIDER_MARGIN;
    memberCount = 0;
    const sGameState* state = GetGameState();
    CWorld* world = World();
    if (state != nullptr && state->gameMaster != nullptr && world != nullptr) {
        const CParty& party = state->gameMaster->GetParty();
        // Columns are numbered by memberCount, not by index. A party member whose actor is not
        // found or whose tint has no textures is skipped without a gap: if the second of three has
        // no party colour, the third takes column 1. The limit is the size of the members array.
        for (int index = 0; index < party.GetMemberCount() && memberCount < MAX_COLUMNS; ++index) {
            const int32_t id = party.GetMember(index);
            const cRenderedThing* thing = world->GetActorList().FindById(static_cast<ThingId>(id));
            if (thing == nullptr) {
                DebugLog("player interface didn't find actor even though it was in the party list\n");
                continue;
            }
            const char* fill = nullptr;
            const char* tube = nullptr;
            // Tested before anything is stored, so a skipped member leaves no half-filled entry.
            if (!TexturesOfColour(ColorToARGB(thing->tint), fill, tube)) continue;
            sMember& member = members[static_cast<size_t>(memberCount)];
            member.actorId = id;
            member.fillTexture = AddQuadTexture(fill);
            member.tubeTexture = AddQuadTexture(tube);
            // A click on the hot spot comes back to the panel's own address with this code;
            // HandleMessages passes it to ClickColumn, which knows the column by the hot spot's id
            // as the sender.
            member.columnId = interface->AddHotSpot(ColumnX(memberCount), y + TUBE_TOP, TUBE_HEIGHT, TUBE_WIDTH,
                                                    GAMEMESSAGE_PARTY_CHANGED, ownId, ownType, 0);
            interface->SetObjectSound(member.columnId, SOUND_COLUMN);
            PlaceWidget(member.columnId);
            // The frame is 26 wide and begins 4 to the left of the tube, which is 17 wide. With
            // columns 23 apart, the frames of neighbours overlap by 3.
            member.highlightId = PlaceWidget(interface->AddArt("./Data/Interface/PIhighlight.bmp",
                                                               x + 4 + COLUMN_STEP * memberCount, y + 14, 48, 26,
                                                               PICTURE_FILL),
                                             false);
            ++memberCount;
        }
    }
    // Has to follow the loop above, because the boxes find their columns by the actor ids set
    // there.
    BuildMemberInfoBoxes();
    // Without a column of the leader the slider stands at the first column.
    sliderX = ColumnX(0);
    if (world != nullptr) {
        for (int n = 0; n < memberCount; ++n) {
            if (members[static_cast<size_t>(n)].actorId == world->GetGroup().GetLeaderId()) sliderX = ColumnX(n);
        }
    }
    // Created after the search for the leader's column, so the slider appears in its place at
    // once.
    sliderId = PlaceWidget(interface->AddDragnDrop("./Data/Interface/PIslider.bmp", sliderX, y + 62, 11, TUBE_WIDTH,
                                                   ownId, ownType));
}

// Takes down what Activate built: widgets removed, textures released, actor ids back to -1 and no
// columns left. The fields shown, x and y are kept, so a later Activate rebuilds the panel in the
// same place.
void CPlayerInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    // UpdateHover would clear this flag when the mouse leaves, but it does not run for an inactive
    // panel.
    if (hover != 0) GetInputManager().SetOverPlayPanel(false);
    // Messages still waiting could name widgets that are about to go.
    DropWindowMessages(ownType, ownId);
    for (int32_t* id : {&pictureId, &groupButtonId, &individualPictureId, &groupPictureId, &setFormationId, &restoreId,
                        &minimiseId, &restButtonIds[0], &restButtonIds[1], &restButtonIds[2], &sliderId}) {
        RemoveWindowWidget(*id);
    }
    for (sMember& member : members) {
        RemoveWindowWidget(member.columnId);
        RemoveWindowWidget(member.highlightId);
        RemoveWindowWidget(member.infoBoxId);
        ReleaseQuadTexture(member.fillTexture);
        ReleaseQuadTexture(member.tubeTexture);
        member.actorId = -1;
    }
    memberCount = 0;
    hover = 0;
}

// Hides or shows the existing widgets and builds none. The active flag follows shown, so a hidden
// panel still takes its messages in Update but does nothing more there.
void CPlayerInterface::Show(bool show) {
    if ((shown != 0) == show) return;
    shown = show ? 1 : 0;
    active = shown;
    if (!show && hover != 0) GetInputManager().SetOverPlayPanel(false);
    if (!show) {
        for (int32_t id : {pictureId, groupButtonId, setFormationId, sliderId, restButtonIds[0], restButtonIds[1],
                           restButtonIds[2], restoreId, minimiseId, individualPictureId, groupPictureId}) {
            ShowWidget(id, false);
        }
        for (const sMember& member : members) {
            ShowWidget(member.columnId, false);
            ShowWidget(member.highlightId, false);
            ShowWidget(member.infoBoxId, false);
        }
        return;
    }
    // The highlights, information boxes and group pictures are left out here: they depend on the
    // selection, the mouse and the group mode, which the next Update evaluates.
    for (int32_t id : {pictureId, groupButtonId, setFormationId, sliderId, restoreId, minimiseId}) ShowWidget(id, true);
    UpdateRestButtons();
    for (const sMember& member : members) ShowWidget(member.columnId, true);
}

bool CPlayerInterface::Contains(int32_t px, int32_t py) const { return WindowContains(x, y, width, height, px, py); }

// At most one of the two pictures shows. The one for the current mode follows the argument and the
// other is hidden either way, so a change of mode needs no step of its own. Without a world the
// individual picture is used.
void CPlayerInterface::ShowGroupPicture(bool visible) {
    CWorld* world = World();
    const bool groupMode = world != nullptr && world->GetGroup().IsActive();
    SetWidgetVisible(groupMode ? groupPictureId : individualPictureId, visible);
    SetWidgetVisible(groupMode ? individualPictureId : groupPictureId, false);
}

// Runs each frame from Update. In a network game a machine without local control keeps the
// formation button disabled and the slider locked even when the panel is enabled; rest, restore
// and minimise follow the argument alone.
void CPlayerInterface::SetControlsDisabled(bool disabled) {
    controlsDisabled = disabled ? 1 : 0;
    for (int32_t id : restButtonIds) SetWindowButtonDisabled(id, disabled);
    const bool remote = IsNetworkGame() && !LocalControl();
    SetWindowButtonDisabled(setFormationId, disabled || remote);
    // Disabling swaps the clickable button for the plain picture of the current mode, so the mode
    // can still be read.
    SetWidgetVisible(groupButtonId, !disabled);
    ShowGroupPicture(disabled);
    SetSliderLocked(disabled || remote);
    SetWindowButtonDisabled(restoreId, disabled);
    SetWindowButtonDisabled(minimiseId, disabled);
    for (const sMember& member : members) SetWidgetVisible(member.columnId, !disabled);
}

// Picks the one rest button to show. It is red when resting is not allowed or in combat. Otherwise
// it is green for a clear encounter list, and for one that is not clear yellow in a single game
// and red in a network game.
void CPlayerInterface::UpdateRestButtons() {
    const sGameState* state = GetGameState();
    const CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    enum { RED, YELLOW, GREEN };
    int shownButton = RED;
    if (master != nullptr && master->restAllowed != 0) {
        const bool network = IsNetworkGame();
        const int32_t count = master->restEncounterCount;
        // A count of -1 is not clear outside a network game, while a count of 0 is clear in both.
        // The clamp turns -1 into no entries and keeps a larger count within the list.
        bool clear = network || count != -1;
        const int32_t entries = std::clamp(count, 0, CGameMaster::REST_LIST_LENGTH);
        for (int32_t n = 0; n < entries; ++n) {
            // One entry of 0 or more is enough: a count of 2 with entries -1 and 5 gives yellow,
            // or red in a network game.
            if (master->restEncountersA[static_cast<size_t>(n)] >= 0) clear = false;
        }
        shownButton = clear ? GREEN : network ? RED : YELLOW;
    }
    // Comes last, so that combat overrides the colour found above.
    if (state != nullptr && state->combatState == COMBAT_STATE_COMBAT) shownButton = RED;
    for (int n = 0; n < 3; ++n) ShowWidget(restButtonIds[static_cast<size_t>(n)], n == shownButton);
}

// Writes the name on one line and the labelled hit points and armour on the next, for instance
// 12/30 and 5. snprintf cuts the text to size and ends it with a zero, so size must be that of the
// whole buffer.
void CPlayerInterface::FormatInfo(const CBrelActor& member, char* text, int size) {
    char hitPoints[INFO_SIZE] = {};
    char armour[INFO_SIZE] = {};
    GetString(STRING_HIT_POINTS, hitPoints, INFO_SIZE);
    GetString(STRING_ARMOUR, armour, INFO_SIZE);
    const auto armourClass = static_cast<int16_t>(member.GetArmorClass(true, true, true, true, true, false, false, false));
    std::snprintf(text, static_cast<size_t>(size), "%.*s\n%.*s %d/%d  %.*s %d", NAME_LENGTH, member.name.c_str(),
                  LABEL_LENGTH, hitPoints, static_cast<int>(member.GetHitPoints()),
                  static_cast<int>(member.GetMaxHitPoints(false)), LABEL_LENGTH, armour, static_cast<int>(armourClass));
}

// The old boxes go first, before any early return, so a rebuild that stops leaves none with old
// numbers. The text is written when a box is made; new hit points or armour need another call.
void CPlayerInterface::BuildMemberInfoBoxes() {
    for (sMember& member : members) RemoveWindowWidget(member.infoBoxId);
    const sGameState* state = GetGameState();
    cInterfaceManager* interface = WindowInterface();
    CWorld* world = World();
    if (state == nullptr || state->gameMaster == nullptr || interface == nullptr || world == nullptr) return;
    const CParty& party = state->gameMaster->GetParty();
    for (int index = 0; index < party.GetMemberCount(); ++index) {
        const int32_t id = party.GetMember(index);
        const auto* actor = dynamic_cast<const CBrelActor*>(world->GetActorList().FindById(static_cast<ThingId>(id)));
        if (actor == nullptr) {
            DebugLog("player interface didn't find actor even though it was in the party list\n");
            continue;
        }
        // Each box goes under its member's own column; a member without a
        // column (no party colour) gets none.
        int column = -1;
        for (int n = 0; n < memberCount; ++n) {
            if (members[static_cast<size_t>(n)].actorId == id) column = n;
        }
        if (column == -1) continue;
        char text[INFO_SIZE];
        FormatInfo(*actor, text, INFO_SIZE);
        const int32_t boxWidth =
            std::clamp(WidestLine(text, interface->GetFont(INFO_FONT)) + INFO_MARGIN, INFO_MIN_WIDTH, INFO_MAX_WIDTH);
        const int32_t boxX = x + 4 + COLUMN_STEP * column;
        // Placed hidden at the corner of the highlight frame; Update shows it while the mouse is
        // over the column's hot spot.
        members[static_cast<size_t>(column)].infoBoxId = PlaceWidget(
            interface->AddDialogBox(0, nullptr, text, boxX, y + 14, boxWidth, -1, 10, 0, boxWidth - INFO_MARGIN, -1, 0,
                                    INFO_FONT, boxX, y + 14, 0, 0, 0, 800, 600, 1, INFO_PANEL, 1, 0),
            false);
    }
}

// The quad grows upward from a fixed bottom, its height being 25 times the fraction, cut to a
// whole number. For 30 of 60 the fraction is 0.5, the height 12, the top panelY + 31 and vBottom
// 0.5, so the texture is cropped rather than squeezed.
sScreenQuad CPlayerInterface::FillQuad(int32_t panelX, int32_t panelY, int column, int32_t hp, int32_t max,
                                       bool controlled) {
    const int32_t standing = std::max(hp, 0);
    float fraction = 0.0f;
    if (max > 0) {
        // Hit points above the maximum are held to a full tube.
        fraction = std::min(static_cast<float>(standing) / static_cast<float>(max), 1.0f);
    } else if (standing > 0) {
        // A maximum of 0 with hit points left shows a full tube.
        fraction = 1.0f;
    }
    // Keeps a badly hurt member apart from a fallen one: 1 of 100 is raised from 0.01 to 0.08,
    // while 0 stays empty.
    if (standing > 0 && fraction < MIN_FILL) fraction = MIN_FILL;
    const auto fill = static_cast<int32_t>(FILL_HEIGHT * fraction);
    sScreenQuad quad;
    quad.left = static_cast<float>(panelX + 8 + COLUMN_STEP * column);
    quad.top = static_cast<float>(panelY + FILL_BOTTOM - fill);
    quad.width = static_cast<float>(TUBE_WIDTH);
    quad.height = static_cast<float>(fill);
    quad.vTop = 1.0f;
    quad.vBottom = 1.0f - fraction;
    quad.colour = controlled ? BRIGHT : GREY_FILL;
    return quad;
}

// Shares the left edge, width and top row of a full fill but has all 40 rows, 18 to 57, so it
// reaches 15 rows below the fill.
sScreenQuad CPlayerInterface::TubeQuad(int32_t panelX, int32_t panelY, int column, bool controlled) {
    sScreenQuad quad;
    quad.left = static_cast<float>(panelX + 8 + COLUMN_STEP * column);
    quad.top = static_cast<float>(panelY + TUBE_TOP);
    quad.width = static_cast<float>(TUBE_WIDTH);
    quad.height = static_cast<float>(TUBE_HEIGHT);
    quad.vTop = 1.0f;
    quad.vBottom = 0.0f;
    quad.colour = controlled ? BRIGHT : GREY_TUBE;
    return quad;
}

// The fill is drawn first and the tube over it. The highlights are set in the same pass, also when
// there is no device to draw on.
void CPlayerInterface::DrawTubes() {
    CWorld* world = World();
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    // EndQuadScene runs only if this succeeded, and the loop must not leave the method early or
    // the scene would stay open.
    const bool drawing = device != nullptr && BeginQuadScene(*device, true);
    for (int n = 0; n < memberCount; ++n) {
        const sMember& member = members[static_cast<size_t>(n)];
        const auto* actor = dynamic_cast<const CBrelActor*>(Member(n));
        // An actor may be gone while its column remains; the frame is then hidden so that it marks
        // no empty place.
        if (actor == nullptr || member.fillTexture == -1) {
            ShowWidget(member.highlightId, false);
            continue;
        }
        const bool controlled = actor->localControl != 0;
        if (drawing) {
            DrawScreenQuad(*device, QuadTexture(member.fillTexture),
                           FillQuad(x, y, n, actor->GetHitPoints(), actor->GetMaxHitPoints(true), controlled));
            if (platform::gfx::Surface* tube = QuadTexture(member.tubeTexture)) {
                DrawScreenQuad(*device, tube, TubeQuad(x, y, n, controlled));
            }
        }
        // Without the test of shown, a call on a hidden panel would bring the frame back.
        const bool selected = world != nullptr && world->GetActorList().GetSelectedId() == member.actorId;
        ShowWidget(member.highlightId, selected && shown != 0);
    }
    if (drawing) EndQuadScene(*device);
}

// Inside the panel the text mode is set again whenever something else has changed it. The way out
// runs once, in the first frame outside, because hover is cleared at its end.
void CPlayerInterface::UpdateHover() {
    cInputManager& input = GetInputManager();
    const sGameState* state = GetGameState();
    if (Contains(input.GetMouseX(), input.GetMouseY())) {
        hover = 1;
        if (input.GetInputMode() != INPUTMODE_TEXT) input.SetInputMode(INPUTMODE_TEXT);
        input.SetOverPlayPanel(true);
        return;
    }
    if (hover == 0) return;
    input.SetOverPlayPanel(false);
    // The mode is changed back only if it is still the one set here, so a mode chosen meanwhile by
    // other code stays. With a menu open, or in a game mode other than play, the pointer goes to
    // the interface.
    if (input.GetInputMode() == INPUTMODE_TEXT) {
        cInterfaceManager* interface = WindowInterface();
        const bool menuOpen = interface != nullptr && interface->FindOpenMenu() != -1;
        const bool play = state != nullptr && state->gameMode == GAME_MODE_PLAY;
        input.SetInputMode(menuOpen || !play ? INPUTMODE_INTERFACE : INPUTMODE_PLAY);
    }
    hover = 0;
}

// Moves the widget alone. sliderX keeps the place from the start of the drag, to which PlaceSlider
// returns it if the drop finds no new leader.
void CPlayerInterface::FollowMouseWithSlider() {
    cInterfaceManager* interface = WindowInterface();
    cInterfaceObject* slider = interface != nullptr ? interface->GetObject(sliderId) : nullptr;
    // Without columns the clamp below would get an upper bound of x + 7 and a lower one of x + 8,
    // which std::clamp does not allow.
    if (slider == nullptr || memberCount == 0) return;
    // The mouse is clamped first and the slider then centred on it. With x at 577 and three
    // columns the range is 585 to 653, and a slider 17 wide gets left edges from 577 to 645.
    const int32_t mouse = std::clamp(GetInputManager().GetMouseX(), ColumnX(0),
                                     ColumnX(memberCount - 1) + sliderRightMargin);
    const int32_t left = mouse - slider->GetWidth() / 2;
    slider->SetX(left);
    slider->SetTargetX(left);
    slider->SetDestRect({left, slider->GetY(), left + slider->GetWidth(), slider->GetY() + slider->GetHeight()});
    // The manager leaves a dragged icon undrawn: the panel draws it.
    slider->Draw();
}

void CPlayerInterface::Update() {
    HandleMessages();
    // Tested after the messages, since handling them may have changed it.
    if (active == 0) return;
    const sGameState* state = GetGameState();
    if (state == nullptr) return;
    const bool disable = state->gameMode == GAME_MODE_FRONT_END || state->combatState == COMBAT_STATE_CONVERSATION;
    // This frame's messages are already taken, so the next Update handles the drop. In a
    // conversation it then ends the drag and puts the slider back.
    if (disable && dragging != 0) {
        PostWindowMessage(ownType, ownId, ownType, ownId, GAMEMESSAGE_OBJECT_DROP, true);
    }
    SetControlsDisabled(disable);
    // Refines the lock that SetControlsDisabled has just set. Outside exploring the slider is
    // locked on every machine; while exploring, a machine without local control keeps the lock it
    // got there.
    if (state->gameMode == GAME_MODE_PLAY && state->combatState == COMBAT_STATE_NONE) {
        if (LocalControl()) SetSliderLocked(false);
    } else {
        SetSliderLocked(true);
    }
    // The tubes are drawn after every widget: over play and under a window
    // that leaves the panel uncovered, never over one that covers it (the
    // game menu, the trade window).
    if (state->gameMode == GAME_MODE_PLAY || uncoveredByWindow != 0) DrawTubes();
    UpdateRestButtons();
    if (disable) {
        // The pointer no longer reaches the columns: no information box
        // stays over the panel from before.
        for (const sMember& member : members) ShowWidget(member.infoBoxId, false);
        return;
    }
    // Must follow SetControlsDisabled, which has just hidden the picture for an enabled panel.
    ShowGroupPicture(true);
    if (dragging == 0) {
        UpdateHover();
    } else {
        FollowMouseWithSlider();
    }
    cInterfaceManager* interface = WindowInterface();
    // Unused entries have columnId -1, so they give no spot and no box is shown for them.
    for (const sMember& member : members) {
        const cInterfaceObject* spot = interface != nullptr && member.columnId != -1
                                           ? interface->GetObject(member.columnId)
                                           : nullptr;
        ShowWidget(member.infoBoxId, spot != nullptr && spot->IsMouseOver());
    }
}
