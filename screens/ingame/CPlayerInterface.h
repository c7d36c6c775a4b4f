#pragma once

#include <array>
#include <cstdint>

#include "screens/ingame/ScreenQuad.h"

class CBrelActor;
class cRenderedThing;
struct sGameMessage;

// The party panel in the lower right corner of the play screen, on address
// (11, 0): one column per party member with a hit-point tube (drawn as
// quads), a highlight frame for the selected member and an information box
// while the mouse is over the column; a slider under the columns that marks
// the group's leader and can be dragged to another member; the group,
// set-formation and rest buttons; restore and minimise. Its commands (the
// messages it takes) select members, name targets, switch group movement,
// set the formation, ask for a rest and change the leader.
class CPlayerInterface {
public:
    static constexpr int32_t OWN_TYPE = 11;
    static constexpr int MAX_COLUMNS = 6;
    static constexpr int32_t RESTORED_Y = 516;
    static constexpr int32_t MINIMISED_Y = 585;
    static constexpr int32_t COLUMN_STEP = 23;
    // The smallest fill shown for a member still standing.
    static constexpr float MIN_FILL = 0.08f;

    struct sMember {
        int32_t columnId = -1;
        int32_t actorId = -1;
        int32_t fillTexture = -1;
        int32_t tubeTexture = -1;
        int32_t highlightId = -1;
        int32_t infoBoxId = -1;
    };

    CPlayerInterface();
    ~CPlayerInterface();
    CPlayerInterface(const CPlayerInterface&) = delete;
    CPlayerInterface& operator=(const CPlayerInterface&) = delete;

    void Activate();
    void Deactivate();
    // Once a frame: messages (also while inactive), controls, tubes, hover.
    void Update();
    void HandleMessages();
    void Show(bool show);
    bool Contains(int32_t px, int32_t py) const;
    void SetControlsDisabled(bool disabled);
    void SetSliderLocked(bool locked) { sliderLocked = locked ? 1 : 0; }
    // The window open over play leaves the panel uncovered (the character
    // sheet), so the tubes are drawn under it as over play.
    void SetUncoveredByWindow(bool uncovered) { uncoveredByWindow = uncovered ? 1 : 0; }
    void UpdateRestButtons();
    // Rebuilds the members' information boxes (name, hit points, armour).
    void BuildMemberInfoBoxes();
    void DrawTubes();
    // The game object names a new leader of the party.
    void SetLeader(int32_t actorId);
    bool IsActive() const { return active != 0; }
    bool IsShown() const { return shown != 0; }

    // The fill and tube quads of column n for a member with hp / max hit
    // points (the temporary ones counted in both), drawn bright when this
    // machine controls it and grey otherwise.
    static sScreenQuad FillQuad(int32_t panelX, int32_t panelY, int column, int32_t hp, int32_t max, bool controlled);
    static sScreenQuad TubeQuad(int32_t panelX, int32_t panelY, int column, bool controlled);
    // The fill and tube textures of a party colour; false for another colour.
    static bool TexturesOfColour(uint32_t colour, const char*& fill, const char*& tube);
    // The information box's text of a member.
    static void FormatInfo(const CBrelActor& member, char* text, int size);

    int32_t ownId = 0;
    int32_t ownType = OWN_TYPE;
    uint8_t active = 0;
    uint8_t controlsDisabled = 0;
    uint8_t hover = 0;
    std::array<sMember, MAX_COLUMNS> members{};
    uint8_t shown = 1;
    int32_t x = 577;
    int32_t y = RESTORED_Y;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pictureId = -1;
    std::array<int32_t, 3> restButtonIds{-1, -1, -1};
    int32_t setFormationId = -1;
    int32_t groupButtonId = -1;
    int32_t individualPictureId = -1;
    int32_t groupPictureId = -1;
    int32_t sliderId = -1;
    // The slider is being dragged; other windows read it.
    uint8_t dragging = 0;
    int32_t sliderX = 0;
    int32_t restoreId = -1;
    int32_t minimiseId = -1;
    int32_t sliderRightMargin = 0;
    int32_t memberCount = 0;
    uint8_t sliderLocked = 0;
    uint8_t uncoveredByWindow = 0;

private:
    // Commands (the messages of the panel's address).
    void ToggleGroupMode();
    void StartDrag();
    // dropAgain is set when the drop must be handled again at a later drain.
    void Drop(bool& dropAgain);
    void Rebuild(int32_t top);
    void ClickColumn(const sGameMessage& message);
    void LeaderChanged(int32_t leaderId);
    void SetFormation();
    void AskForRest();
    // Puts the slider at the slider x.
    void PlaceSlider();
    void FollowMouseWithSlider();
    void UpdateHover();
    void ShowGroupPicture(bool disabled);
    // The column whose hot spot lies nearest the x; -1 without columns.
    int NearestColumn(int32_t px) const;
    int32_t ColumnX(int column) const { return x + 8 + COLUMN_STEP * column; }
    cRenderedThing* Member(int column) const;
    // Focuses the camera of this machine on the member. A camera is its own
    // machine's alone: the focus goes to no other machine, also when a new
    // leader is chosen, which the other machines learn of by the leader's
    // own message.
    void FocusOn(int column) const;
};
