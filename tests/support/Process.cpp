/*
 * Runs outside programs for the tests and, on top of that, has ffmpeg make small movies.
 * RunProcess spawns a child and waits for it; EncodeMovie finds the encoder, puts fixed options
 * around the caller's inputs and takes exit code 0 as success. The two public encoders differ just
 * in the lavfi inputs they hand to EncodeMovie.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace testsupport {

int RunProcess(const std::vector<std::string>& arguments, const std::string& directory,
               const std::vector<std::string>& environment, const std::string& outputFile) {
    if (arguments.empty()) return -1000;
    // The strings are all gathered before envp takes pointers into them, since a later push_back
    // could move them and leave those pointers dangling.
    std::vector<std::string> environmentText;
    for (char** entry = environ; *entry != nullptr; ++entry) environmentText.emplace_back(*entry);
    for (const std::string& extra : environment) environmentText.push_back(extra);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environmentText) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens this file after it has inherited the working directory, so a relative name
    // is taken from directory when one is given.
    const std::string output = outputFile.empty() ? "/dev/null" : outputFile;
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptor 2 is copied from 1 after 1 has been opened on the output, so both streams land in
    // one file; the actions run in the order they were added.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The working directory is changed in the parent around the spawn, since
    // the file action for it is not available everywhere.
    const std::filesystem::path previous = std::filesystem::current_path();
    if (!directory.empty()) std::filesystem::current_path(directory);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (!directory.empty()) std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1000;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1000;
    if (!WIFEXITED(status)) return -1000;
    // The exit byte is read as signed: 255 comes back as -1 and 200 as -56. The result thus lies
    // within -128 to 127 and cannot be mistaken for -1000.
    return static_cast<int>(static_cast<signed char>(WEXITSTATUS(status)));
}

std::string FindEncoder() {
    for (const char* candidate : {"/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg"}) {
        if (access(candidate, X_OK) == 0) return candidate;
    }
    return "";
}

namespace {

// The lavfi source of plain colour pictures.
std::string ColourSource(int width, int height, int rate, const std::string& colour) {
    return "color=c=" + colour + ":s=" + std::to_string(width) + "x" + std::to_string(height) +
           ":r=" + std::to_string(rate);
}

// Runs the encoder on the inputs and options given, writing 16-bit 5-6-5
// pictures stored uncompressed.
bool EncodeMovie(const std::string& path, const std::vector<std::string>& inputs) {
    const std::string encoder = FindEncoder();
    if (encoder.empty()) return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // With -y ffmpeg overwrites an existing file instead of asking while the caller waits.
    std::vector<std::string> arguments = {encoder, "-y", "-loglevel", "error"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    // These stand after the inputs and before the path because ffmpeg applies options to the next
    // file named, here the output.
    for (const char* option : {"-c:v", "rawvideo", "-pix_fmt", "rgb565le", "-f", "nut"}) arguments.emplace_back(option);
    arguments.push_back(path);
    return RunProcess(arguments) == 0;
}

}  // namespace

bool EncodeTestMovie(const std::string& path, int width, int height, int frames, int rate, const std::string& colour) {
    return EncodeMovie(path, {"-f", "lavfi", "-i", ColourSource(width, height, rate, colour), "-frames:v",
                              std::to_string(frames)});
}

bool EncodeTestMovieWithTone(const std::string& path, int width, int height, int frames, int rate,
                             const std::string& colour, int toneHz, int sampleRate) {
    // Both inputs last as long as the pictures: a frame limit would end the
    // sound early, with the pictures.
    const std::string seconds = std::to_string(static_cast<double>(frames) / rate);
    // 50 frames at 25 a second give "2.000000" as the length of both inputs.
    const std::string tone = "sine=frequency=" + std::to_string(toneHz) +
                             ":sample_rate=" + std::to_string(sampleRate) + ":duration=" + seconds;
    return EncodeMovie(path, {"-f", "lavfi", "-i", ColourSource(width, height, rate, colour) + ":d=" + seconds, "-f",
                              "lavfi", "-i", tone, "-c:a", "mp2", "-ac", "1", "-b:a", "64k"});
}

}  // namespace testsupport
