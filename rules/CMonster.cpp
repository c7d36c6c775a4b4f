#include "rules/CMonster.h"

#include "rules/MonsterTables.h"

CMonster::CMonster() = default;

CMonster::~CMonster() = default;

const sMonsterRecord* CMonster::GetRecord() const { return GetMonsterRecord(recordIndex); }
