// The trade window's figures through the game object's own frames on a
// fixture level: a click on a merchant opens the window, which turns the
// merchant and the party's members to the viewer and draws each in its own
// view in the light of the window's two lights, and gives every member and
// the merchant back the heading it had when the window closes. Player
// characters of the world outside the party are left as they are, however
// many the world holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/scene/CScene.h"
#include "rules/CContainerItem.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/RosterView.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SnapshotImage.h"
#include "tools/forge/demo/DemoWindows.h"

namespace {

constexpr int32_t NOTTLE = 12;
constexpr int32_t NAMED_TRADES = 11;
// More player characters outside the party than the window has views.
constexpr int OUTSIDERS = 5;

class TradeFiguresTest : public testsupport::PlayLevelFixture {
protected:
    void WriteMoreContent() override { ASSERT_TRUE(forge::WriteDemoWindows(".")); }
    void SetUp() override {
        PlayLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        NamedCharacterRecord& nottle = GetNamedCharacters()[NOTTLE];
        std::snprintf(nottle.name, sizeof nottle.name, "nottle");
        nottle.state = NAMED_TRADES;
        nottle.merchantBuyFactor = 0.5f;
        nottle.merchantSellFactor = 1.5f;
        Vector3 at;
        Things().FindById(static_cast<ThingId>(members[0]))->GetPosition(at);
        trader = AddActor(THING_TYPE_CREATURE, "nottle", Vector3(at.x + 60.0f, at.y, at.z));
        for (int k = 0; k < OUTSIDERS; ++k) {
            auto outsider = std::make_unique<CPlayerCharacter>();
            ASSERT_TRUE(outsider->Spawn("stranger", THING_TYPE_PLAYER_CHARACTER, CREATURE_FIGURE, &World(),
                                        Vector3(at.x - 200.0f - 40.0f * static_cast<float>(k), at.y + 300.0f, at.z)));
            outsiders.push_back(Add(std::move(outsider)));
        }
        // Everyone faces a heading of its own.
        float heading = 100.0f;
        for (const std::vector<int32_t>* group : {&members, &outsiders}) {
            for (int32_t id : *group) Face(id, heading += 17.0f);
        }
        Face(trader, 250.0f);
        Frame();
        Things().SelectById(members[0]);
    }

    NmFigureSkin* Shape(int32_t id) {
        auto* thing = Find<cAnimatingThing>(id);
        return thing != nullptr && thing->figure ? thing->figure->GetFigure() : nullptr;
    }
    void Face(int32_t id, float heading) {
        NmFigureSkin* shape = Shape(id);
        ASSERT_NE(shape, nullptr) << id;
        shape->SetCurrentHeading(heading);
        shape->SetHeading(heading);
    }
    // A figure's heading in 0-360 (a turn is the shorter way round, so a
    // heading may stand whole turns away).
    float Heading(int32_t id) { return Degrees(Shape(id)->GetCurrentHeading()); }
    static float Degrees(float heading) {
        const float wrapped = std::fmod(heading, 360.0f);
        return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
    }
    std::vector<float> Headings(const std::vector<int32_t>& ids) {
        std::vector<float> headings;
        for (int32_t id : ids) headings.push_back(Heading(id));
        return headings;
    }
    void Open() {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(ScreenOfThing(trader, x, y));
        Click(0, x, y);
        Frame();
        ASSERT_NE(game.GetTradeWindow(), nullptr);
        ASSERT_TRUE(game.GetTradeWindow()->IsOpen());
        Frame();
    }
    void Close() {
        const cInterfaceObject* close = system.interfaceManager->GetObject(game.GetTradeWindow()->closeId);
        ASSERT_NE(close, nullptr);
        ClickInFrames(close->GetX() + close->GetWidth() / 2, close->GetY() + close->GetHeight() / 2);
        Frame();
        ASSERT_TRUE(game.GetTradeWindow() == nullptr || !game.GetTradeWindow()->IsOpen());
    }

