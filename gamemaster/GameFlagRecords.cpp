/*
 * Converts the linked list of game flags to and from its section of a saved game.
 * WriteGameFlagRecords and ReadGameFlagRecords define the layout on memory buffers, and
 * SaveGameFlags and LoadGameFlags move those bytes through a file. Both readers build a complete
 * new list before replacing the old one, so a failed load leaves the existing flags in place.
 */
#include "gamemaster/GameFlagRecords.h"

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/sGameFlag.h"
#include "core/sGameState.h"
#include "gamemaster/GameMasterSaveLayout.h"

namespace layout = gm_save_layout;

void WriteGameFlagRecords(ByteWriter& out, const sGameFlag* first) {
    // The count precedes the records, so the list is walked once just to measure it. An empty list
    // still writes a count of 0.
    uint32_t count = 0;
    for (const sGameFlag* flag = first; flag != nullptr; flag = flag->next.get()) ++count;
    out.U32(count);
    for (const sGameFlag* flag = first; flag != nullptr; flag = flag->next.get()) {
        out.Zeros(layout::FLAG_KIND);
        out.U8(flag->kind);
        out.Bytes(flag->identifier, layout::FLAG_IDENTIFIER_LENGTH);
        out.I8(flag->value);
        // Pads from the byte after the value to the record's fixed size; the reader skips the same
        // amount.
        out.Zeros(layout::FLAG_RECORD_SIZE - layout::FLAG_VALUE - 1);
    }
}

bool ReadGameFlagRecords(ByteReader& in, std::unique_ptr<sGameFlag>& out) {
    const uint32_t count = in.U32();
    if (!in.Ok()) return false;
    std::unique_ptr<sGameFlag> first;
    // Points at the empty slot where the next flag belongs, which keeps the file's order without
    // searching for the tail.
    std::unique_ptr<sGameFlag>* link = &first;
    for (uint32_t n = 0; n < count; ++n) {
        // Checked before anything is made, so a hostile count costs nothing.
        if (!in.Has(layout::FLAG_RECORD_SIZE)) return false;
        auto flag = std::make_unique<sGameFlag>();
        in.Skip(layout::FLAG_KIND);
        flag->kind = in.U8();
        in.Bytes(flag->identifier, layout::FLAG_IDENTIFIER_LENGTH);
        flag->value = in.I8();
        in.Skip(layout::FLAG_RECORD_SIZE - layout::FLAG_VALUE - 1);
        *link = std::move(flag);
        link = &(*link)->next;
    }
    out = std::move(first);
    return true;
}

bool SaveGameFlags(cFileHandle* file) {
    const sGameState* state = GetGameState();
    if (file == nullptr || state == nullptr) return false;
    ByteWriter out;
    WriteGameFlagRecords(out, state->gameFlags.get());
    // The section goes out as one block, so a result of 1 means all of it was written.
    if (file->Write(out.Data().data(), out.Size(), 1) != 1) {
        DebugLog("SaveGameFlags : (ERROR) : unable to write the game flags.\n");
        return false;
    }
    return true;
}

bool LoadGameFlags(cFileHandle* file) {
    sGameState* state = GetGameState();
    if (file == nullptr || state == nullptr) return false;
    uint8_t countBytes[4] = {};
    if (file->Read(countBytes, sizeof countBytes, 1) != 1) {
        DebugLog("LoadGameFlags : (ERROR) : can't read the number of game flags.\n");
        return false;
    }
    ByteReader countReader(countBytes, sizeof countBytes);
    const uint32_t count = countReader.U32();
    // Read record by record, so a count the file cannot hold fails at its end.
    ByteWriter section;
    // The count is put back in front so that ReadGameFlagRecords sees a whole section and remains
    // the only parser of records.
    section.U32(count);
    uint8_t record[layout::FLAG_RECORD_SIZE];
    for (uint32_t n = 0; n < count; ++n) {
        if (file->Read(record, sizeof record, 1) != 1) {
            DebugLog("LoadGameFlags : (ERROR) : can't read game flag %u of %u.\n", n, count);
            return false;
        }
        section.Bytes(record, sizeof record);
    }
    ByteReader in(section.Data().data(), section.Size());
    std::unique_ptr<sGameFlag> flags;
    if (!ReadGameFlagRecords(in, flags)) return false;
    // Taking over the new list frees the old flags, so pointers to them must not be kept across a
    // load.
    state->gameFlags = std::move(flags);
    return true;
}
