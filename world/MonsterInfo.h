#pragma once

#include <cstdint>
#include <string>

// One creature the random dungeon may place.
struct sMonsterInfoRecord {
    // The creature's name as the file gives it (at most 63 characters).
    std::string name;
    // Its id in the monster database: what the picks return.
    int32_t monsterId = 0;
    // 0 an ordinary creature, 1 a guardian; any other value is never
    // eligible (a record the file did not fill holds -1).
    int32_t guardian = -1;
    // The difficulties at which it may lead an encounter (inclusive).
    int32_t minimumDifficulty = 0;
    int32_t maximumDifficulty = 0;
    // Weight of list entry j as a companion of this creature; 0 never.
    int32_t companionWeights[110] = {};
};

// The list of 110 creatures from which the random dungeon is populated,
// read once from the text file "Data\Rand\monsinfo.nfo": the leader of an
// encounter is picked by difficulty, its companions by weight. Records are
// addressed by their place in the list (0 to 109).
class MonsterInfo {
public:
    static constexpr int32_t RECORD_COUNT = 110;
    static constexpr int32_t MAX_DIFFICULTY = 385;
    static constexpr const char* FILE_NAME = "Data\\Rand\\monsinfo.nfo";

    // 110 records that are never eligible and weigh nothing.
    MonsterInfo();

    // Reads the list from the text file (any letter case, CR LF or LF line
    // ends); false, with the records as they were and nothing logged, when
    // it cannot be opened. Lines starting "//" are comments; every other
    // line fills the next record with its name, monster id, guardian flag,
    // minimum and maximum difficulty, then companion weights for entries 0,
    // 1, 2 ... (the first always, from the second on up to the first
    // negative one). A line without its four numbers leaves its record never
    // eligible.
    bool Load(const char* path = FILE_NAME);
    // Reads the list from text as Load reads the file.
    void LoadFromText(const std::string& text);

    // The monster id of the (random mod eligible count)-th record eligible
    // at the difficulty (held to 0..385): guardian field 1 with the switch
    // on, 0 with it off, within the record's range. With none eligible, logs
    // and gives record 0's monster id.
    int32_t PickMonsterFromDifficulty(int32_t difficulty, bool guardian, int32_t random) const;
    // The place of the first record with the monster id, -1 when none.
    int32_t FindById(int32_t monsterId) const;
    // The monster id of a companion of the record at the place, chosen by
    // (random mod the sum of its weights) along the running total of its
    // weights. With no weight (or a place outside the list), logs the place
    // and gives record 0's monster id.
    int32_t PickCompanion(int32_t position, int32_t random) const;

    // Null outside 0 .. 109.
    const sMonsterInfoRecord* GetRecord(int32_t position) const;

private:
    sMonsterInfoRecord records_[RECORD_COUNT];
};

// The program's one creature list.
MonsterInfo& GetMonsterInfo();