    int32_t trader = -1;
    std::vector<int32_t> outsiders;
};

TEST_F(TradeFiguresTest, TheWindowTurnsItsFiguresToTheViewerAndGivesTheirHeadingsBack) {
    const std::vector<float> memberHeadings = Headings(members);
    const std::vector<float> outsiderHeadings = Headings(outsiders);
    Open();
    const CTradeInterface& trade = *game.GetTradeWindow();
    ASSERT_EQ(trade.memberCount, static_cast<int32_t>(members.size()));
    EXPECT_EQ(trade.savedHeadingCount, static_cast<int32_t>(members.size()));
    for (size_t k = 0; k < members.size(); ++k) {
        EXPECT_NEAR(Heading(members[k]), 30.0f, 0.01f) << k;
        EXPECT_EQ(trade.savedHeadingIds[k], members[k]);
    }
    EXPECT_NEAR(Heading(trader), 30.0f, 0.01f);
    // The characters outside the party are not the window's.
    EXPECT_EQ(Headings(outsiders), outsiderHeadings);
    Close();
    for (size_t k = 0; k < members.size(); ++k) {
        EXPECT_NEAR(Degrees(Shape(members[k])->GetWantedHeading()), memberHeadings[k], 0.01f) << k;
    }
    for (int frame = 0; frame < 150; ++frame) Frame();
    const std::vector<float> after = Headings(members);
    for (size_t k = 0; k < members.size(); ++k) EXPECT_NEAR(after[k], memberHeadings[k], 0.01f) << k;
    EXPECT_NEAR(Heading(trader), 250.0f, 0.01f);
    EXPECT_EQ(Headings(outsiders), outsiderHeadings);
}

TEST_F(TradeFiguresTest, EachFigureIsDrawnInItsOwnViewInTheWindowsOwnLight) {
    CScene* scene = World().GetScene();
    ASSERT_NE(scene, nullptr);
    const int lights = scene->GetLightCount();
    Open();
    const CTradeInterface& trade = *game.GetTradeWindow();
    EXPECT_EQ(scene->GetLightCount(), 2);
    EXPECT_TRUE(scene->HoldsLight(trade.figures.GetPointLight()));
    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game.TakeSnapshot());
    GetGameState()->cheatKeys = 0;
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    // The middle of each figure shows its red skin inside its view.
    const auto redAt = [&image](const sTradeView& view) {
        const sFigureShot shot = CTradeInterface::ShotOf(view);
        float sx = 0.0f;
        float sy = 0.0f;
        ProjectToScreen(shot.view, shot.projection, shot.viewport, 0.0f, 0.0f,
                        testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f, sx, sy);
        const auto x = static_cast<int32_t>(sx);
        const auto y = static_cast<int32_t>(sy);
        EXPECT_TRUE(x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height)
            << x << "," << y;
        const uint16_t pixel = image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        return testsupport::Red1555(pixel) >= 3 && testsupport::Green1555(pixel) <= 1 &&
               testsupport::Blue1555(pixel) <= 1;
    };
    EXPECT_TRUE(redAt(trade.partnerView));
    for (int32_t i = 0; i < trade.memberCount; ++i) EXPECT_TRUE(redAt(trade.memberViews[static_cast<size_t>(i)])) << i;
    Close();
    EXPECT_EQ(scene->GetLightCount(), lights);
    EXPECT_FALSE(scene->AreLightsSetAside());
}

// A chest opened by the party: while the window shows it, the chest casts
// no shadow; once it closes the chest casts one again as before, whatever
// the shadow option says.
TEST_F(TradeFiguresTest, AChestCastsNoShadowWhileTheWindowShowsItAndItsOwnOnceItCloses) {
    const testsupport::ItemTableScope items({}, {testsupport::MakeItemRecord(1)});
    struct Case {
        int32_t shadowDetail;
        uint8_t castsShadow;
    };
    for (const Case c : {Case{2, 1}, Case{0, 1}, Case{2, 0}}) {
        GetGameState()->shadowDetail = c.shadowDetail;
        Vector3 at;
        Things().FindById(static_cast<ThingId>(members[0]))->GetPosition(at);
        auto chest = std::make_unique<CContainerItem>();
        ASSERT_TRUE(chest->Spawn("chest", THING_TYPE_INTERACTIVE_ITEM, CREATURE_FIGURE, &World(),
                                 Vector3(at.x - 60.0f, at.y, at.z)));
        chest->castsShadow = c.castsShadow;
        CContainerItem* placed = chest.get();
        const int32_t id = Add(std::move(chest));
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = 0;
        CEquipment* goods = item.get();
        Add(std::move(item));
        ASSERT_TRUE(placed->AddToInventory(goods));
        // The chest is opened: it asks the game object to show its goods.
        queue.PostMessage(ADDRESS_THING, id, ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, 0, 0, 0, 0, 0, 0, 0, false, 0, 0,
                          0, 0, -1);
        Frame();
        Frame();
        ASSERT_NE(game.GetTradeWindow(), nullptr);
        ASSERT_TRUE(game.GetTradeWindow()->IsOpen());
        ASSERT_EQ(game.GetTradeWindow()->partnerHasFigure, 1);
        EXPECT_EQ(placed->castsShadow, 0) << c.shadowDetail;
        Close();
        EXPECT_EQ(placed->castsShadow, c.castsShadow) << c.shadowDetail << " " << int{c.castsShadow};
    }
}

}  // namespace
