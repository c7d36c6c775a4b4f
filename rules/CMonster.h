#pragma once

#include <cstdint>

#include "rules/CBrelActor.h"

struct sMonsterRecord;

// A creature whose rules values come from its record of the monster
// database. So far it carries the index of that record; its rules queries,
// AI and set-up come with the monsters themselves.
class CMonster : public CBrelActor {
public:
    CMonster();
    ~CMonster() override;

    // The monster's record, null when the database holds none there.
    const sMonsterRecord* GetRecord() const;

    // Index of the monster's record in the monster database.
    uint16_t recordIndex = 0;
};
