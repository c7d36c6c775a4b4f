#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Runs a program with an argument vector (no shell) in the given working
// directory (empty: the current one) with extra "NAME=value" environment
// entries, and waits for it. Returns its exit code, or -1000 when it could
// not be started or did not exit normally. Standard output and error go to
// the files given (empty: /dev/null).
int RunProcess(const std::vector<std::string>& arguments, const std::string& directory = "",
               const std::vector<std::string>& environment = {}, const std::string& outputFile = "");

// The path of the ffmpeg encoder, empty when it is not installed.
std::string FindEncoder();

// Encodes a movie of plain colour frames with the encoder: width x height,
// frames frames at rate frames per second, 16-bit 5-6-5 pixels stored
// uncompressed, colour given as "0xRRGGBB". False when it fails.
bool EncodeTestMovie(const std::string& path, int width, int height, int frames, int rate, const std::string& colour);

// The same movie with a sound track as long as its pictures: a sine tone of
// toneHz at sampleRate samples per second, mono, compressed as MPEG audio
// layer 2.
bool EncodeTestMovieWithTone(const std::string& path, int width, int height, int frames, int rate,
                             const std::string& colour, int toneHz, int sampleRate);

}  // namespace testsupport
