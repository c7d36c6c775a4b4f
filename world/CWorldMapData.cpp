#include "world/CWorldMapData.h"

CWorldMapData::CWorldMapData() = default;

CWorldMapData::~CWorldMapData() = default;
