// Frame times of the CPU graphics device beside Mesa's off-screen renderer
// on the reference frame (CpuFrame, MesaFrame: the same picture, as
// tests/bench/ReferenceFrameTest checks): a full-screen backdrop with its
// depth, 100 textured lit meshes of 200 triangles and 500 alpha-blended
// particles, then the flip (headless); and the particle pass of the game's
// renderer at its full draw list of 10,000 particles (ParticlePassBench).
//
// Run without arguments, the program runs itself twice, once with every
// thread each renderer takes and once with one thread each (ZARN2_THREADS=1
// and LP_NUM_THREADS=1), and prints the median frame times side by side with
// the ratio of the CPU device's time to Mesa's. Given benchmark arguments
// (--benchmark_filter=..., say), it runs as an ordinary benchmark program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CpuFrame.h"
#include "MesaFrame.h"
#include "platform/cpu/ProcessorCount.h"

extern char** environ;

namespace {

void BM_CpuReferenceFrame(benchmark::State& state) {
    bench::CpuFrame frame;
    for (auto _ : state) {
        frame.Backdrop();
        frame.Triangles();
        frame.Flip();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CpuReferenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MesaReferenceFrame(benchmark::State& state) {
    bench::MesaFrame frame;
    if (!frame.Ok()) {
        state.SkipWithError("no off-screen Mesa context");
        return;
    }
    for (auto _ : state) {
        frame.Backdrop();
        frame.Triangles();
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MesaReferenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuTrianglesOnly(benchmark::State& state) {
    bench::CpuFrame frame;
    for (auto _ : state) {
        frame.Clear();
        frame.Triangles();
        // Reading the back buffer waits for the triangles still queued.
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
BENCHMARK(BM_CpuTrianglesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MesaTrianglesOnly(benchmark::State& state) {
    bench::MesaFrame frame;
    if (!frame.Ok()) {
        state.SkipWithError("no off-screen Mesa context");
        return;
    }
    for (auto _ : state) {
        frame.Clear();
        frame.Triangles();
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
}
BENCHMARK(BM_MesaTrianglesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs this program with extra environment entries and arguments; its JSON
// report goes to the file. True when it ran to its end.
bool RunConfiguration(const std::vector<std::string>& environment, const std::string& report) {
    std::vector<std::string> arguments = {"/proc/self/exe", "--benchmark_repetitions=7",
                                          "--benchmark_report_aggregates_only=true", "--benchmark_out_format=json",
                                          "--benchmark_out=" + report};
    std::vector<std::string> entries = environment;
    entries.push_back("ZARN_BENCH_CONFIGURATION=1");
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The median real time (ms) of a benchmark in a JSON report; negative when
// it is not there.
double Median(const std::string& report, const std::string& benchmark) {
    const std::string key = "\"name\": \"" + benchmark + "/real_time_median\"";
    const size_t at = report.find(key);
    if (at == std::string::npos) return -1.0;
    const size_t field = report.find("\"real_time\":", at);
    if (field == std::string::npos) return -1.0;
    return std::strtod(report.c_str() + field + 12, nullptr);
}

int CompareSideBySide() {
    struct Configuration {
        const char* name;
        std::vector<std::string> environment;
        std::string report;
    };
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::vector<Configuration> configurations = {
        {"all threads", {}, folder + "/zarn2-bench-all.json"},
        {"one thread", {"ZARN2_THREADS=1", "LP_NUM_THREADS=1"}, folder + "/zarn2-bench-one.json"},
    };
    for (Configuration& configuration : configurations) {
        std::cout << "running the benchmarks with " << configuration.name << "...\n" << std::flush;
        if (!RunConfiguration(configuration.environment, configuration.report)) {
            std::cerr << "gfx_bench: the run with " << configuration.name << " failed\n";
            return 1;
        }
        std::ifstream in(configuration.report);
        std::stringstream text;
        text << in.rdbuf();
        configuration.report = text.str();
    }
    std::printf("\nMedian frame times in ms (%u processors usable). Ratio: CPU device time / Mesa time.\n",
                platform::UsableProcessorCount());
    std::printf("%-16s %-12s %12s %12s %8s\n", "frame", "threads", "CPU device", "Mesa", "ratio");
    for (const char* frame : {"ReferenceFrame", "TrianglesOnly"}) {
        for (const Configuration& configuration : configurations) {
            const double cpu = Median(configuration.report, std::string("BM_Cpu") + frame);
            const double mesa = Median(configuration.report, std::string("BM_Mesa") + frame);
            if (mesa > 0.0) {
                std::printf("%-16s %-12s %12.2f %12.2f %8.2f\n", frame, configuration.name, cpu, mesa, cpu / mesa);
            } else {
                std::printf("%-16s %-12s %12.2f %12s %8s\n", frame, configuration.name, cpu, "-", "-");
            }
        }
    }
    for (const Configuration& configuration : configurations) {
        std::printf("%-16s %-12s %12.2f %12s %8s\n", "ParticlePass", configuration.name,
                    Median(configuration.report, "BM_ParticlePassFullDrawList"), "-", "-");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1 && std::getenv("ZARN_BENCH_CONFIGURATION") == nullptr) return CompareSideBySide();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
