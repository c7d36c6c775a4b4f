#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveGameRecords.h"

class CConfirmationInterface;
class CMessageInterface;
struct sGameMessage;

// The save screen at (9, 0), opened from the pop-up menu over play: the
// player types a save name (or picks one of the folder's saves, whose name
// then becomes the typed one) and saves the running game under it with
// Accept or Enter. A name already in the list is overwritten only after a
// question; Delete removes the save of the typed name after a question. A
// save that fails is reported in a message box, whose dismissal closes the
// screen. On a successful save, and on Cancel's click, the opener gets code
// 43 and deletes the screen. In a network game every save attempt tells the
// other machines once (packet kind 27). Game thread only.
class CSaveGameInterface {
public:
    static constexpr int32_t OWN_ID = 0;
    static constexpr int32_t OWN_TYPE = 9;
    // The packet that tells the other machines a save was started.
    static constexpr int32_t SAVE_PACKET = 27;

    CSaveGameInterface();
    ~CSaveGameInterface();
    CSaveGameInterface(const CSaveGameInterface&) = delete;
    CSaveGameInterface& operator=(const CSaveGameInterface&) = delete;

    // Opens over the network folder when multiplayer is set, with text
    // entry on and empty; nothing while open.
    void Activate(bool multiplayer);
    void Deactivate();
    void Update();
    void HandleMessages();
    void ProcessSaveFiles();
    void BuildSaveList();
    // The edit box's text, null when it is empty.
    const char* GetTypedName() const;
    // Whether a save of the list carries the name.
    bool FindSaveByName(const char* name) const;
    // On: input mode 1, the buttons disabled and the list hidden (a question
    // or the failure report is up); off: input mode 4 and all back.
    void SetModal(bool modal);

    bool IsActive() const { return active != 0; }
    const std::vector<sSaveListEntry>& GetEntries() const { return entries; }
    CConfirmationInterface* GetOverwriteBox() const { return overwriteBox.get(); }
    CConfirmationInterface* GetDeleteBox() const { return deleteBox.get(); }
    CMessageInterface* GetMessageBox() const { return messageBox.get(); }

    std::string folder;
    int32_t ownId = OWN_ID;
    int32_t ownType = OWN_TYPE;
    int32_t parentId = -1;
    int32_t parentType = 0;
    uint8_t active = 0;
    uint8_t modal = 0;
    int32_t savedInputMode = 0;
    std::vector<sSaveListEntry> entries;
    // The save chosen for deletion, empty when none.
    std::string deletePath;
    // Set from a save attempt's start until it has ended (saved, or its
    // failure dismissed): Enter starts no second attempt meanwhile.
    uint8_t attemptRunning = 0;
    int32_t pictureId = -1;
    int32_t titleId = -1;
    int32_t editBoxId = -1;
    int32_t acceptId = -1;
    int32_t deleteId = -1;
    int32_t cancelId = -1;
    int32_t listId = -1;
    std::unique_ptr<CConfirmationInterface> overwriteBox;
    std::unique_ptr<CConfirmationInterface> deleteBox;
    std::unique_ptr<CMessageInterface> messageBox;

private:
    void HandleMessage(const sGameMessage& message);
    // Accept or Enter: saves at once, or asks first when the name is taken.
    void StartSaving();
    void Save();
    void AskToDelete();
    void DeleteChosen();
    void DismissFailure();
    void CloseQuestions();
    void TakeChosenName(int32_t row);
    // The typed text handed to the edit box, cut to what the box shows.
    void MirrorTypedText();
    void HandleEnter();
};
