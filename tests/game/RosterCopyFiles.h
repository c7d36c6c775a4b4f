#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/cFileHandle.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"

namespace testsupport {

// What a file holds, "(none)" when it cannot be read.
inline std::string Contents(const std::string& path) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return "(none)";
    return bytes;
}

// The character's record as a roster file holds it, written by its own
// save.
inline std::string RecordOf(CPlayerCharacter& character) {
    const std::string path = "record.bin";
    {
        cFileHandle file;
        EXPECT_EQ(file.Open(path.c_str(), "wb"), 0);
        EXPECT_TRUE(character.SaveFile(&file));
    }
    std::string bytes = Contents(path);
    platform::RemoveFile(path);
    return bytes;
}

// "./roster" and "./roster/mp" made anew and empty.
inline void EmptyRosterFolders() {
    for (const char* folder : {"./roster/mp", "./roster"}) {
        for (const std::string& name : platform::ListFiles(folder, "*")) {
            platform::RemoveFile(std::string(folder) + "/" + name);
        }
    }
    platform::MakeDirectory("./roster");
    platform::MakeDirectory("./roster/mp");
}

// Writes the character's record to the path; with lobbyMark, as the lobby
// marks the copies it keeps in "./roster/mp".
inline void WriteRosterRecord(const std::string& path, CPlayerCharacter& character, bool lobbyMark = false) {
    const uint8_t kept = character.lobbyFlag;
    character.lobbyFlag = lobbyMark ? 1 : 0;
    ASSERT_TRUE(platform::WriteWholeFile(path, RecordOf(character)));
    character.lobbyFlag = kept;
}

}  // namespace testsupport
