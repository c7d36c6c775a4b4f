#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveGameRecords.h"

class CConfirmationInterface;
struct sGameMessage;

// The load screen at (10, 0): the saves of one folder ("./savegames", or
// "./mpsaves" for a network game) listed by their save names, newest
// single-player save first. Accept reports the chosen save's number to the
// screen that opened it (code 40, p1 = the number) once its companion
// object-state file is found; Delete removes a save and its companion after
// a question; Cancel's click (code 43) goes to the opener directly. The
// opener writes its address into the parent fields, activates the screen,
// updates it once a frame and deletes it when it closes. Game thread only.
class cLoadGameInterface {
public:
    static constexpr int32_t OWN_ID = 0;
    static constexpr int32_t OWN_TYPE = 10;

    cLoadGameInterface();
    ~cLoadGameInterface();
    cLoadGameInterface(const cLoadGameInterface&) = delete;
    cLoadGameInterface& operator=(const cLoadGameInterface&) = delete;

    // Opens over the network folder when multiplayer is set; nothing while
    // open.
    void Activate(bool multiplayer);
    void Deactivate();
    void Update();
    void HandleMessages();
    // Reads the folder's saves anew.
    void ProcessSaveFiles();
    // Replaces the list by one over the folder's saves as they are now.
    void BuildSaveList();
    // On: the buttons disabled and the list hidden (a question is up).
    void SetModal(bool modal);

    bool IsActive() const { return active != 0; }
    const std::vector<sSaveListEntry>& GetEntries() const { return entries; }
    CConfirmationInterface* GetConfirmation() const { return confirmation.get(); }

    std::string folder;
    // Set when Accept is pressed, whether or not the save then loads.
    uint8_t accepted = 0;
    int32_t ownId = OWN_ID;
    int32_t ownType = OWN_TYPE;
    int32_t parentId = -1;
    int32_t parentType = 0;
    uint8_t active = 0;
    uint8_t modal = 0;
    int32_t savedInputMode = 0;
    std::vector<sSaveListEntry> entries;
    int32_t pictureId = -1;
    int32_t titleId = -1;
    int32_t errorTextId = -1;
    int32_t acceptId = -1;
    int32_t deleteId = -1;
    int32_t cancelId = -1;
    int32_t listId = -1;
    std::unique_ptr<CConfirmationInterface> confirmation;

private:
    // False when the messages behind it wait for the next frame.
    bool HandleMessage(const sGameMessage& message);
    bool AcceptChosen();
    void AskToDelete();
    void DeleteChosen();
    void CloseQuestion();
    int32_t SelectedRow() const;
};
