// The conversation database: the first input byte gives how many of the
// following bytes are the index "all.idx"; the rest is "all.db". The loader
// searches the index and reads the records of a fixed project's
// conversations from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "dialogue/DialogueDatabase.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

bool WriteProject() {
    const std::string folder = "data/dialogue/";
    return forge::WriteFile(folder + "test.cd", forge::BuildNameTable({{"intro", ""}, {"gate", ""}, {"well", ""}})) &&
           forge::WriteTextFile(folder + "intro.zrn", "0\tHello.\n1\tBye.\n") &&
           forge::WriteTextFile(folder + "gate.zrn", "0\tHalt.\n") && forge::WriteTextFile(folder + "well.zrn", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool written = WriteProject();
    if (!written || size == 0) return 0;
    const size_t indexSize = data[0] < size - 1 ? data[0] : size - 1;
    if (!fuzzsupport::WriteScratchFile("data/dialogue/all.idx", data + 1, indexSize) ||
        !fuzzsupport::WriteScratchFile("data/dialogue/all.db", data + 1 + indexSize, size - 1 - indexSize)) {
        return 0;
    }
    Load_Name_Table("test.cd", GetDialogueNameTable(CONVERSATION_NAMES));
    Load_All_Dialogues();
    Free_All_Dialogues();
    GetDialogueNameTable(CONVERSATION_NAMES).reset();
    return 0;
}
