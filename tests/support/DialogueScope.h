#pragma once

#include <cstdint>

namespace testsupport {

// Leaves the dialogue database as a test found none: on destruction frees
// the symbol table, the eight name tables and every conversation, and sets
// the dialogue variables and conversation values to 0.
class DialogueScope {
public:
    DialogueScope();
    ~DialogueScope();
    DialogueScope(const DialogueScope&) = delete;
    DialogueScope& operator=(const DialogueScope&) = delete;
};

// Loads the project of the working directory's dialogue folder the way the
// game object does: the file names from "test.cc", the symbol table and the
// eight name tables, then, when those loaded, every conversation. The
// number of failures.
int32_t LoadDialogueProject();

}  // namespace testsupport
