#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Vector3.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

// The three files of one random-dungeon tile (layout in RandomTileLayout.h),
// read and checked: its encounters, its string lines and its markers with
// the camera's start position.
class RandomTileFiles {
public:
    // At most this many encounters of a tile are read.
    static constexpr size_t MAX_ENCOUNTERS = 8;

    // Reads the named tile's three files from "Data\Rand". False with one
    // log line when one is missing or refused by its parser.
    bool Load(const std::string& name);

    // Encounter records one after another: each header and as many members
    // as it says, up to 8 encounters; further bytes are not read. False,
    // logged, when a record is cut short or has more than 12 members.
    bool ParseEncounters(std::span<const uint8_t> bytes, const std::string& name);
    // Text lines numbered from 0 (see RandomLevelStrings::SplitTileLines).
    void ParseStrings(std::string_view text);
    // The marker file. False, logged, when its header is cut short or it
    // holds fewer markers than it counts.
    bool ParseMarkers(std::span<const uint8_t> bytes, const std::string& name);

    // Encounters as 728-byte records, their unused member slots zero.
    std::vector<sEncounterRecord> encounters;
    // Lines, each ended by a line feed.
    std::vector<std::string> lines;
    std::vector<sMarkerRecord> markers;
    Vector3 camera;
};
