// The conversation section of a saved game, read slot by slot into a fixed
// project's conversations until a slot fails, then written again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "conversation/ConversationSaveState.h"
#include "dialogue/DialogueDatabase.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

forge::DialogueProject Project() {
    forge::DialogueProject project;
    forge::ProjectConversation talk;
    talk.name = "talk";
    talk.source = "talk.cc";
    // Nodes 0 and 3 hold two and one NPC lines but one and two replies, so the counts differ
    // within a node. The line numbers 0 to 5 match the six texts.
    talk.desc.npcNodes[0] = {forge::LineDesc{0, {}, {}}, forge::LineDesc{1, {}, {}}};
    talk.desc.npcNodes[3] = {forge::LineDesc{2, {}, {}}};
    talk.desc.replyNodes[0] = {forge::LineDesc{3, {}, {}}};
    talk.desc.replyNodes[3] = {forge::LineDesc{4, {}, {}}, forge::LineDesc{5, {}, {}}};
    talk.texts = {"a", "b", "c", "d", "e", "f"};
    forge::ProjectConversation quiet = talk;
    quiet.name = "quiet";
    quiet.source = "quiet.cc";
    project.conversations = {talk, quiet};
    return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The project files do not depend on the input, so they are written once; the loading below is
    // repeated for each input.
    static const bool written = forge::WriteDialogueProject(".", Project());
    if (!written) return 0;
    Build_Dialogue_File_Names("test.cc");
    Load_Name_Table("test.cd", GetDialogueNameTable(CONVERSATION_NAMES));
    Load_All_Dialogues();
    size_t offset = 0;
    for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) {
        // The offset carries over from slot to slot, each read starting where the last one ended.
        // After a failure the next slot has no known start, so reading stops.
        if (ReadConversationState(slot, std::span<const uint8_t>(data, size), offset) != 0) break;
    }
    std::vector<uint8_t> again;
    // Every slot is written, even after a failed read, so partly restored states reach the writer
    // as well.
    for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) WriteConversationState(slot, again);
    Free_All_Dialogues();
    GetDialogueNameTable(CONVERSATION_NAMES).reset();
    return 0;
}
