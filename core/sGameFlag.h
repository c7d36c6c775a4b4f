#pragma once

#include <cstdint>
#include <memory>

// One game flag: a named value of the story (encounter outcomes, item
// states, conversation and script states). The flags form a singly linked
// list held by the game state, oldest first; the game master reads and
// writes them by kind and identifier, the save game carries them.
struct sGameFlag {
    // Name space of the flag (2 encounter outcome, 3 item state, ...).
    uint8_t kind = 0;
    // The name, compared over 8 characters; not terminated when 8 long.
    char identifier[8] = {};
    int8_t value = 0;
    std::unique_ptr<sGameFlag> next;

    sGameFlag() = default;
    sGameFlag(const sGameFlag&) = delete;
    sGameFlag& operator=(const sGameFlag&) = delete;
    // Frees the rest of the list one record at a time, so a long list does
    // not recurse once per record.
    ~sGameFlag() {
        std::unique_ptr<sGameFlag> rest = std::move(next);
        while (rest) rest = std::move(rest->next);
    }
};
