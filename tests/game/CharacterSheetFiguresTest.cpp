// The character sheet's figures as the game draws them through its own
// frames on a fixture level: the shown character turning on the left and
// the other members along the bottom, lit only by the sheet's two lights
// while the level's lights are set aside, and the weapon a hand holds on
// the figure's "weapon" bone, or left out when the figure has none. Read
// from screenshots the game's own writer saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/cKeyMap.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmPart.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/RosterView.h"
#include "tests/game/GameSnapshot.h"
#include "tests/game/ProgramGameFixture.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/SnapshotImage.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoModels.h"
#include "tools/forge/demo/DemoRosterFigures.h"

namespace {

using testsupport::Blue1555;
using testsupport::Green1555;
using testsupport::Red1555;

// The figure type of the first ready-made member, which here holds its
// weapon on a bone of that name; the second member's figure has no such
// bone.
constexpr uint32_t ARMED_FIGURE = 40;
// Where the weapon bone stands from the figure's root.
constexpr float BONE_X = 36.0f;
constexpr float BONE_Z = 40.0f;
constexpr float WEAPON_HALF = 10.0f;
// The middle of the demo's blades, up from the hand (a haft of 12, a blade
// to 40).
constexpr float BLADE_MIDDLE = 26.0f;

class CharacterSheetFiguresTest : public testsupport::ProgramGameFixture {
protected:
    void WriteMoreContent() override {
        forge::NatFigureDesc figure = figuretest::StandingFigure(testsupport::FIXTURE_FIGURE_HALF,
                                                                 testsupport::FIXTURE_FIGURE_HEIGHT, "red.tga");
        forge::NatBoneDesc weapon;
        weapon.name = "weapon";
        weapon.hasTranslation = true;
        weapon.translation[0] = BONE_X;
        weapon.translation[2] = BONE_Z;
        figure.bones[0].children.push_back(weapon);
        figuretest::WriteFigureOfType(ARMED_FIGURE, figure, figuretest::CREATURE_CLIP_STATES,
                                      figuretest::StillClip());
        // The carried weapons' model: an untextured square facing the
        // camera, seen from either side.
        forge::WsmModel blade;
        blade.name = "blade";
        forge::SetWsmBox(blade, -WEAPON_HALF, -1.0f, -WEAPON_HALF, WEAPON_HALF, 1.0f, WEAPON_HALF);
        for (const float x : {-WEAPON_HALF, WEAPON_HALF}) {
            for (const float z : {-WEAPON_HALF, WEAPON_HALF}) {
                blade.vertices.push_back(testsupport::MeshPoint(x, 0.0f, z, 0xFFFFFFFFu));
            }
        }
        blade.commands.push_back(
            forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3}, {}});
        ASSERT_TRUE(forge::WriteWsm(std::string("data/wsm/") + GetItemModelName(14), blade));
    }

    CCharacterSheetInterface* Sheet() { return game.GetCharacterSheet(); }
    // The member takes its first item of the weapon hand into that hand.
    void Arm(int32_t id) {
        auto* character = Find<CPlayerCharacter>(id);
        ASSERT_NE(character, nullptr);
        for (const sInventory* entry = character->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = GetEntryRecord(entry);
            if (record == nullptr || (record->slotMask & 0x40) == 0) continue;
            ASSERT_TRUE(character->SwapEquipment(static_cast<int32_t>(entry->item->id), 0x40, true, false));
            return;
        }
        FAIL() << "member " << id << " carries nothing for the weapon hand";
    }
    void OpenSheet(int32_t id) {
        Things().SelectById(id);
        Command(KEYCOMMAND_DETAIL_SCREEN);
        Frame();
    }
    // The pointer rests on the shown figure, which turns to face the viewer
    // with the inventory tab up.
    void RestOnFigure() {
        const cInterfaceObject* spot = system.interfaceManager->GetObject(Sheet()->mainHotSpotId);
        ASSERT_NE(spot, nullptr);
        window.InjectEvent(platform::InputEvent::Position(spot->GetX() + spot->GetWidth() / 2,
                                                          spot->GetY() + spot->GetHeight() / 2));
        for (int frame = 0; frame < 40 && !(Frame(), Sheet()->spinAngle == 0.0f); ++frame) {
        }
        ASSERT_EQ(Sheet()->spinAngle, 0.0f);
        Frame();
        Frame();
    }
    testsupport::SnapshotImage Snapshot() { return testsupport::TakeGameSnapshot(game); }
    // The screen pixel of a point of the shot's view, given from the shot's
    // point.
    static void Project(const sFigureShot& shot, float dx, float dz, int32_t& x, int32_t& y) {
        float sx = 0.0f;
        float sy = 0.0f;
        ProjectToScreen(shot.view, shot.projection, shot.viewport, shot.at.x + dx, shot.at.y, shot.at.z + dz, sx, sy);
        x = static_cast<int32_t>(sx);
        y = static_cast<int32_t>(sy);
    }
    // Whether some pixel of the 5 x 5 square about the point has the colour.
    static bool Near(const testsupport::SnapshotImage& image, int32_t x, int32_t y, bool (*colour)(uint16_t)) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                if (colour(image.Pixel(static_cast<uint32_t>(x + dx), static_cast<uint32_t>(y + dy)))) return true;
            }
        }
        return false;
    }
    // The figures' red skin, lit at least by the fill light's 32/255.
    static bool Red(uint16_t p) { return Red1555(p) >= 3 && Green1555(p) <= 1 && Blue1555(p) <= 1; }
    static bool White(uint16_t p) { return Red1555(p) >= 28 && Green1555(p) >= 28 && Blue1555(p) >= 28; }
};

