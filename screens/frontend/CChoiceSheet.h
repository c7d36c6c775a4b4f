#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "screens/frontend/CBasicSheet.h"

// One choice of a choice-list page: its number, its button's pictures
// (stem and the endings of the highlight, normal and disabled pictures),
// place and size. Its name and description texts are the rules table's.
struct sChoiceRow {
    int32_t choice;
    const char* stem;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The name and description text numbers of a choice.
struct sChoiceTexts {
    int32_t name = -1;
    int32_t description = -1;
};

struct sChoiceEntry {
    int32_t buttonId = -1;
    int32_t choice = -1;
    bool disabled = false;
    int32_t descriptionText = -1;
};

// A page on which the player picks one of a list of buttons: the race,
// class and alignment pages. A press selects the choice and shows its
// description; Next stores a new choice (clearing later ones as the page
// says) and tells the screen.
class CChoiceSheet : public CBasicSheet {
public:
    ~CChoiceSheet() override;
    void HandleMessages() override;
    void Activate() override;
    void Deactivate() override;

    int32_t GetSelected() const { return selected_; }
    const std::vector<sChoiceEntry>& GetEntries() const { return entries_; }
    // The button of a choice number, -1 when the page has none.
    int32_t GetChoiceButton(int32_t choice) const;

protected:
    struct sPictures {
        const char* highlight;
        const char* normal;
        const char* disabled;
    };
    CChoiceSheet(int32_t page, std::span<const sChoiceRow> rows, sPictures endings, const char* background,
                 int32_t backgroundHeight, int32_t titleText, int32_t openingText);

    // The record's value for this page.
    virtual int32_t& Recorded(sCreationChoices& record) const = 0;
    // Whether the rule of the page offers the choice.
    virtual bool IsOffered(int32_t choice) const = 0;
    // What a new choice clears.
    virtual void OnChanged(sCreationChoices& record) const = 0;
    // The choice's texts in its rules table.
    virtual sChoiceTexts Texts(int32_t choice) const = 0;

private:
    std::span<const sChoiceRow> rows_;
    sPictures endings_;
    const char* background_;
    int32_t backgroundHeight_;
    int32_t titleText_;
    int32_t openingText_;
    std::vector<sChoiceEntry> entries_;
    int32_t selected_ = -1;
    int32_t descriptionId_ = -1;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
};

class CRaceSheet final : public CChoiceSheet {
public:
    static constexpr int32_t PAGE = 0;
    CRaceSheet();
    ~CRaceSheet() override { Deactivate(); }
    void Activate() override;

private:
    int32_t& Recorded(sCreationChoices& record) const override { return record.race; }
    bool IsOffered(int32_t) const override { return true; }
    void OnChanged(sCreationChoices& record) const override;
    sChoiceTexts Texts(int32_t choice) const override;
};

class CClassSheet final : public CChoiceSheet {
public:
    static constexpr int32_t PAGE = 1;
    CClassSheet();
    ~CClassSheet() override { Deactivate(); }

private:
    int32_t& Recorded(sCreationChoices& record) const override { return record.characterClass; }
    bool IsOffered(int32_t choice) const override;
    void OnChanged(sCreationChoices& record) const override;
    sChoiceTexts Texts(int32_t choice) const override;
};

class CAlignmentSheet final : public CChoiceSheet {
public:
    static constexpr int32_t PAGE = 2;
    CAlignmentSheet();
    ~CAlignmentSheet() override { Deactivate(); }
    // Whether a class allows an alignment.
    static bool IsAllowed(int32_t characterClass, int32_t alignment);

private:
    int32_t& Recorded(sCreationChoices& record) const override { return record.alignment; }
    bool IsOffered(int32_t choice) const override { return IsAllowed(choices.characterClass, choice); }
    void OnChanged(sCreationChoices&) const override {}
    sChoiceTexts Texts(int32_t choice) const override;
};
