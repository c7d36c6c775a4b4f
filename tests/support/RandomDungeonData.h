#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/forge/random/TileFilesWriter.h"
#include "tools/forge/random/UnitTableWriter.h"

namespace testsupport {

// Loads a string table whose texts 1077 to 1109 (the random dungeon's
// generated item texts) read "Text <number>"; false when it fails.
bool LoadRandomDungeonTexts();

// A working folder holding what the random dungeon reads: the tile table,
// the tiles' files, the border tiles' units and a string table whose texts
// 1077 to 1109 (the generated items' texts) read "Text <number>". Files the
// game generates go to the folder's "gen" folder. All of it is undone when
// the object goes away.
class RandomDungeonData {
public:
    RandomDungeonData();
    ~RandomDungeonData();
    RandomDungeonData(const RandomDungeonData&) = delete;
    RandomDungeonData& operator=(const RandomDungeonData&) = delete;

    // Writes the tile table.
    void WriteTable(const std::vector<forge::UnitTableRow>& rows);
    // A table of ten tiles "tile00" to "tile09" where only the given tile
    // numbers weigh (10 each).
    void WriteTableOf(const std::vector<int>& weighted);
    void WriteTile(const std::string& name, const forge::TileFiles& files);

    const std::string& Path() const { return dir_.Path(); }
    // The path of a generated file ("Data/LMM/rand.lmm", say).
    std::string Generated(const std::string& relative) const;
    // A generated file's bytes; empty when it cannot be read.
    std::string ReadGenerated(const std::string& relative) const;

private:
    TempDir dir_{true};
};

}  // namespace testsupport
