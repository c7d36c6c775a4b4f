// The character sheet as a player reads it, through the game object's own
// frames on the demo folder: on the ruins, loaded from the level select with
// the ready-made party, C opens the selected member's sheet; its load line
// counts what the member carries, the scale mail dragged onto the figure is
// worn and the leather armour it replaces comes back onto the grid as a
// leather armour's own picture, and the skills tab names the skills.
#include <gtest/gtest.h>

#include <string>

#include "core/sGameState.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/CTabSheet.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/DemoFolderCache.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoLevels.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "world/CWorld.h"

namespace {

constexpr uint16_t SCALE_MAIL = 550;
// The body's slot bit and the gem of the skills tab.
constexpr uint16_t BODY_SLOT = 0x04;
constexpr int32_t SKILLS_GEM_X = 545 + 24;
constexpr int32_t SKILLS_GEM_Y = 130 + 15;
// The pictures of the two armours.
const uint16_t LEATHER_BROWN = MakeColor16(0x9A, 0x6A, 0x3A);
const uint16_t MAIL_GREY = MakeColor16(0x8A, 0x9A, 0xA8);

class DemoCharacterSheetEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    void SetUp() override {
        DemoGameFixture::SetUp();
        if (HasFatalFailure()) return;
        EnterTheRuins();
        if (HasFatalFailure()) return;
        Frames(20);
    }
    cActorList& Things() { return game.GetWorld()->GetActorList(); }
    static uint16_t ItemIdOf(const sInventory& entry) {
        const sItemRecord* record = entry.item != nullptr ? GetItemRecord(entry.item->itemIndex) : nullptr;
        return record != nullptr ? record->itemId : 0;
    }
    // The member of the party that carries the scale mail, selected, its
    // sheet opened with C.
    CPlayerCharacter* OpenTheSheetOfTheMailsCarrier() {
        for (cRenderedThing* t = Things().GetFirst(); t != nullptr; t = t->next) {
            auto* character = dynamic_cast<CPlayerCharacter*>(t);
            if (character == nullptr || !Carries(*character, SCALE_MAIL)) continue;
            Things().SelectById(static_cast<int32_t>(character->id));
            window.InjectEvent(platform::InputEvent::Position(400, 200));
            PlayScript("0 press C\n");
            Frames(3);
            return character;
        }
        return nullptr;
    }
    static bool Carries(const CPlayerCharacter& character, uint16_t itemId) {
        for (const sInventory* e = character.inventory.get(); e != nullptr; e = e->next.get()) {
            if (ItemIdOf(*e) == itemId) return true;
        }
        return false;
    }
    CInventorySheet* Inventory() {
        CCharacterSheetInterface* sheet = game.GetCharacterSheet();
        return sheet != nullptr && sheet->IsOpen() ? dynamic_cast<CInventorySheet*>(sheet->GetTab(0)) : nullptr;
    }
    // The grid's icon of the item, null when it has none.
    const cInterfaceObject* IconOf(const CPlayerCharacter& character, uint16_t itemId) {
        CInventorySheet* inventory = Inventory();
        for (int32_t k = 0; inventory != nullptr && k < inventory->iconCount; ++k) {
            const InventoryIcon& icon = inventory->icons[static_cast<size_t>(k)];
            const sInventory* entry = character.FindItem(icon.itemId);
            if (entry != nullptr && ItemIdOf(*entry) == itemId && entry->equipped == 0 && icon.dragIcon != -1) {
                return system.interfaceManager->GetObject(icon.dragIcon);
            }
        }
        return nullptr;
    }
    std::string TextOf(int32_t widget) {
        const auto* text = dynamic_cast<const cInterfaceString*>(system.interfaceManager->GetObject(widget));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
};

TEST_F(DemoCharacterSheetEndToEndTest, TheLoadCountsWhatIsCarriedAndWornArmourSwapsWithTheMailDroppedOnTheFigure) {
    CPlayerCharacter* member = OpenTheSheetOfTheMailsCarrier();
    ASSERT_NE(member, nullptr) << "a ready-made member carries scale mail";
    ASSERT_NE(Inventory(), nullptr) << "C opened the sheet with its inventory";
    const sInventory* worn = member->FindItemBySlot(BODY_SLOT);
    ASSERT_NE(worn, nullptr) << "the member wears its leather armour";
    const uint16_t leatherArmour = ItemIdOf(*worn);
    ASSERT_NE(leatherArmour, SCALE_MAIL);

    // The load line counts the carried weight, which the demo's items have.
    int32_t weight = 0;
    for (const sInventory* e = member->inventory.get(); e != nullptr; e = e->next.get()) {
        weight += GetItemRecord(e->item->itemIndex)->weight;
    }
    EXPECT_GE(weight, 38) << "the scale mail and the leather armour weigh";
    EXPECT_EQ(member->GetCarriedWeight(), weight);
    EXPECT_EQ(TextOf(Inventory()->loadText),
              "Load " + std::to_string(weight) + " / " + std::to_string(member->GetCarryingCapacity()));

    // The scale mail shows as the mail's picture; dropped on the figure's
    // body it is worn, and the leather armour comes back onto the grid as
    // the leather armour's picture.
    const cInterfaceObject* mail = IconOf(*member, SCALE_MAIL);
    ASSERT_NE(mail, nullptr);
    const testsupport::SnapshotImage before = testsupport::TakeGameSnapshot(game);
    EXPECT_TRUE(testsupport::ShowsHue(before, {mail->GetX() + 4, mail->GetY() + 4, 10, 10}, MAIL_GREY));
    const cInterfaceObject* body =
        system.interfaceManager->GetObject(Inventory()->bodyParts[CInventorySheet::BODY].hotSpot);
    ASSERT_NE(body, nullptr);
    window.InjectEvent(platform::InputEvent::Position(mail->GetX() + 10, mail->GetY() + 10));
    Frame();
    window.InjectEvent(platform::InputEvent::Button(0, true));
    Frame();
    window.InjectEvent(platform::InputEvent::Position(body->GetX() + body->GetWidth() / 2,
                                                      body->GetY() + body->GetHeight() / 2));
    Frames(2);
    window.InjectEvent(platform::InputEvent::Button(0, false));
    Frames(10);
    worn = member->FindItemBySlot(BODY_SLOT);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(ItemIdOf(*worn), SCALE_MAIL) << "the mail is worn";
    EXPECT_EQ(IconOf(*member, SCALE_MAIL), nullptr);
    const cInterfaceObject* leather = IconOf(*member, leatherArmour);
    ASSERT_NE(leather, nullptr) << "the leather armour is back on the grid";
    const testsupport::SnapshotImage after = testsupport::TakeGameSnapshot(game);
    EXPECT_TRUE(testsupport::ShowsHue(after, {leather->GetX() + 4, leather->GetY() + 4, 10, 10}, LEATHER_BROWN))
        << "its picture is the leather armour's, not the mail's";
}

TEST_F(DemoCharacterSheetEndToEndTest, TheSkillsTabNamesTheSkills) {
    ASSERT_NE(OpenTheSheetOfTheMailsCarrier(), nullptr);
    ClickAt(SKILLS_GEM_X, SKILLS_GEM_Y);
    CCharacterSheetInterface* sheet = game.GetCharacterSheet();
    ASSERT_NE(sheet, nullptr);
    CTabSheet* skills = sheet->GetTab(2);
    ASSERT_NE(skills, nullptr);
    ASSERT_TRUE(skills->IsActive()) << "the gem showed the skills";
    ASSERT_FALSE(skills->GetEntries().empty());
    // Under the heading, every skill line starts with the skill's name.
    bool named = false;
    for (const sTabEntry& entry : skills->GetEntries()) {
        if (entry.highlight != 0) continue;
        EXPECT_NE(entry.text.rfind(" (", 0), 0u) << "a line without its name: " << entry.text;
        named |= entry.text.rfind("Hide (", 0) == 0 || entry.text.rfind("Listen (", 0) == 0;
    }
    EXPECT_TRUE(named) << "a skill every character may use is listed by name";
}

}  // namespace
