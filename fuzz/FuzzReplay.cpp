// Runs a fuzz harness over saved inputs, as the libFuzzer program does when
// given files, for builds without libFuzzer (the test build replays each
// harness's regression corpus this way):
//   fuzz_<name> <file or folder>...
// The files of a folder run in name order. Fails when no input is found, so
// a missing corpus is never taken for a pass; a faulty input fails through
// the sanitizers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/fs/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path argument = argv[i];
        if (std::filesystem::is_directory(argument)) {
            for (const auto& entry : std::filesystem::directory_iterator(argument)) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else if (std::filesystem::is_regular_file(argument)) {
            inputs.push_back(argument);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::cerr << "no inputs found\n";
        return 1;
    }
    for (const std::filesystem::path& input : inputs) {
        std::string bytes;
        if (!platform::ReadWholeFile(input.string(), bytes)) {
            std::cerr << "cannot read " << input.string() << "\n";
            return 1;
        }
        std::cout << "running " << input.filename().string() << " (" << bytes.size() << " bytes)\n";
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << inputs.size() << " inputs ran\n";
    return 0;
}
