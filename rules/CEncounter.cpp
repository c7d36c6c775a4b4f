#include "rules/CEncounter.h"

#include "core/DebugLog.h"

bool CEncounter::RollMonsterCount(sEncounterRecord& record) {
    DebugLog("CEncounter::RollMonsterCount : (ERROR) : encounter %s cannot be filled by the random dungeon yet.\n",
             record.GetName().c_str());
    return false;
}
