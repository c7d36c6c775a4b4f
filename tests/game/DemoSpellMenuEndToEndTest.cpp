// A member's spells chosen through her action menu in the demo folder,
// through the game object's own frames: the party of four ready-made
// characters starts the ruins, a right click on the sorcerer opens her
// action menu, the arcane entry opens the spell levels, the first level
// with spells opens its list and a click on a spell chooses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/SpellTables.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/DemoNewPartyScript.h"
#include "tests/support/ScreenPoint.h"
#include "tests/support/Surfaces.h"
#include "things/cActorList.h"
#include "ui/cInterfaceMenu.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t ARCANE_CLASS = 3;
// The main menu's entries of an arcane caster: detail, equipment, skills,
// then the arcane spells.
constexpr int32_t ARCANE_ENTRY = 3;
constexpr uint32_t ACTION_ARCANE_SPELL = 4;
// Half a second and more at the fixture's ten milliseconds a frame: a
// child menu opens once its item has been highlighted that long, and a
// menu has slid out and unfolded.
constexpr int OPENS = 80;

class DemoSpellMenuEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    CPlayerCharacter* Sorcerer() {
        const CParty& party = game.GetGameMaster()->GetParty();
        for (int slot = 0; slot < party.GetMemberCount(); ++slot) {
            cRenderedThing* thing =
                game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(party.GetMember(slot)));
            auto* member = dynamic_cast<CPlayerCharacter*>(thing);
            if (member != nullptr && member->HasClass(ARCANE_CLASS)) return member;
        }
        return nullptr;
    }
    cInterfaceMenu* Menu(int32_t id) {
        return dynamic_cast<cInterfaceMenu*>(system.interfaceManager->GetObject(id));
    }
    void MoveTo(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
    }
    void RightClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        window.InjectEvent(platform::InputEvent::Button(1, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(1, false));
        Frames(2);
    }
    // The middle of an unfolded menu's item row, as the menu hit-tests it.
    static int32_t RowY(const cInterfaceMenu& menu, int32_t item) {
        const cInterfaceArt& text = *menu.GetTextArt();
        return text.GetY() + item * menu.GetLineHeight() + menu.GetLineHeight() / 2;
    }
    static int32_t MiddleX(const cInterfaceMenu& menu) { return menu.GetX() + menu.GetWidth() / 2; }
};

TEST_F(DemoSpellMenuEndToEndTest, TheSorcerersSpellListOpensAndASpellIsChosen) {
    PlayScript(testsupport::DEMO_NEW_PARTY_SCRIPT);
    for (int frame = 0; frame < 600 && GetGameState()->gameMode != GAME_MODE_PLAY; ++frame) Frame();
    ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    Frames(50);
    CPlayerCharacter* sorcerer = Sorcerer();
    ASSERT_NE(sorcerer, nullptr) << "the ready-made party has a sorcerer";

    Vector3 at;
    sorcerer->GetPosition(at);
    at.z += 20.0f;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(testsupport::ScreenPointOf(*game.GetWorld(), at, x, y));
    RightClickAt(x, y);
    Frames(OPENS);
    cInterfaceMenu* main = Menu(sorcerer->topMenu.id);
    ASSERT_NE(main, nullptr) << "her action menu";
    ASSERT_TRUE(main->IsVisible());
    ASSERT_EQ(sorcerer->topMenu.values.size() > ARCANE_ENTRY, true);
    ASSERT_TRUE(main->HasChild(ARCANE_ENTRY));

    MoveTo(MiddleX(*main), RowY(*main, ARCANE_ENTRY));
    Frames(OPENS);
    cInterfaceMenu* levels = Menu(sorcerer->arcaneMenu.id);
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->IsVisible()) << "the spell levels";
    EXPECT_EQ(levels->GetShownItemsHeight(), levels->GetItemCount() * levels->GetLineHeight())
        << "every level row shows";

    int32_t level = 0;
    while (level < levels->GetItemCount() && sorcerer->arcaneLevels[static_cast<size_t>(level)].texts.empty()) {
        ++level;
    }
    ASSERT_LT(level, levels->GetItemCount()) << "she knows a spell she may cast here";
    const CPlayerCharacter::sMenuList known = sorcerer->arcaneLevels[static_cast<size_t>(level)];
    MoveTo(MiddleX(*levels), RowY(*levels, level));
    Frames(OPENS);
    cInterfaceMenu* spells = Menu(known.id);
    ASSERT_NE(spells, nullptr);
    ASSERT_TRUE(spells->IsVisible()) << "the level's spells";
    EXPECT_EQ(spells->GetShownItemsHeight(), static_cast<int32_t>(known.texts.size()) * spells->GetLineHeight());
    EXPECT_GT(spells->GetClipRect().bottom - spells->GetClipRect().top, spells->GetShownItemsHeight());
    EXPECT_GT(spells->GetLineHeight(), 0);
    // Each row names its own spell, as the demo's texts name it, and the
    // rows stand in the order of their names.
    ASSERT_EQ(spells->GetItemCount(), static_cast<int32_t>(known.values.size()));
    ASSERT_GT(spells->GetItemCount(), 1) << "a list to put in order";
    for (int32_t row = 0; row < spells->GetItemCount(); ++row) {
        const sSpellRecord* spell = GetSpellRecord(CASTER_KIND_ARCANE, known.values[static_cast<size_t>(row)]);
        ASSERT_NE(spell, nullptr) << "row " << row;
        char name[128] = {};
        GetString(static_cast<int>(spell->nameTextId), name, sizeof name);
        EXPECT_EQ(spells->GetItemText(row), name) << "row " << row;
        EXPECT_EQ(std::string(name).find("spell"), std::string::npos) << "a name of its own: " << name;
        if (row > 0) {
            EXPECT_LT(spells->GetItemText(row - 1), spells->GetItemText(row)) << "row " << row;
        }
    }
    // The list is drawn where it stands: at their right margin, where no
    // text reaches, its rows show the colour its item block was filled with.
    const platform::gfx::Surface* screen = spells->GetDestSurface();
    ASSERT_NE(screen, nullptr);
    const platform::gfx::Surface& rows = *spells->GetTextArt()->GetSourceSurface();
    const auto margin = static_cast<uint32_t>(spells->GetWidth() - 3);
    const auto middle = static_cast<uint32_t>(spells->GetLineHeight() / 2);
    for (int32_t row = 0; row < static_cast<int32_t>(known.texts.size()); ++row) {
        EXPECT_EQ(testsupport::SurfaceWord(*screen, static_cast<uint32_t>(spells->GetX()) + margin,
                                           static_cast<uint32_t>(RowY(*spells, row))),
                  testsupport::SurfaceWord(rows, margin, static_cast<uint32_t>(row) * middle * 2 + middle))
            << "row " << row;
    }

    const int32_t last = static_cast<int32_t>(known.texts.size()) - 1;
    ClickAt(MiddleX(*spells), RowY(*spells, last));
    Frames(5);
    EXPECT_EQ(sorcerer->lastCommand.code, static_cast<uint32_t>(GAMEMESSAGE_ACTION));
    EXPECT_EQ(sorcerer->lastCommand.parameter, ACTION_ARCANE_SPELL);
    EXPECT_EQ(sorcerer->lastCommand.argument, static_cast<uint32_t>(known.values[static_cast<size_t>(last)]));
    EXPECT_EQ(sorcerer->topMenu.id, -1) << "the choice closes her menus";
}

}  // namespace
