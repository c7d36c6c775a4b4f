#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cActorList;
class CPlayerCharacter;

// One text entry of a tab: its text and tooltip (empty for none; each cut
// to the screens' 1023 characters once built) and whether it is a heading.
struct sTabEntry {
    std::string text;
    std::string tooltip;
    uint8_t highlight = 0;
};

// One of the sixteen line places of a text tab.
struct sTabLine {
    int32_t id = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t font = 1;
};

// The base of the character sheet's four tabs at (15, id): the shown
// character, a page of up to sixteen text lines in two columns of eight
// inside the tab area (335, 202, 351 x 176), the entries a derived tab
// builds, and two arrows that page through them sixteen at a time. The
// inventory tab uses its address, character and registry and builds its own
// widgets. Game thread only.
class CTabSheet {
public:
    static constexpr int32_t LINES_PER_PAGE = 16;
    static constexpr int32_t LINES_PER_COLUMN = 8;
    static constexpr int32_t COLUMN_WIDTH = 187;
    static constexpr int32_t LINE_HEIGHT = 23;
    // Cut of every text the tabs build.
    static constexpr size_t TEXT_LIMIT = 1023;

    explicit CTabSheet(int32_t addressId);
    virtual ~CTabSheet();
    CTabSheet(const CTabSheet&) = delete;
    CTabSheet& operator=(const CTabSheet&) = delete;

    // When active, HandleMessages.
    virtual void Update();
    // Paging and the change of the shown character.
    virtual void HandleMessages();
    // The arrows (shown from 17 entries) and the line places; the text tabs
    // first build their entries and then show the first page.
    virtual void Activate();
    // Removes the widgets and forgets the entries.
    virtual void Deactivate();
    // Shows another character: its entries from the first page. A tab that
    // is not active only keeps the character for its activation.
    virtual void SetCharacter(int32_t characterId);
    // Fills the entries; nothing in the base.
    virtual void BuildText() {}

    // Stores the registry and takes its selected thing as the character.
    void SetActorList(cActorList* things);
    // Creates the line widgets of the page that starts at the first entry.
    void ShowLines();
    // Hides and removes the sixteen line widgets.
    void RemoveLines();

    bool IsActive() const { return active != 0; }
    int32_t GetAddressId() const { return addressId; }
    int32_t GetCharacterId() const { return characterId; }
    const std::vector<sTabEntry>& GetEntries() const { return entries; }
    int32_t GetFirstEntry() const { return firstEntry; }
    const std::array<sTabLine, LINES_PER_PAGE>& GetLines() const { return lines; }
    int32_t GetDownArrow() const { return downArrow; }
    int32_t GetUpArrow() const { return upArrow; }

protected:
    // The shown character, null when the registry has no player character
    // of that id.
    CPlayerCharacter* Character() const;
    // Adds an entry; texts are cut to TEXT_LIMIT.
    void AddEntry(const std::string& text, const std::string& tooltip = std::string(), bool heading = false);
    void ShowArrows();
    // The activation of the text tabs: nothing when active; otherwise set
    // active, build the entries, the base activation, then the first page.
    void ActivateText();

    int32_t spareWidget = -1;
    int32_t originX = 335;
    int32_t originY = 202;
    int32_t width = 351;
    int32_t height = 176;
    int32_t addressId;
    int32_t addressType;
    uint8_t active = 0;
    cActorList* things = nullptr;
    int32_t characterId = -1;
    int32_t downArrow = -1;
    int32_t upArrow = -1;
    std::array<sTabLine, LINES_PER_PAGE> lines{};
    int32_t firstEntry = 0;
    std::vector<sTabEntry> entries;
};