TEST_F(CharacterSheetFiguresTest, TheShownCharacterStandsOnTheLeftAndTheOthersAlongTheBottom) {
    OpenSheet(Member(2));
    ASSERT_NE(Sheet(), nullptr);
    ASSERT_EQ(Sheet()->memberCount, 3);
    RestOnFigure();
    const testsupport::SnapshotImage image = Snapshot();
    int32_t x = 0;
    int32_t y = 0;
    Project(CCharacterSheetInterface::MainShot(), 0.0f, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f, x, y);
    EXPECT_TRUE(x > 0 && x < 232 && y > 70 && y < 340) << x << "," << y;
    EXPECT_TRUE(Near(image, x, y, Red)) << x << "," << y;
    for (int32_t i = 0; i < 3; ++i) {
        Project(CCharacterSheetInterface::MemberShot(i, 3), 0.0f, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f, x, y);
        const sCharacterView& view = Sheet()->memberViews[static_cast<size_t>(i)];
        EXPECT_TRUE(x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height)
            << i << ": " << x << "," << y;
        EXPECT_TRUE(Near(image, x, y, Red)) << i << ": " << x << "," << y;
    }
    // Between two member figures the sheet's picture shows.
    Project(CCharacterSheetInterface::MemberShot(0, 3), 36.0f, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f, x, y);
    EXPECT_FALSE(Near(image, x, y, Red)) << x << "," << y;
}

TEST_F(CharacterSheetFiguresTest, OnlyTheSheetsLightsLightTheSceneWhileItIsOpen) {
    CScene* scene = World().GetScene();
    ASSERT_NE(scene, nullptr);
    std::vector<const CSceneNode*> before;
    for (const NodeListElement* e = scene->GetLightList(); e != nullptr; e = e->next.get()) before.push_back(e->node.get());
    ASSERT_FALSE(before.empty());
    OpenSheet(Member(0));
    ASSERT_NE(Sheet(), nullptr);
    Frame();
    ASSERT_EQ(scene->GetLightCount(), 2);
    EXPECT_EQ(scene->GetLightList()->node.get(), static_cast<CSceneNode*>(Sheet()->figures.GetPointLight()));
    EXPECT_EQ(Sheet()->figures.GetPointLight()->lightType, 1);
    EXPECT_EQ(Sheet()->figures.GetFillLight()->lightType, 2);
    const cInterfaceObject* close = system.interfaceManager->GetObject(Sheet()->closeButtonId);
    ASSERT_NE(close, nullptr);
    ClickInFrames(close->GetX() + 80, close->GetY() + 30);
    Frame();
    ASSERT_EQ(Sheet(), nullptr);
    std::vector<const CSceneNode*> after;
    for (const NodeListElement* e = scene->GetLightList(); e != nullptr; e = e->next.get()) after.push_back(e->node.get());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(scene->AreLightsSetAside());
}

