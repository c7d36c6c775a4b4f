// zarn_scenario: runs a scenario file headless (ScenarioRunner) and writes
// its message transcript to standard output, or to the file after --out;
// with --expect the transcript is compared with a reviewed golden file
// instead, and the first differing line is shown.
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/fs/File.h"
#include "tests/support/ScenarioRunner.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: zarn_scenario <scenario> [--out <transcript> | --expect <golden>]\n");
    return 2;
}

// The line number (1 on) of the first difference, 0 when the texts agree.
int FirstDifference(const std::string& a, const std::string& b, std::string& left, std::string& right) {
    std::istringstream first(a);
    std::istringstream second(b);
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(first, left));
        const bool moreB = static_cast<bool>(std::getline(second, right));
        if (!moreA && !moreB) return 0;
        if (moreA != moreB || left != right) {
            if (!moreA) left = "(end)";
            if (!moreB) right = "(end)";
            return line;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) return Usage();
    std::string scenario;
    if (!platform::ReadWholeFile(argv[1], scenario)) {
        std::fprintf(stderr, "zarn_scenario: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string mode = argc == 4 ? argv[2] : "";
    if (argc == 4 && mode != "--out" && mode != "--expect") return Usage();
    std::string golden;
    if (mode == "--expect" && !platform::ReadWholeFile(argv[3], golden)) {
        std::fprintf(stderr, "zarn_scenario: cannot read %s\n", argv[3]);
        return 2;
    }
    testsupport::ScenarioRunner runner;
    std::string transcript;
    std::string error;
    if (!runner.Load(scenario, error) || !runner.Run(transcript, error)) {
        std::fprintf(stderr, "zarn_scenario: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (mode == "--expect") {
        std::string got;
        std::string wanted;
        const int line = FirstDifference(transcript, golden, got, wanted);
        if (line == 0) return 0;
        std::fprintf(stderr, "zarn_scenario: transcript differs at line %d\n  got:    %s\n  golden: %s\n", line,
                     got.c_str(), wanted.c_str());
        return 1;
    }
    if (mode == "--out") return platform::WriteWholeFile(argv[3], transcript) ? 0 : 1;
    std::fwrite(transcript.data(), 1, transcript.size(), stdout);
    return 0;
}
