// A fight of six party characters against six orcs under the rules, played
// headless by the scenario runner on a fixture level: initiative, every
// combatant's turn planned by its AI (targets scored, weapons drawn, moves),
// attack rolls, damage and the round's effects, the rules' dice drawn from a
// fixed sequence. Beside it the same level set up without the fight, so
// that the difference is what the rules cost.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/ScenarioRunner.h"

namespace {

std::string FightScenario(int frames) {
    std::string text =
        "monster 7 1 orc hd 8 2 4 init 1 xp 60 ac 12 bab 2 attack 0 5 6 1 0\n"
        "encounter 0 ORCS radius 60\n";
    for (int k = 0; k < 6; ++k) {
        text += "member 0 7 " + std::to_string(200 + 30 * (k % 3)) + " " + std::to_string(40 * (k / 3)) + " 0 20\n";
        text += "character C" + std::to_string(k) + " " + std::to_string(120 - 30 * (k % 3)) + " " +
                std::to_string(40 * (k / 3)) + " 0 30 class 2 2 computer weapon 1 1 8 0\n";
    }
    text += "start\nlive\n";
    // Rules draws for the whole fight, from a fixed sequence.
    uint32_t seed = 12345;
    for (int line = 0; line < 100; ++line) {
        text += "dice";
        for (int k = 0; k < 20; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += " " + std::to_string((seed >> 8) % 32768);
        }
        text += "\n";
    }
    if (frames > 0) {
        // The conversation that starts the fight, then its frames.
        text += "post 45 16 0 14 0 0 1 -1 -1 -1\nframes " + std::to_string(frames) + "\n";
    }
    return text;
}

void RunScenario(benchmark::State& state, int frames) {
    const std::string text = FightScenario(frames);
    for (auto _ : state) {
        testsupport::ScenarioRunner runner;
        std::string error, transcript;
        if (!runner.Load(text, error) || !runner.Run(transcript, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(transcript.data());
    }
}

// One round and more of the fight: twelve turns, about forty 50 ms frames
// each.
void BM_RulesFightSixAgainstSix(benchmark::State& state) { RunScenario(state, 480); }
BENCHMARK(BM_RulesFightSixAgainstSix)->Unit(benchmark::kMillisecond);

void BM_RulesLevelWithoutFight(benchmark::State& state) { RunScenario(state, 0); }
BENCHMARK(BM_RulesLevelWithoutFight)->Unit(benchmark::kMillisecond);

}  // namespace
