/*
 * Sets up the surroundings that item code reaches through global pointers, and takes them down
 * again. The constructor fills the string table and installs the queue, the input manager and the
 * relations before it initialises the level. Placed items go through Enter, which writes the
 * model's figure files before it spawns the item, while AddActor creates its actor without any
 * figure file. Messages for an address stay in the queue until Take or Codes removes them.
 */
#include "tests/support/ItemWorlds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "engine/figure/FigureTypeTable.h"
#include "rules/CBrelActor.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/font/FontWriter.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CLevelStrings.h"

namespace testsupport {

namespace {

// Texts "T0" to "T1099" cover every text number the items use.
constexpr int TEXT_COUNT = 1100;
// The height of the actors' bodies.
constexpr float BODY_HEIGHT = 60.0f;
constexpr float BODY_RADIUS = 15.0f;

}  // namespace

ItemWorld::ItemWorld() {
    // The members are built before this body runs, so the test clock is already in place when the
    // time is stamped.
    StampSystemTime();
    std::vector<std::u16string> texts(TEXT_COUNT);
    for (int n = 0; n < TEXT_COUNT; ++n) {
        const std::string text = "T" + std::to_string(n);
        // The text is plain ASCII, so widening it char by char gives valid UTF-16: n = 42 becomes
        // "T42".
        texts[static_cast<size_t>(n)] = std::u16string(text.begin(), text.end());
    }
    EXPECT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(texts)));
    SetMessageManager(&queue);
    SetInputManager(&input);
    SetThingRelations(this);
    game.state.gameMode = GAME_MODE_PLAY;
    game.state.world = &world;
    game.state.gameMaster = &master;
    world.GetLevel().Init(&world);
    world.SetLevelId(1);
}

ItemWorld::~ItemWorld() {
    // The things go first, while the queue, the relations and the level strings are still there
    // for them.
    world.GetActorList().Clear();
    // The pointer is null unless Interface was called; the global is cleared before the manager
    // dies so that it never dangles.
    if (interface_) SetInterfaceManager(nullptr);
    interface_.reset();
    GetLevelStrings().Free();
    game.state.world = nullptr;
    game.state.gameMaster = nullptr;
    SetThingRelations(nullptr);
    SetInputManager(nullptr);
    SetMessageManager(nullptr);
    FreeStringTable();
}

void ItemWorld::SetItemNames(const std::vector<std::string>& names) {
    std::string text;
    // Every name ends its line, the last one too: {"Sword", "Axe"} becomes "Sword\r\nAxe\r\n".
    for (const std::string& name : names) text += name + "\r\n";
    GetLevelStrings().Load(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ItemWorld::WriteFigureOf(int32_t model) {
    const FigureTypeRecord* record = FindFigureType(model);
    // A failed assertion leaves only this function; Enter still goes on to Spawn and checks that
    // result as well.
    ASSERT_NE(record, nullptr) << model;
    std::string path = record->figurePath;
    figuretest::WriteFigure(path, figuretest::SegmentFigure());
    // A path "figs/box.ext" gives the stem "figs/box", the bank "figs/box.cnb" and the clip
    // "box_open.nab". Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole
    // stem is used.
    const std::string stem = path.substr(0, path.rfind('.'));
    figuretest::WriteBank(stem + ".cnb", {stem.substr(stem.rfind('/') + 1) + "_open.nab"});
}

bool ItemWorld::Enter(std::unique_ptr<cItem> item, int32_t model, const Vector3& at) {
    WriteFigureOf(model);
    const bool spawned = item->Spawn("interactive item", THING_TYPE_INTERACTIVE_ITEM, model, &world, at);
    EXPECT_TRUE(spawned) << model;
    // After a failed spawn the item is not handed over: it still belongs to this function and is
    // destroyed with it, so Place must return null and not its raw pointer.
    const bool added = spawned && world.GetActorList().Add(std::move(item));
    // A failed spawn has been reported above and is not reported a second time here.
    EXPECT_TRUE(added || !spawned);
    return added;
}

CBrelActor* ItemWorld::AddActor(int32_t type, const Vector3& at) {
    auto actor = std::make_unique<CBrelActor>();
    actor->Create("actor", type, nullptr, &world, at);
    actor->collisionRadius = BODY_RADIUS;
    actor->modelRadius = BODY_RADIUS;
    // The point is the middle of the feet: an actor at (0, 0, 0) spans -15 to 15 in x and y and 0
    // to 60 in z.
    actor->worldBox.SetExtents(at.x - BODY_RADIUS, at.y - BODY_RADIUS, at.z, at.x + BODY_RADIUS, at.y + BODY_RADIUS,
                               at.z + BODY_HEIGHT);
    // Kept before the move below, which leaves the unique pointer empty.
    CBrelActor* raw = actor.get();
    EXPECT_TRUE(world.GetActorList().Add(std::move(actor)));
    if (type == THING_TYPE_PLAYER_CHARACTER) master.GetParty().AddPartyMember(static_cast<int32_t>(raw->id));
    return raw;
}

std::vector<sGameMessage> ItemWorld::Take(int32_t type, int32_t id) {
    std::vector<sGameMessage> taken;
    sGameMessage message;
    while (queue.GetMessage(message, type, id) != 0) taken.push_back(message);
    return taken;
}

std::vector<int32_t> ItemWorld::Codes(int32_t type, int32_t id) {
    std::vector<int32_t> codes;
    // Going through Take removes the messages as well, so a test that needs more than the codes
    // must call Take instead.
    for (const sGameMessage& message : Take(type, id)) codes.push_back(message.code);
    return codes;
}

cInterfaceManager& ItemWorld::Interface() {
    // Built on the first call; later calls return the same manager and write no files.
    if (interface_) return *interface_;
    std::vector<forge::GlyphCell> cells;
    // Codes 32 to 126 are the printable ASCII characters, 95 glyphs in all.
    for (int c = 32; c <= 126; ++c) cells.push_back(forge::GlyphCell{static_cast<char>(c), 10, 13});
    const forge::ForgedFont font =
        forge::BuildFont(cells, [](char c, int32_t, int32_t) -> uint32_t { return c == ' ' ? 0 : 0xFFFFFF; });
    for (int i = 0; i < cInterfaceManager::INTERFACE_FONT_COUNT; ++i) {
        EXPECT_TRUE(forge::WriteFont("data/fonts/font" + std::to_string(i), font));
    }
    for (const char* picture : {"Data/Interface/Bubgreen1.bmp", "Data/Interface/Bubgreen2.bmp"}) {
        EXPECT_TRUE(forge::WriteFile(picture, forge::BuildBmp24(160, 10, std::vector<uint32_t>(160 * 10, 0x00FF00))));
    }
    interface_ = std::make_unique<cInterfaceManager>();
    SetInterfaceManager(interface_.get());
    // The font files were written above, so they are on disk when the fonts are loaded.
    interface_->LoadFonts();
    EXPECT_TRUE(interface_->Activate(&drawSystem_));
    return *interface_;
}

void ItemWorld::Advance(uint32_t milliseconds) {
    clock->Advance(milliseconds);
    // The stamped time is taken anew, as it would otherwise still show the moment before the clock
    // moved.
    StampSystemTime();
}

}  // namespace testsupport
