// Frames of play on a fixture level from the content builder, through the
// real system object and its renderer, headless: the party of the six
// ready-made characters at its start point and a number of idle monsters
// standing in a grid about the room. Each frame ticks the system, updates
// the game master and the world and renders. Real time and the process's
// processor time (every thread's) are reported, so one run with
// ZARN2_THREADS=1 beside one with the default threads shows what the
// drawing threads cost. Every run plays the same 400 frames from the same
// start (the monsters go about the room as play goes on, so runs of
// different lengths would average different frames). The step checks alone
// time the collision of every monster with the things about it. A frame
// run's "positions" counter tells where every thing stood at its end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "engine/display/CD3DRenderer.h"
#include "game/CSystem.h"
#include "game/LevelArrival.h"
#include "gamemaster/CGameMaster.h"
#include "platform/config/Config.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CMonster.h"
#include "tests/support/FixtureLevels.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/RecordingLoadingScreen.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CCameraman.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t LEVEL = 1;
constexpr int32_t START_POINT = 2;
constexpr uint32_t FRAME_MS = 16;
// The demo creatures' figure type.
constexpr int32_t CREATURE_FIGURE = 14;

class LevelFrames {
public:
    explicit LevelFrames(int creatures) {
        ok_ = testsupport::WriteFixtureLevels({LEVEL}) && LoadStringTable();
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetMessageManager(&queue_);
        ok_ = ok_ && system_.Init(&window_, false);
        SetSystem(&system_);
        game_.state.world = &world_;
        game_.state.gameMaster = &master_;
        game_.state.loadingScreen = &loading_;
        game_.state.gameMode = GAME_MODE_PLAY;
        ok_ = ok_ && world_.Init() && world_.LoadLevel(LEVEL, START_POINT) &&
              PlacePartyAtStart(world_, START_POINT, 0.0f, 0.0f, 0.0f, 0, true);
        if (!ok_) return;
        // A grid over the room's floor, 18 units apart, left of its wall.
        for (int k = 0; k < creatures; ++k) {
            auto monster = std::make_unique<CMonster>();
            const Vector3 at(10.0f + static_cast<float>(k % 16) * 18.0f, 140.0f + static_cast<float>(k / 16) * 10.0f, 0.0f);
            if (!monster->Spawn("creature", THING_TYPE_MONSTER, CREATURE_FIGURE, &world_, at)) ok_ = false;
            world_.GetActorList().Add(std::move(monster));
        }
        ok_ = ok_ && master_.InitLevel(&world_);
        if (cRenderedThing* selected = world_.GetActorList().GetSelected()) {
            Vector3 at;
            selected->GetPosition(at);
            world_.GetCameraman()->JumpTo(at);
        }
        // Settle the camera and the streamer first.
        for (int frame = 0; ok_ && frame < 30; ++frame) Frame();
    }
    ~LevelFrames() {
        master_.Clear();
        world_.Release();
        SetSystem(nullptr);
        system_.Shutdown();
        SetMessageManager(nullptr);
        platform::GetConfig().SetValue("platform", "cachethings", "");
        FreeStringTable();
    }

    bool Ok() const { return ok_; }

    void Frame() {
        clock_->Advance(FRAME_MS);
        system_.Tick();
        master_.Update(static_cast<float>(FRAME_MS));
        world_.Update(static_cast<float>(FRAME_MS));
        system_.renderer->RenderFrame(&world_, world_.GetCameraman()->GetCamera());
        queue_.Clear();
    }

    // The step check's collision of every monster with the things about
    // it, as each monster's update makes it: the monsters stand still.
    void StepChecks() {
        cActorList& registry = world_.GetActorList();
        for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_MONSTER);
             thing != nullptr && thing->thingType == THING_TYPE_MONSTER; thing = thing->next) {
            Vector3 at;
            thing->GetPosition(at);
            Vector3 push;
            registry.CollideThing(push, *thing, at, false);
            benchmark::DoNotOptimize(push);
        }
    }

    // Where every thing of the registry stands, folded into one number
    // that fits a counter exactly: two programs that played the same
    // frames the same way show the same one.
    double PositionDigest() {
        uint64_t digest = 14695981039346656037u;
        for (cRenderedThing* thing = world_.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            Vector3 at;
            thing->GetPosition(at);
            for (float coordinate : {at.x, at.y, at.z}) {
                uint32_t bits = 0;
                std::memcpy(&bits, &coordinate, sizeof bits);
                digest = (digest ^ bits) * 1099511628211u;
            }
        }
        return static_cast<double>(digest >> 12);
    }

private:
    bool ok_ = false;
    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{100000};
    testsupport::GameStateScope game_;
    cMessageManager queue_;
    platform::HeadlessWindow window_;
    CSystem system_;
    testsupport::RecordingLoadingScreen loading_;
    CWorld world_;
    CGameMaster master_;
};

void BM_LevelFrame(benchmark::State& state) {
    LevelFrames level(static_cast<int>(state.range(0)));
    if (!level.Ok()) {
        state.SkipWithError("the fixture level did not start");
        return;
    }
    for (auto _ : state) level.Frame();
    state.counters["positions"] = level.PositionDigest();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(50)->Arg(500)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_StepChecks(benchmark::State& state) {
    LevelFrames level(static_cast<int>(state.range(0)));
    if (!level.Ok()) {
        state.SkipWithError("the fixture level did not start");
        return;
    }
    for (auto _ : state) level.StepChecks();
}
BENCHMARK(BM_StepChecks)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
