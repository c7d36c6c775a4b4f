/*
 * Finds roster files by the name stored inside them and writes characters into the network copies.
 * RefreshSavedRosterCopy and SaveControlledCharacterCopy combine the same two lookups, the roster
 * scan and the FindInFiles search, with opposite priority: the first goes by the roster file, the
 * second by an existing copy. Both write through WriteRosterCopy, and SaveControlledCharacters
 * runs the second for the actors that qualify.
 */
#include "net/session/RosterCopies.h"

#include <array>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "net/session/FindInFiles.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "things/cActorList.h"

namespace {

constexpr const char* ROSTER_FOLDER = "./roster/";
constexpr const char* TEMPORARY_SUFFIX = ".part";
// The name length the copy search compares.
constexpr size_t SEARCH_NAME_LENGTH = 32;
constexpr size_t PATH_SIZE = 512;

// The path of the character's copy that FindInFiles finds, "" for none.
std::string FoundCopy(const CPlayerCharacter& character) {
    // Zero-filled, so a search that writes nothing leaves an empty string.
    std::array<char, PATH_SIZE> path{};
    FindInFiles(character.GetKindName(), SEARCH_NAME_LENGTH, path.data(), path.size(), false);
    return path.data();
}

}  // namespace

std::string FindRosterFileNamed(std::string_view name) {
    for (const std::string& fileName : platform::ListFiles(ROSTER_FOLDER, "*.pc")) {
        const std::string path = std::string(ROSTER_FOLDER) + fileName;
        cFileHandle file;
        if (file.Open(path.c_str(), "rb") != 0) {
            DebugLog("Can't open savefile.\n");
            continue;
        }
        // The kind word is read to get past it to the actor record; its value is not compared with
        // anything.
        std::array<uint8_t, 4> kind{};
        if (file.Read(kind.data(), kind.size(), 1) != 1) {
            DebugLog("CRoster::Activate() : Can't read rendType record");
            continue;
        }
        std::array<uint8_t, cActorSaveData::SIZE> bytes{};
        cActorSaveData record;
        ByteReader reader(bytes.data(), bytes.size());
        // A short read ends the condition early, so a partly filled buffer is not decoded.
        if (file.Read(bytes.data(), bytes.size(), 1) != 1 || !record.Read(reader)) {
            DebugLog("cActor::LoadFile : Can't read cActorSaveData record");
            DebugLog("RosterCopies : (WARNING) : \"%s\" is cut short and left out.\n", path.c_str());
            continue;
        }
        if (record.kindName == name) return fileName;
    }
    return {};
}

bool WriteRosterCopy(CPlayerCharacter& character, const std::string& path) {
    // The parent folder comes first, because the copy folder lies inside it.
    for (const char* folder : {ROSTER_FOLDER, ROSTER_COPY_FOLDER}) {
        if (!platform::IsDirectory(folder)) platform::MakeDirectory(folder);
    }
    // The results of MakeDirectory are not looked at; this test decides whether the write can go
    // on.
    if (!platform::IsDirectory(ROSTER_COPY_FOLDER)) {
        DebugLog("RosterCopies : (ERROR) : can't make the folder \"%s\".\n", ROSTER_COPY_FOLDER);
        return false;
    }
    const std::string partial = path + TEMPORARY_SUFFIX;
    bool written = false;
    {
        cFileHandle file;
        if (file.Open(partial.c_str(), "wb") != 0) {
            DebugLog("Can't open savefile.\n");
            return false;
        }
        written = character.SaveFile(&file);
        // Close stands first in the expression so that it runs even after a failed SaveFile. A
        // failing Close counts as a failed write, since buffered data may not have reached the
        // disk.
        written = file.Close() == 0 && written;
    }
    // The handle is closed by now, and the rename happens just for a complete file. After any
    // failure the partial file is removed below.
    if (written && platform::RenameFile(partial, path)) return true;
    DebugLog("RosterCopies : (ERROR) : the copy of \"%s\" could not be written to \"%s\".\n", character.GetKindName(),
             path.c_str());
    platform::RemoveFile(partial);
    return false;
}

void RefreshSavedRosterCopy(CPlayerCharacter& character, bool network) {
    const std::string rosterFile = FindRosterFileNamed(character.GetKindName());
    const std::string found = FoundCopy(character);
    if (!rosterFile.empty()) {
        // A roster file "hero.pc" leads to "./roster/mp/hero.pc". Outside a network game an
        // existing copy is left alone.
        if (network || found.empty()) WriteRosterCopy(character, ROSTER_COPY_FOLDER + rosterFile);
        return;
    }
    if (!found.empty()) WriteRosterCopy(character, found);
}

void SaveControlledCharacterCopy(CPlayerCharacter& character) {
    const std::string found = FoundCopy(character);
    if (!found.empty()) {
        WriteRosterCopy(character, found);
        return;
    }
    const std::string rosterFile = FindRosterFileNamed(character.GetKindName());
    if (!rosterFile.empty()) WriteRosterCopy(character, ROSTER_COPY_FOLDER + rosterFile);
}

void SaveControlledCharacters(cActorList& things) {
    for (cRenderedThing* thing = things.GetFirst(); thing != nullptr; thing = thing->next) {
        auto* character = dynamic_cast<CPlayerCharacter*>(thing);
        // The cast yields null for things of other classes, so it has to be tested before the
        // character's own fields are read.
        if (character == nullptr || thing->thingType != THING_TYPE_PLAYER_CHARACTER || character->isTemplate != 0 ||
            character->rosterBacked == 0 || thing->localControl == 0) {
            continue;
        }
        SaveControlledCharacterCopy(*character);
    }
}
