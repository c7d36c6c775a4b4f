#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/frontend/RosterView.h"
#include "screens/frontend/cScreenCapture.h"

class CCharacterCreationInterface;
class CCharacterSheetInterface;
class CConfirmationInterface;
class CLight;
class CPlayerCharacter;
class CWorld;
class cRenderedThing;
class cSoundPackage;
struct sGameMessage;

// A character the roster offers: its thing in the world's registry, its name,
// and for a character of the roster folder the name of its file, by which it
// is deleted.
struct RosterEntry {
    int32_t thingId = -1;
    std::string name;
    // "" for a ready-made character.
    std::string fileName;
    uint8_t fromFile = 0;
    uint8_t inParty = 0;
};

struct RosterRingSlot {
    int32_t hotSpotId = -1;
    int32_t labelId = -1;
    // Thing id of the entry shown there, -1 when the place is empty.
    int32_t entry = -1;
    int32_t x = 0;
    int32_t y = 0;
    // What the label shows (thing id and colour), so that it is made anew
    // only when that changes; -1 none.
    int64_t labelKey = -1;
};

struct RosterPartySlot {
    int32_t hotSpotId = -1;
    // Thing id of the member standing there, -1 when free.
    int32_t occupant = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t captionId = -1;
};

// The roster at (18, 0): the party of a new single-player game is formed
// from the six ready-made characters and those of the roster folder, shown
// as figures on a ring of eight places with four party places below. New
// opens character creation, Delete (after a question) removes a saved
// character's file, View shows the full character sheet, Add and Remove
// move the selected character in and out of the party; Start posts the level
// load to the single-player menu, which closes the roster keeping the party:
// the world's registry then holds exactly the party, in party order. Back
// goes to the main menu and empties the registry. Game thread only.
class CRoster {
public:
    static constexpr int32_t ADDRESS_ID = 0;
    static constexpr int32_t MAX_PARTY = 4;
    enum Group { NEW = 0, DELETE, ADD, REMOVE, VIEW, GROUP_SLOTS = 6 };

    CRoster();
    ~CRoster();
    CRoster(const CRoster&) = delete;
    CRoster& operator=(const CRoster&) = delete;

    void Activate();
    // keepParty: the game starts with the party; otherwise every thing of the
    // registry is deleted.
    void Deactivate(bool keepParty);
    void Update();
    void HandleMessages();
    void SetSuspended(bool suspended);
    void AddEntry(cRenderedThing& thing, const std::string& fileName);

    bool IsActive() const { return active_ != 0; }
    bool IsSuspended() const { return suspended_ != 0; }
    const std::vector<RosterEntry>& GetEntries() const { return entries_; }
    int32_t GetFirstShown() const { return firstShown_; }
    int32_t GetSelected() const { return selected_; }
    int32_t GetPartyCount() const { return partyCount_; }
    int32_t GetPremadeCount() const { return premadeCount_; }
    const std::array<RosterRingSlot, RING_PLACES>& GetRing() const { return ring_; }
    const std::array<RosterPartySlot, PARTY_PLACES>& GetParty() const { return party_; }
    int32_t GetGroupButton(int32_t group) const { return groups_[static_cast<size_t>(group)]; }
    int32_t GetLeftScroll() const { return leftScrollId_; }
    int32_t GetRightScroll() const { return rightScrollId_; }
    int32_t GetBackButton() const { return backId_; }
    int32_t GetStartButton() const { return startId_; }
    int32_t GetSheetCloseButton() const { return sheetCloseId_; }
    CCharacterCreationInterface* GetCreation() const { return creation_.get(); }
    CCharacterSheetInterface* GetSheet() const { return sheet_.get(); }
    CConfirmationInterface* GetConfirmation() const { return confirmation_.get(); }

    // Draws the ring and the party row (figures, lights and name labels).
    void DrawCharacters();

private:
    CWorld* World() const;
    int32_t IndexOf(int32_t thingId) const;
    RosterEntry* Entry(int32_t thingId);
    void AddCharactersFromFiles(float progressStep);
    void BuildWidgets();
    void PutInRosterPose(int32_t thingId, float heading);
    void HandleButton(const sGameMessage& message);
    void HandlePartyChanged(const sGameMessage& message);
    void HandleAccept(const sGameMessage& message);
    void Scroll(int32_t step);
    void OpenCreation();
    void AskDelete();
    void OpenSheet();
    void AddSelectedToParty();
    void RemoveFromParty(int32_t thingId);
    void DeleteSelected();
    void CloseConfirmation();
    void RemoveNameLabels();
    void MakePartyCaption(int32_t place);
    void UpdateButtons();
    void DrawFigure(cRenderedThing& thing, bool partyPlace);
    void SetLightColours(bool selected);
    void StartMusic();
    void StopMusic();

    int32_t active_ = 0;
    int32_t suspended_ = 0;
    int32_t leftScrollId_ = -1;
    int32_t rightScrollId_ = -1;
    std::array<int32_t, GROUP_SLOTS> groups_{-1, -1, -1, -1, -1, -1};
    int32_t groupCount_ = 0;
    std::array<RosterRingSlot, RING_PLACES> ring_{};
    std::array<RosterPartySlot, PARTY_PLACES> party_{};
    int32_t partyCount_ = 0;
    // The head (newest) first.
    std::vector<RosterEntry> entries_;
    int32_t firstShown_ = 0;
    int32_t selected_ = -1;
    CLight* keyLight_ = nullptr;
    CLight* fillLight_ = nullptr;
    int32_t savedShadowDetail_ = 0;
    std::unique_ptr<CCharacterCreationInterface> creation_;
    std::unique_ptr<CCharacterSheetInterface> sheet_;
    std::unique_ptr<CConfirmationInterface> confirmation_;
    int32_t sheetCloseId_ = -1;
    int32_t darkenAreaId_ = -1;
    cScreenCapture frozen_;
    cScreenCapture background_;
    int32_t premadeCount_ = 0;
    int32_t backId_ = -1;
    int32_t startId_ = -1;
    cSoundPackage* soundPackage_ = nullptr;
    int32_t musicSlot_ = -1;
};
