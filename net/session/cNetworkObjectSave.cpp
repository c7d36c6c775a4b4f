/*
 * Saves and restores the session's part of a saved game: the campaign seed, the place in the
 * campaign, the difficulty and the encounter seed. SaveFile() writes them as one section of fixed
 * size. LoadFile() reads the section, creates the campaign anew from its seed, lays the saved
 * progress over it and generates the current level again, so the level's layout itself is not
 * stored here.
 */
#include <memory>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "net/session/NetSaveSection.h"
#include "net/session/cNetworkObject.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"

namespace {

// Where each field of the section ends, with the message of a short read.
struct sSectionField {
    size_t end;
    const char* message;
};
// The ends must rise and the last must be the section's size, so that every short read finds an
// entry. After 10 bytes the first end above 10 is 12, so the current level is reported.
constexpr sSectionField SECTION_FIELDS[] = {
    {4, "NETWORK: LoadFile(): Failed to read world seed from file!\n"},
    {8, "NETWORK: LoadFile(): Failed to read current dungeon from file!\n"},
    {12, "NETWORK: LoadFile(): Failed to read current level from file!\n"},
    {16, "NETWORK: LoadFile(): Failed to read difficulty from file!\n"},
    {sNetSaveSection::SIZE, "NETWORK: LoadFile(): Failed to read enc_seed from file!\n"},
};

}  // namespace

bool cNetworkObject::SaveFile(cFileHandle* file) const {
    if (file == nullptr) return false;
    const std::array<uint8_t, sNetSaveSection::SIZE> bytes =
        sNetSaveSection::From(spRandomWorld.get(), levelDifficulty, levelSeed).Write();
    return file->Write(bytes.data(), bytes.size(), 1) == 1;
}

bool cNetworkObject::LoadFile(cFileHandle* file) {
    if (file == nullptr) return false;
    std::array<uint8_t, sNetSaveSection::SIZE> bytes{};
    // With an element size of 1 the result counts bytes, which the table above needs; a negative
    // result is taken as 0.
    const int read = file->Read(bytes.data(), 1, bytes.size());
    const size_t got = read > 0 ? static_cast<size_t>(read) : 0;
    if (got < bytes.size()) {
        for (const sSectionField& field : SECTION_FIELDS) {
            if (got < field.end) {
                DebugLog("%s", field.message);
                break;
            }
        }
        return false;
    }
    sNetSaveSection section;
    section.Read(bytes);
    // Creating the campaign replaces spRandomWorld, so a copy is kept to put back if the section
    // does not fit.
    std::unique_ptr<sRandomDungeonState> previous =
        spRandomWorld != nullptr ? std::make_unique<sRandomDungeonState>(*spRandomWorld) : nullptr;
    CRandomDungeon::CreateCampaignState(section.campaignSeed);
    // The range can be checked only against the new campaign, hence after its creation.
    if (spRandomWorld == nullptr || !section.IsInRange(*spRandomWorld)) {
        DebugLog("NETWORK: LoadFile(): dungeon %d level %d is not a level of the campaign.\n",
                 static_cast<int>(section.currentDungeon), static_cast<int>(section.currentLevel));
        spRandomWorld = std::move(previous);
        return false;
    }
    sRandomDungeonState& campaign = *spRandomWorld;
    for (int index = 0; index < sNetSaveSection::DUNGEONS; ++index) {
        sRandomDungeonSite& site = campaign.sites[static_cast<size_t>(index)];
        site.deepestLevel = section.deepestLevel[static_cast<size_t>(index)];
        site.guardianEncounter = section.guardian[static_cast<size_t>(index)];
    }
    campaign.SetCurrentSite(section.currentDungeon);
    if (section.currentDungeon != -1) campaign.SetCurrentLevel(section.currentLevel);
    levelDifficulty = section.difficulty;
    levelSeed = section.encounterSeed;
    if (sGameState* state = GetGameState()) state->levelDifficulty = section.difficulty;
    // A current dungeon of -1 means that there is no level to rebuild. It must return here, as -1
    // would be used as an index below.
    if (section.currentDungeon == -1) return true;

    const sNetLevelRebuild plan = PlanLevelRebuild(campaign, section.difficulty, section.encounterSeed);
    sRandomDungeonLevel& level =
        campaign.sites[static_cast<size_t>(section.currentDungeon)].levels[static_cast<size_t>(section.currentLevel)];
    auto dungeon = std::make_unique<CRandomDungeon>(plan.width, plan.height, plan.difficulty, plan.encounterSeed,
                                                    plan.layoutSeed, plan.lastLevel);
    if (plan.lastLevel) dungeon->FindStartTile(level.exitColumn, level.exitRow);
    const bool built = dungeon->Generate("rand", level.enterColumn, level.enterRow, level.exitColumn, level.exitRow,
                                         plan.levelUp, plan.spawnUp, plan.levelDown, plan.spawnDown);
    // Free runs whether or not the level was generated; the result was stored before.
    dungeon->Free();
    if (!built) DebugLog("NETWORK: LoadFile(): the random level could not be rebuilt.\n");
    return built;
}
