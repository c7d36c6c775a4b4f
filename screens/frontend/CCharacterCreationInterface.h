#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screens/frontend/CBasicSheet.h"
#include "screens/frontend/cScreenCapture.h"

class CCharacterSheetInterface;
class CPlayerCharacter;

// Character creation at (17, -1), opened by the roster: seven pages (race,
// class, alignment, ability scores, spells for class 3 only, figure, name)
// with a tab each down the left edge and the choices so far in a column on
// the right. After the name the character is built and shown on the full
// character sheet; its Next saves it as a new roster file and tells the
// roster (GAMEMESSAGE_ACCEPT from (17, -1)), its Previous destroys it and
// goes back to the name. Previous on the first page tells the roster the
// player left (GAMEMESSAGE_PREVIOUS). Game thread only.
class CCharacterCreationInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;
    static constexpr int32_t PAGES = 7;
    static constexpr int32_t REVIEW = 7;
    static constexpr int32_t SPELL_PAGE = 4;
    static constexpr int32_t SPELL_CLASS = 3;
    static constexpr int32_t SUMMARY_WIDGETS = 24;

    CCharacterCreationInterface();
    ~CCharacterCreationInterface();
    CCharacterCreationInterface(const CCharacterCreationInterface&) = delete;
    CCharacterCreationInterface& operator=(const CCharacterCreationInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void HandleMessages();
    // Makes the character of the choices in the world's registry, selected
    // there, and completes it as every new character.
    void BuildCharacter();

    bool IsActive() const { return active_; }
    int32_t GetCurrentPage() const { return currentPage_; }
    const sCreationChoices& GetChoices() const { return choices_; }
    CBasicSheet* GetPage(int32_t page) const {
        return page >= 0 && page < PAGES ? pages_[static_cast<size_t>(page)].get() : nullptr;
    }
    int32_t GetTab(int32_t page) const { return page >= 0 && page < PAGES ? tabs_[static_cast<size_t>(page)] : -1; }
    int32_t GetPreviousButton() const { return previousButton_; }
    int32_t GetReviewPrevious() const { return reviewPrevious_; }
    int32_t GetReviewNext() const { return reviewNext_; }
    CPlayerCharacter* GetNewCharacter() const { return newCharacter_; }
    CCharacterSheetInterface* GetSheet() const { return sheet_.get(); }
    // The roster file the character was saved as, "" before.
    const std::string& GetSavedFileName() const { return savedFileName_; }
    const std::array<int32_t, SUMMARY_WIDGETS>& GetSummary() const { return summary_; }

private:
    void ShowPage(int32_t page);
    void SetTabLook(int32_t page, bool enabled, bool highlighted);
    void DeactivatePages();
    void RebuildSummary();
    void AddSummaryText(size_t& slot, const std::string& text, int32_t x, int32_t y, int32_t font, bool heading);
    void HandleTab(int32_t sender);
    void HandleAccept();
    void HandleReviewPrevious();
    void HandlePrevious();
    void OpenReview();
    void SaveCharacter();
    void DestroyNewCharacter();
    int32_t StepForward(int32_t page) const;
    int32_t StepBack(int32_t page) const;

    bool active_ = false;
    int32_t currentPage_ = 0;
    sCreationChoices choices_;
    std::array<int32_t, SUMMARY_WIDGETS> summary_{};
    std::array<std::unique_ptr<CBasicSheet>, PAGES> pages_;
    int32_t pageCount_ = 0;
    std::array<int32_t, PAGES> tabs_{};
    CPlayerCharacter* newCharacter_ = nullptr;
    int32_t previousButton_ = -1;
    std::unique_ptr<CCharacterSheetInterface> sheet_;
    int32_t reviewPrevious_ = -1;
    int32_t reviewNext_ = -1;
    cScreenCapture capture_;
    std::string savedFileName_;
};
