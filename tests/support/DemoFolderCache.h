#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Writes content into a folder, as the content builder's writers do; false
// when a file cannot be written.
using ContentWriter = bool (*)(std::string_view folder);

// Content written once and copied into each test's own folder: writing the
// demo data or the whole demo folder takes seconds under the sanitizers,
// copying it a small part of that. The written content sits in a folder of
// the cache named after the content and the identity of its writer; it is
// never changed once it is complete, so every test that copies it starts
// from the same untouched files, and a test's own changes stay in its copy.
//
// Test programs that run at the same time (a parallel test run, or two runs
// at once) share the cache safely: one of them writes a missing content
// while the others wait on the cache's lock file, and a content appears
// only complete (it is written under a temporary name and renamed). A
// content of another identity (an older build of its writer) and a writing
// left unfinished (a test program that crashed while writing) are removed
// before the content is written again.
class DemoFolderCache {
public:
    // root: the cache's folder (made when missing); identity: names the
    // build of the writers, letters, digits and '-' only.
    DemoFolderCache(std::string root, std::string identity);

    // Copies the content named name (letters and digits) into folder, its
    // empty sub-folders included, writing it into the cache first when it
    // is not there. False, with a line on standard error, when writing or
    // copying fails, or when a file to copy exists in the folder already
    // (nothing there is replaced).
    bool CopyTo(const std::string& name, ContentWriter writer, const std::string& folder) const;

    // The cache's folder of the content, complete or not.
    std::string ContentPath(const std::string& name) const;

private:
    bool WriteContent(const std::string& name, ContentWriter writer) const;

    std::string root_;
    std::string identity_;
};

// The cache beside the running test program, named after the program's file,
// its size and its time of change: a rebuilt program writes its content again.
const DemoFolderCache& ProgramDemoCache();

// What the content builder's forge::WriteDemoData writes into a fresh folder,
// copied into folder from the running program's cache, with the settings file
// naming folder as the game's install folder. Into a folder that holds files
// already, forge::WriteDemoData writes itself, keeping what it keeps there.
bool CopyDemoData(const std::string& folder);
// What forge::WriteDemoFolder writes, copied or written likewise.
bool CopyDemoFolder(const std::string& folder);

}  // namespace testsupport
