#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screens/frontend/cFigureView.h"
#include "screens/frontend/cScreenCapture.h"
#include "screens/frontend/sCharacterView.h"

class cActorList;
class CPlayerCharacter;
class CTabSheet;

// The character sheet at (15, 0): one player character on a full-screen
// sheet with its turning figure, a summary panel (name, race, classes, hit
// points, armour class, gold, experience, the six abilities) and four tabs
// chosen by gems: inventory, spells, skills and full statistics. Mode 0 is
// the pop-up of play over a still picture of the game, which stops the game
// and shows the other party members as small figures that can be clicked
// to show them instead; modes 1 (the review of a new character) and 2 (a
// stored character of the roster) are full sheets of their openers; mode 3
// (the multiplayer lobby) becomes mode 2 with a close button of its own.
// The opener selects the character in the registry, calls SetActorList,
// writes the mode and activates the sheet; it calls Update once a frame
// while the sheet exists. Game thread only.
class CCharacterSheetInterface {
public:
    enum Mode : int32_t { MODE_POPUP = 0, MODE_REVIEW = 1, MODE_ROSTER = 2, MODE_LOBBY = 3 };
    static constexpr int32_t ADDRESS_ID = 0;
    static constexpr int TAB_COUNT = 4;
    static constexpr int MAX_MEMBER_VIEWS = 5;
    enum Tab { TAB_INVENTORY = 0, TAB_SPELLS, TAB_SKILLS, TAB_FULL_STATS };

    // The 29 widgets of the summary panel.
    struct sSummary {
        int32_t name = -1;
        int32_t alignment = -1;
        int32_t race = -1;
        // Per ability: short name, score, modifier.
        std::array<std::array<int32_t, 3>, 6> abilities{{{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1},
                                                          {-1, -1, -1}, {-1, -1, -1}}};
        int32_t hitPoints = -1;
        int32_t armourClass = -1;
        int32_t gold = -1;
        int32_t classes = -1;
        int32_t experience = -1;
        int32_t nextLevel = -1;
        int32_t effectTitle = -1;
        int32_t effectList = -1;
    };
    struct sTab {
        int32_t gemId = -1;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t active = 0;
        std::unique_ptr<CTabSheet> sheet;
    };
    // A party member's figure as it stood when the pop-up opened.
    struct sSavedPose {
        float heading = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    CCharacterSheetInterface();
    // Deactivates the sheet.
    ~CCharacterSheetInterface();
    CCharacterSheetInterface(const CCharacterSheetInterface&) = delete;
    CCharacterSheetInterface& operator=(const CCharacterSheetInterface&) = delete;

    // Stores the registry and shows its selected thing.
    void SetActorList(cActorList* things);
    // Opens the sheet in its mode (once until Deactivate).
    void Activate();
    // Closes it: widgets, tabs and capture go; the pop-up gives the game
    // and the party's poses back.
    void Deactivate();
    // Once a frame while active: messages, the figures, the tabs.
    void Update();
    void HandleMessages();

    // The summary panel of the shown character.
    void BuildSummary();
    void RemoveSummary();
    void RefreshSummary();

    bool IsActive() const { return active != 0; }
    // The window is open in front of play.
    bool IsOpen() const { return active != 0; }
    int32_t GetShownId() const { return shownId; }
    CTabSheet* GetTab(int tab) const;

    // One step of the shown figure's turn: dt milliseconds; facing while
    // the mouse is over the figure with the inventory tab up, when the
    // figure turns back to face the viewer. Returns the heading.
    float StepSpin(int32_t dt, bool facing);
    // Where a figure of the sheet is drawn: the shown character large on
    // the left, member i of count small along the bottom.
    static sFigureShot MainShot();
    static sFigureShot MemberShot(int32_t index, int32_t count);

    int32_t mode = MODE_POPUP;
    uint8_t active = 0;
    cActorList* things = nullptr;
    int32_t backgroundId = -1;
    int32_t closeButtonId = -1;
    sSummary summary;
    std::array<sTab, TAB_COUNT> tabs;
    int32_t shownId = -1;
    sCharacterView mainView;
    int32_t mainHotSpotId = -1;
    int32_t memberCount = 0;
    std::array<sCharacterView, MAX_MEMBER_VIEWS> memberViews{};
    int32_t partyCount = 0;
    std::array<int32_t, 6> poseIds{-1, -1, -1, -1, -1, -1};
    std::array<sSavedPose, 6> savedPoses{};
    float spinAngle = 0.0f;
    int32_t lastTime = 0;
    cScreenCapture capture;
    // The figures' lights and their drawing.
    cFigureView figures;

private:
    void ActivatePopup();
    void ActivateFull();
    void SetupMainView();
    void ResetMainHotSpot();
    void AddViewCloseButton();
    void CreateTabs();
    void SelectTab(int32_t gemId);
    void ShowMember(int32_t hotSpotId);
    void FreezeParty();
    void ReleaseParty();
    void AddAbilityRows();
    void AddAbilityRow(int32_t ability, int32_t font, int32_t x, int32_t y);
    void AddEffectList(const CPlayerCharacter& character);
    void DrawFigures();
    void TurnFigure(int32_t id, float heading) const;
    CPlayerCharacter* Shown() const;
};

// The class list of the summary: each class's name, a blank, the level
// letter and the level, " / " between them and a new line before the
// fifth class.
std::string SheetClassList(const CPlayerCharacter& character);
// The experience of the next level: the first threshold above the
// experience, 0 once the last one is reached.
uint32_t SheetNextLevelThreshold(uint32_t experience);