TEST_F(CharacterSheetFiguresTest, AWeaponHangsOnTheWeaponBoneAndAFigureWithoutOneIsDrawnWithoutIt) {
    const int32_t armed = Member(0);
    const int32_t boneless = Member(1);
    ASSERT_EQ(Find<CPlayerCharacter>(armed)->figureTypeId, static_cast<int32_t>(ARMED_FIGURE));
    ASSERT_NE(Find<CPlayerCharacter>(boneless)->figureTypeId, static_cast<int32_t>(ARMED_FIGURE));
    Arm(armed);
    Arm(boneless);
    OpenSheet(armed);
    ASSERT_NE(Sheet(), nullptr);
    RestOnFigure();
    // Where the bone stands from the figure, as the figure holds it now.
    auto* character = Find<CPlayerCharacter>(armed);
    const NmPart* bone = character->figure->GetFigure()->FindPart(BoneNameHash("weapon"));
    ASSERT_NE(bone, nullptr);
    Vector3 at;
    character->GetPosition(at);
    const float* m = bone->GetMatrix().m;
    const float dx = m[3] - at.x;
    const float dz = m[11] - at.z;
    ASSERT_GT(dx, WEAPON_HALF + testsupport::FIXTURE_FIGURE_HALF);
    int32_t weaponX = 0;
    int32_t weaponY = 0;
    Project(CCharacterSheetInterface::MainShot(), dx, dz, weaponX, weaponY);
    int32_t bodyX = 0;
    int32_t bodyY = 0;
    Project(CCharacterSheetInterface::MainShot(), 0.0f, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f, bodyX, bodyY);
    testsupport::SnapshotImage image = Snapshot();
    EXPECT_TRUE(Near(image, weaponX, weaponY, White)) << weaponX << "," << weaponY;
    EXPECT_TRUE(Near(image, bodyX, bodyY, Red));

    // The member whose figure lacks the bone takes the place of the shown
    // one: its figure is drawn, its weapon is not.
    int32_t slot = -1;
    for (int32_t i = 0; i < Sheet()->memberCount; ++i) {
        if (Sheet()->memberViews[static_cast<size_t>(i)].memberId == boneless) slot = i;
    }
    ASSERT_NE(slot, -1);
    const sCharacterView& view = Sheet()->memberViews[static_cast<size_t>(slot)];
    ClickInFrames(view.x + 60, 440);
    Frame();
    ASSERT_EQ(Sheet()->GetShownId(), boneless);
    RestOnFigure();
    image = Snapshot();
    EXPECT_TRUE(Near(image, bodyX, bodyY, Red));
    EXPECT_FALSE(Near(image, weaponX, weaponY, White)) << weaponX << "," << weaponY;
}

// A tooltip shown over the figure (a right press held on a body part) is
// drawn after the figure, so the figure does not cover it.
TEST_F(CharacterSheetFiguresTest, ATooltipOverTheFigureShowsOnTopOfIt) {
    const int32_t armed = Member(0);
    Arm(armed);
    OpenSheet(armed);
    ASSERT_NE(Sheet(), nullptr);
    auto* inventory = dynamic_cast<CInventorySheet*>(Sheet()->GetTab(CCharacterSheetInterface::TAB_INVENTORY));
    ASSERT_NE(inventory, nullptr);
    const cInterfaceObject* arm =
        system.interfaceManager->GetObject(inventory->bodyParts[CInventorySheet::WEAPON_ARM].hotSpot);
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->HasTooltip());
    RestOnFigure();
    window.InjectEvent(
        platform::InputEvent::Position(arm->GetX() + arm->GetWidth() / 2, arm->GetY() + arm->GetHeight() / 2));
    Frame();
    window.InjectEvent(platform::InputEvent::Button(1, true));
    Frame();
    Frame();
    ASSERT_TRUE(arm->IsTooltipShown());
    const cInterfaceObject* box = system.interfaceManager->GetObject(arm->GetTooltipBoxId());
    ASSERT_NE(box, nullptr);
    int32_t bodyX = 0;
    int32_t bodyY = 0;
    Project(CCharacterSheetInterface::MainShot(), 0.0f, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f, bodyX, bodyY);
    // A point of the box over the figure's body.
    const int32_t x = bodyX;
    const int32_t y = box->GetY() + box->GetHeight() - 3;
    ASSERT_TRUE(x > box->GetX() && x < box->GetX() + box->GetWidth()) << x;
    const auto bright = [](uint16_t p) { return Red1555(p) >= 20 && Green1555(p) <= 4 && Blue1555(p) <= 4; };
    EXPECT_FALSE(bright(Snapshot().Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)))) << x << "," << y;
    // Without the tooltip the figure shows there.
    window.InjectEvent(platform::InputEvent::Button(1, false));
    Frame();
    Frame();
    EXPECT_FALSE(arm->IsTooltipShown());
    EXPECT_TRUE(bright(Snapshot().Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)))) << x << "," << y;
}


