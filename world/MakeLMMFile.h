#pragma once

#include <cstdint>

class sEncounterRecord;
class sMarkerRecord;

// The partition size of marker maps the builder makes (240 on every axis
// unless the caller sets another before building).
void SetMarkerPartitionSize(float x, float y, float z);
void GetMarkerPartitionSize(float& x, float& y, float& z);

// Builds a level's marker map (".lmm") at the output path from marker and
// encounter records in memory and the camera's start position. The grid is
// laid over the markers' positions snapped outward to whole partitions (one
// empty partition when there are no markers); within a partition the
// markers are stored in the reverse of their order here. Each encounter is
// stored with its header's member count of members.
//
// False with one log line when a marker position is not a finite number,
// the grid would be too large, an encounter has more than 12 members or the
// output fails; the output is written under a temporary name and replaces
// the target only when complete. A relative output path names a file of the
// generated-files folder when one is set.
bool MakeLMMFile(const char* outputPath, const sMarkerRecord* markers, uint32_t markerCount,
                 const sEncounterRecord* encounters, uint32_t encounterCount, float cameraX, float cameraY,
                 float cameraZ);
