/*
 * Turns the leading kind word and the record after it into a character owned by the caller, or
 * null at the first step that fails.
 */
#include "rules/CharacterFile.h"

#include <new>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "rules/CPlayerCharacter.h"
#include "things/ThingTypes.h"

namespace {

constexpr int32_t CURRENT_SAVE_VERSION = -1;

}  // namespace

std::unique_ptr<CPlayerCharacter> ReadCharacterFile(cFileHandle& file, CWorld& world) {
    uint8_t word[4] = {};
    if (ReadGameFile(word, sizeof word, 1, &file) < 1) {
        DebugLog("CRoster::Activate() : Can't read rendType record");
        return nullptr;
    }
    ByteReader reader(word, sizeof word);
    const uint32_t kind = reader.U32();
    if (kind != THING_TYPE_PLAYER_CHARACTER) {
        DebugLog("CRoster::Activate() : (ERROR) : %s holds a thing of kind %u, not a character.\n",
                 file.GetName().c_str(), static_cast<unsigned>(kind));
        return nullptr;
    }
    auto character = std::unique_ptr<CPlayerCharacter>(new (std::nothrow) CPlayerCharacter);
    // The null test comes first, so a failed allocation never reaches LoadFile; a character whose
    // load fails is freed by its unique_ptr on return.
    if (!character || !character->LoadFile(&file, &world, CURRENT_SAVE_VERSION)) return nullptr;
    return character;
}