// The demo folder's own character figures and item models in place of the
// fixture's: a ready-made member's figure has the hands' bones, and the
// weapon its hand takes is drawn on it, the demo's blade standing up from
// the weapon hand in front of the sleeve.
class DemoFigureHeldItemTest : public CharacterSheetFiguresTest {
protected:
    void WriteMoreContent() override {
        ASSERT_TRUE(forge::WriteDemoCharacterFigures("."));
        ASSERT_TRUE(forge::WriteDemoModels("."));
    }
    // The demo's metal, a light grey, as the sheet's lights show it.
    static bool Metal(uint16_t p) {
        const auto red = static_cast<int32_t>(Red1555(p));
        const auto green = static_cast<int32_t>(Green1555(p));
        const auto blue = static_cast<int32_t>(Blue1555(p));
        return red >= 8 && std::abs(red - green) <= 2 && std::abs(green - blue) <= 3;
    }
};

TEST_F(DemoFigureHeldItemTest, ADemoCharactersFigureShowsTheWeaponItsHandHolds) {
    const int32_t member = Member(0);
    auto* character = Find<CPlayerCharacter>(member);
    ASSERT_NE(character, nullptr);
    const NmFigure* figure = character->figure->GetFigure();
    ASSERT_NE(figure, nullptr);
    for (const char* bone : {forge::DEMO_WEAPON_BONE, forge::DEMO_SHIELD_BONE, forge::DEMO_BOW_BONE}) {
        EXPECT_NE(figure->FindPart(BoneNameHash(bone)), nullptr) << bone;
    }
    // The ready-made member starts with its weapon in its hand.
    int32_t weapon = -1;
    for (const sInventory* entry = character->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped != 0 && (entry->slotMask & 0x40) != 0) weapon = static_cast<int32_t>(entry->item->id);
    }
    ASSERT_NE(weapon, -1);
    OpenSheet(member);
    ASSERT_NE(Sheet(), nullptr);
    RestOnFigure();
    // The middle of the blade, up from the weapon hand's bone.
    const NmPart* hand = character->figure->GetFigure()->FindPart(BoneNameHash(forge::DEMO_WEAPON_BONE));
    ASSERT_NE(hand, nullptr);
    Vector3 at;
    character->GetPosition(at);
    const float* m = hand->GetMatrix().m;
    int32_t bladeX = 0;
    int32_t bladeY = 0;
    Project(CCharacterSheetInterface::MainShot(), m[3] - at.x, m[11] - at.z + BLADE_MIDDLE, bladeX, bladeY);
    EXPECT_TRUE(Near(Snapshot(), bladeX, bladeY, Metal)) << "armed: " << bladeX << "," << bladeY;
    // Put back on the pages, the weapon leaves the hand and the figure.
    ASSERT_TRUE(character->SwapEquipment(weapon, 0, true, false));
    Frame();
    Frame();
    EXPECT_FALSE(Near(Snapshot(), bladeX, bladeY, Metal)) << "empty-handed: " << bladeX << "," << bladeY;
}

}  // namespace
