#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CGameClock.h"
#include "core/NamedCharacterRecord.h"
#include "core/SaveGameRecords.h"
#include "gamemaster/cCombatantHolding.h"
#include "game/sCursorFeedback.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "screens/frontend/cFrontEndHost.h"
#include "things/cThingRelations.h"

class CBrelActor;
class CCamera;
class CCharacterSheetInterface;
class CDebugVRXInterface;
class CGameInterface;
class CGameMaster;
class CHotKeyInterface;
class CInitiativeInterface;
class CLevelSelectInterface;
class CLevelUpInterface;
class CLoadingInterface;
class CMainMenuInterface;
class CMappingModeInterface;
class CPath;
class CPlayerCharacter;
class CPlayerInterface;
class CRandomDungeon;
class CTalkInterface;
class CTradeInterface;
class CTreasure;
class Vector3;
class CWorld;
class cRenderedThing;
class cFileHandle;
class cMovie;
class cSoundSystem;
struct sGameMessage;
struct sSpellRecord;
struct sGameState;
struct sSaveHeader;

// The game object: allocates the game-state record, reads the debug flags,
// the settings file and the movie-status file, creates the game master and
// the screens, plays the intro movies, and once a frame runs the update of
// the current game mode (play, front end, or play held behind a modal
// window). It owns every in-game window and the main menu. Game thread only.
class CGame : public cThingRelations, public cFrontEndHost {
public:
    // Entries of the movie list: twelve story movies, then the three intro
    // movies, which always count as seen.
    static constexpr int MOVIE_COUNT = 15;
    static constexpr int STORY_MOVIE_COUNT = 12;
    static constexpr int INTRO_MOVIE_COUNT = 4;
    static const char* const INTRO_MOVIES[INTRO_MOVIE_COUNT];
    // The most game time one frame gives the world, in milliseconds. A
    // longer frame (a stalled machine, a slow disk) plays as this long and
    // the rest is dropped, so that game time runs slower than the wall clock
    // for a moment instead of jumping. The figures' walk and run clips loop
    // once a second, a character's walk at 1.25 times (800 ms a loop): a
    // step longer than a loop loses the clip's motion, and the arrival and
    // collision checks of a walk see each step whole, so a step stays well
    // under a loop. At four frames a second or more the game keeps full
    // speed. Every machine of a network session drops its own stalls: what
    // the machines must agree on travels in messages (the host's fight and
    // transfers, the position reports every 3 s), never in frame times.
    static constexpr uint32_t MOST_FRAME_MS = 250;

    CGame();
    ~CGame() override;
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // False when already initialised or the game master cannot be made.
    virtual bool Init();
    // Writes the movie status and releases everything.
    virtual void Exit();
    // Once a frame, from the shell.
    virtual void Update();
    // The message hub: drains the game's address (6, 0) and handles each
    // message by its code; the frame of every mode runs it.
    virtual void HandleMessage();

    // Brings the party into the loaded level (placing it at the start
    // marker unless player characters exist) and opens the play screen;
    // false when the party cannot be placed or the game master cannot start
    // the level.
    virtual bool CreateInterfaces(int32_t startMarker, float x, float y, float z, uint8_t value);
    // The cursor and hover update of every frame (dt in milliseconds): the
    // cursor picture for what a click would do, the highlight of the thing
    // under the mouse, the pulsing tint of targets, the spell-area preview.
    void UpdateCursor(float dt);
    // Plans a walk of the actor from start to goal (toward the thing of
    // goalThingId, -1 none): the group's leader path while the group moves
    // together and the actor belongs to it, else the actor's own path.
    // Planning only: no turn bookkeeping. True when a path was found.
    bool PlanMovePath(int32_t actorId, const Vector3& start, const Vector3& goal, int32_t goalThingId, CPath& path);
    // A spell being aimed: its row, the table it is in (caster kind), its
    // number there and the caster level.
    struct sAimedSpell {
        const sSpellRecord* record = nullptr;
        int32_t casterKind = 0;
        int32_t number = 0;
        int32_t level = 0;
    };
    // The area preview of one thing for the spell aimed at the point: a
    // thing the area would reach takes the colour (keepTint and areaHit
    // set as the spell's area decides), one outside gets its tint back.
    void PreviewSpellArea(const sAimedSpell& spell, cRenderedThing& thing, bool& keepTint, const Vector3& aim,
                          CBrelActor& caster, uint32_t colour, bool& areaHit);
    const sCursorFeedback& GetCursorFeedback() const { return cursorFeedback_; }

    // Puts the 3D sound listener on the ground under the screen centre,
    // facing along the camera's ground direction.
    virtual void UpdateSoundListener(cSoundSystem* sound);

    // Creates and initialises the main world and the cache world, and the
    // cache things that keep the weapon and shield models loaded.
    bool CreateWorlds();
    // Names of the models the cache things hold.
    static constexpr int CACHE_MODEL_COUNT = 36;
    static const char* const CACHE_MODELS[CACHE_MODEL_COUNT];

    // Frees the dialogue database (variable tables, name tables and every
    // conversation) and marks it for loading at the next level change.
    void FreeDialogues();
    // Resets the named characters and loads the dialogue database; true when
    // the conversations are ready (a network game loads none).
    bool LoadDialogues();
    // For a game whose conversations need no files (tests of play).
    void MarkDialoguesLoaded() { dialoguesNeedLoading_ = 0; }
    // Each fade around a loading picture lasts this long (a second unless
    // set; tests of play that load many levels set a short one).
    void SetLoadingFade(uint32_t durationMs) { loadingFadeMs_ = durationMs; }
    // The game's named characters, installed for the code below the
    // application while the game object is initialised.
    const std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT>& NamedCharacters() const {
        return namedCharacters_;
    }
    bool DialoguesNeedLoading() const { return dialoguesNeedLoading_ != 0; }

    // Per-frame update of the open in-game windows.
    void UpdateInterfaces();
    // Escape closes a thing's open menu.
    void CloseThingMenuOnEscape();
    // Tells the game bar and the party panel whether the window open over
    // play leaves them uncovered: the character sheet alone does, the trade
    // window, the game menu and the map screen cover them.
    void ShowBarsUnderWindow();
    // Deactivates the open windows without deleting them.
    void CloseInterfaces();
    // Writes "snapshot%d.tga" from the back buffer (cheat keys only), with
    // the first number from the run's count on that no file has yet.
    bool TakeSnapshot();
    // The name of the last picture written, empty before the first.
    const std::string& GetLastSnapshotName() const { return lastSnapshotName_; }

    // Saved games. Writes a save of the world under the save name (at most
    // 79 characters kept) into "./savegames" ("./mpsaves" in a network
    // game) with its companion object-state file. replaced names (without
    // folder) an earlier save this one replaces, or null; autoSave is 1 for
    // the level change's automatic save. The save is written under a
    // temporary name and renamed when complete; only then are the replaced
    // save, an older save of the same name and their state files deleted. A
    // failed save leaves no file of its own behind and every earlier save
    // as it was. True when the save is complete.
    bool SaveFile(const char* name, CWorld* world, const char* replaced, uint8_t autoSave);
    // Loads save number ("tqs_%010u.sav" in the folder of the running game)
    // into the world: the level, its object states, every owner's section,
    // the things, the game master and the groups. False (logged) when the
    // file cannot be read or does not fit this game; the world may then
    // hold part of the save, and the caller goes back to the main menu.
    bool LoadFile(uint32_t number, CWorld* world);
    // Where each section of the save last read began (name and byte offset),
    // in file order; the save_dump tool prints them.
    const std::vector<sSaveSectionMark>& GetLoadSections() const { return loadSections_; }
    // The file name (without folder) of the latest save written; empty
    // before the first.
    const std::string& GetLastSaveName() const { return lastSaveName_; }

    // Level transitions: the loading picture between two fades, and back.
    void ShowScreen(const char* picture, bool art);
    void EndLoading(bool step);
    // Shows the loading picture of saved game number; the level id read (0
    // for an old save), -1 when the save cannot be read.
    int32_t LoadShowScreenByLevelID(uint32_t saveNumber);
    // The picture of a level's loading screen (random where a level has
    // several).
    static std::string LoadingPictureForLevel(int32_t levelId);

    // Party and turn queries.
    // Adds an actor to the party and its group; the party refuses a seventh
    // member unless evenWhenFull is set (the group still takes it then).
    void AddToParty(int32_t actorId, bool evenWhenFull);
    // The conversation command that adds a character by its name (the first
    // 8 characters, ignoring case).
    void AddCharacter(const char* name);
    // Takes an actor and the items it carries out of the world for the
    // fight; the end of combat puts them back. An unknown actor, or a 31st,
    // is left where it is.
    void AddCombatant(int32_t actorId);
    int GetOutOfWorldCount() const { return heldCombatants_.GetCount(); }
    cRenderedThing* GetOutOfWorldActor(int index) const { return heldCombatants_.Get(index); }
    // Whether b is hostile to a. A network client judges by the kinds of the
    // two and the effects that change sides; otherwise the running fight's
    // enemy lists answer, and outside a fight no one is an enemy.
    bool AreEnemies(int32_t a, int32_t b) const override;
    // The players' actors of a network game, one per player slot: the slot
    // count (0 outside a network game) and a slot's actor (-1 outside the
    // used slots or a network game). The session fills the slots when it
    // gives characters to players.
    static constexpr int MAX_PLAYER_SLOTS = 6;
    int32_t GetLocalPlayerSlot() const override;
    int32_t GetPlayerSlotActor(int32_t index) const override;
    std::array<int32_t, MAX_PLAYER_SLOTS> playerSlots{-1, -1, -1, -1, -1, -1};
    int32_t playerSlotCount = 0;
    // Whether b is a hostile, living, able enemy less than 108 units from a.
    bool IsEnemyInReach(int32_t a, int32_t b) const override;
    // The fight's actors in the order the combat session announced them:
    // their number (0 outside combat) and the id at a position (-1 outside
    // combat or the list).
    static constexpr int32_t MAX_INITIATIVE = 30;
    int32_t GetInitiativeCount() const;
    int32_t GetInitiativeActor(int32_t position) const;
    const sCombatTurnMirror& GetTurnMirror() const { return turnMirror_; }
    CInitiativeInterface* GetInitiativeStrip() const { return initiativeStrip_.get(); }
    // The id of the combatant whose turn it is, -1 when none.
    int32_t GetActiveActor() const;
    // Whether this machine controls the current combatant.
    bool IsLocalControl() const override;
    bool IsPausedForHost() const override;
    // Closes the trade window when it is open on the holder's goods.
    void CloseTradeWindowOf(int32_t holderId) override;
    // Shows string-table text number as a line of the message panel for a4
    // milliseconds (0: ten seconds), after the name of the actor when one is
    // given (-1: none). Texts 732 and 282 put the name of item number a3 in
    // front and are not shown without it; any other text with a3 above 0 is
    // filled with numbers (a3, or a3, a5, a6 and a7 for texts 879, 883 and
    // 885) and shown only while the show-rolls option is on.
    void ShowFloatingText(int32_t textNumber, int32_t actorId, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                          int32_t a7);
    // A text without numbers.
    void ShowFloatingText(int32_t textNumber, int32_t actorId) override {
        ShowFloatingText(textNumber, actorId, 0, 0, 0, 0, 0);
    }

    // The game object answers the front end's requests while it is
    // initialised.
    void Pause() override;
    void Resume() override;
    // The next frame of the front end or of a held play restarts its frame
    // clock, so that the time spent opening a screen is not counted.
    void RestartFrameClock() override { restartFrontEndClock_ = 1; }
    // Ends the program: the shell's loop stops after this frame.
    void RequestQuit() override;
    void ShowPauseNotice();
    void HidePauseNotice();

    // Marks the movie seen in the movie status and plays it full screen.
    void PlayMovie(const char* name);

    // The frames that a conversation and the quest log run while they hold
    // the game (the game's own update waits): false once the player asked
    // the program to end.
    bool ConversationFrame(uint32_t frameMs);
    bool QuestLogFrame(uint32_t frameMs);
    // A movie a conversation started: the sounds pause until the next
    // conversation frame has played it to its end. False when the file
    // cannot be opened.
    bool StartConversationMovie(const char* file);
    bool IsConversationMoviePending() const { return conversationMovie_ != nullptr; }
    // Marks a movie of the movie list seen by its file name (any case); its
    // index, -1 when the list has no such movie.
    int32_t MarkMovieSeen(const char* file);
    // Hides or shows the talk window, the party panel and the game bar.
    void ShowPlayWindows(bool show);
    // Ends the intro movies at once.
    void SkipIntro();

    bool IsInitialised() const { return initialised_ != 0; }
    CGameClock& GetGameClock() { return gameClock_; }
    uint32_t GetResumeTime() const { return resumeTime_; }
    int32_t GetIntroIndex() const { return introIndex_; }
    cMovie* GetMovie() const { return movie_.get(); }
    CMainMenuInterface* GetMainMenu() const { return mainMenu_.get(); }
    CTalkInterface* GetTalkWindow() const { return talkWindow_.get(); }
    CPlayerInterface* GetPartyPanel() const { return partyPanel_.get(); }
    CGameInterface* GetGameBar() const { return gameBar_.get(); }
    CDebugVRXInterface* GetDebugConsole() const { return debugConsole_.get(); }
    CLevelSelectInterface* GetLevelSelect() const { return levelSelect_.get(); }
    CTradeInterface* GetTradeWindow() const { return tradeWindow_.get(); }
    CCharacterSheetInterface* GetCharacterSheet() const { return characterSheet_.get(); }
    CLevelUpInterface* GetLevelUpScreen() const { return levelUpScreen_.get(); }
    CHotKeyInterface* GetHotKeyScreen() const { return hotKeyScreen_.get(); }
    CMappingModeInterface* GetAutomap() const { return automap_.get(); }
    CWorld* GetWorld() const { return world_.get(); }
    CGameMaster* GetGameMaster() const { return gameMaster_.get(); }
    CLoadingInterface* GetLoadingScreen() const { return loadingScreen_.get(); }
    int32_t GetPauseNoticeWidget() const { return pauseNoticeWidget_; }
    // The movie-status word of a movie-list entry; 0 outside the list or
    // without a record.
    int32_t GetMovieStatus(int32_t index) const override;
    // The save screen's save: SaveFile of the running world, no save
    // replaced, not automatic.
    bool SaveGame(const char* name) override;
    // The six ready-made characters of the roster, made by the party's
    // placement at any starting point.
    bool PlaceReadyMadeCharacters(CWorld& world) override;
    // LoadFile of the running world; a save that fails to load takes the
    // game back to the main menu, which is made afresh.
    bool LoadSavedGame(uint32_t number) override;
    bool IsPauseNoticeShown() const override { return pauseNoticeWidget_ != -1; }
    // Frames run in each mode so far.
    uint32_t GetFrameCount(int32_t mode) const;

private:
    void ReadDebugFlags(sGameState& state);
    void ReadSettings(sGameState& state);
    void ReadMovieStatus();
    void WriteMovieStatus();
    void UpdatePlay();
    void UpdateFrontEnd();
    void UpdateModal();
    void PresentFrame();
    float FrameTime(std::unique_ptr<CGameClock>& clock);
    // False when the handling cleared the whole queue and the drain ends.
    bool DispatchMessage(sGameMessage& message);
    // The mouse handler: releases of the buttons and key commands of play.
    void HandleMouse(const sGameMessage& message);
    void HandleKeyCommand(const sGameMessage& message);
    void HandleRightClick();
    void HandleLeftClick();
    // A click on a thing outside combat and in combat.
    void ExplorationPick(CPlayerCharacter& s, cRenderedThing& t);
    void CombatPick(CPlayerCharacter& s, cRenderedThing& t);
    void ItemClick(CPlayerCharacter& s, cRenderedThing& t, bool near, bool combat);
    // The selected character asks to attack the thing (combat).
    void RequestAttack(CPlayerCharacter& s, cRenderedThing& t);
    // A click on the level's floor or walls at the point.
    void GroundClick(CPlayerCharacter& s, const Vector3& point, bool combat);
    // The character's action waiting for a target is dropped, here and at
    // the game master.
    void AbortAction(int32_t actorId);
    // The thing under the mouse (-1 none); with ground given, also where the
    // pick ray meets the level (groundHit_ tells whether it does).
    int32_t PickUnderMouse(bool preferByAction, Vector3* ground);
    // The state word of the last named character whose name matches, -1
    // when none does.
    int32_t NamedStateOf(const char* name) const;
    void OpenTradeWith(int32_t holderId);
    void HandleCameraFocus(const sGameMessage& message);
    void HandlePartyChanged(const sGameMessage& message);
    // Selects the first party member controlled here (network game) or the
    // party group's leader.
    void SelectFirstControlledMember();
    // Closes every in-game window, resets the worlds, the game flags and the
    // queue and brings the main menu back; false when the return was
    // refused (a network game already returning).
    bool ReturnToMainMenu();
    void CloseClosableWindows();
    void HandleSpawnEncounter(const sGameMessage& message);
    void HandleCheckLevelUp(const sGameMessage& message);
    void HandlePartyPanelUpdate(const sGameMessage& message);
    void HandleRemoveThing(const sGameMessage& message);
    // Destroys the thing; an item is first taken out of its carrier's
    // inventory or its pile.
    void RemoveFromWorld(cRenderedThing& thing);
    // Level change and loading a saved game.
    void HandleLevelLoad(const sGameMessage& message);
    void HandleLoadGame(const sGameMessage& message);
    // A load that failed: the failure shown (with showText), the main menu
    // made afresh and the game closed in the next frame.
    void AbandonLoad(bool showText);
    // A level change that failed before the level it leaves was let go ends
    // in play on that level, one that failed later (or started from the
    // menus, with no level to go back to) on a fresh main menu; either way
    // the loading screen goes and the notice (a string-table text) says
    // why.
    void AbandonLevelChange(int32_t notice, bool levelKept);
    // Shows a string-table text as a notice: in play a line of the message
    // panel, otherwise over the main menu the next return to it makes.
    void ShowNotice(int32_t text);
    // The parts of the level change.
    void ResetNamedCharacters();
    // The named character who trades in network games gets its record of a
    // network game afresh (a network save holds no named characters).
    void ResetNetworkMerchant();
    const char* StoryMovieFor(const sGameMessage& message) const;
    bool IsLevelLoadValid(const sGameMessage& message) const;
    void JumpToSelection();
    bool PrepareRandomLevel(const sGameMessage& message, int32_t& startMarker,
                            std::unique_ptr<CRandomDungeon>& dungeon);
    void LeaveRandomDungeon();
    void EndRunningCombat();
    void EndLoad();
    // The automatic save before a transporter leaves the level.
    void AutoSave(const sGameMessage& message);
    // The first automatic save of a new game keeps the one before under its
    // name with the file's date appended.
    void PreserveAutoSave(const std::string& path);
    // After a load: a living member of the party list that is not in the
    // party group leaves the party.
    void RepairParty();
    // The sections of a save after its header, into the open file; the
    // number of thing records written.
    bool WriteSaveSections(cFileHandle& file, CWorld& world, uint8_t autoSave, int32_t& thingRecords);
    // The conversation states, dialogue variables and named characters.
    bool WriteSinglePlayerSections(cFileHandle& file);
    bool WriteThings(cFileHandle& file, CWorld& world, int32_t& thingRecords);
    // The sections of a save after its header and level id, from the file.
    bool ReadSaveSections(cFileHandle& file, long fileSize, const sSaveHeader& header, int32_t levelId,
                          CWorld& world, const std::string& path);
    // The story of a single-player save: conversation states, dialogue
    // variables and named characters.
    bool ReadSinglePlayerSections(cFileHandle& file, uint32_t version);
    // The session's part of a network save.
    bool ReadSessionSection(cFileHandle& file);
    bool ReadThings(cFileHandle& file, int32_t count, uint32_t version, CWorld& world, bool network);
    // Combat commands of the combat session.
    void HandleFightCommand(const sGameMessage& message);
    // Whether a notice the message carries is for the player of another
    // machine: in a network game the fight's refusal of an order shows only
    // where the member it refuses (the one it names, else the one whose
    // turn it is) is played.
    bool IsNoticeForAnotherMachine(const sGameMessage& message) const;
    void StartCombatScreen(int32_t musicTrack);
    void HandleInitiative(const sGameMessage& message);
    // A full strip that was begun is taken down and the list emptied before
    // the next addition.
    void ResetFullInitiativeStrip();
    void AppendInitiative(int32_t actorId);
    void EndCombatScreen(bool defeated);
    void PlayDefeat(bool network);
    void BringCombatantsBack();
    void SelectAfterCombat(bool network);
    void FinishEncounter(int32_t encounterId, int32_t flagKind, int32_t flagValue);
    // Rest and treasure.
    void HandleRest(const sGameMessage& message);
    void StartRest(int32_t picture);
    // A member down but not dead is carried to its place in the formation
    // around the party's leader, which becomes its start position.
    void CarryToFormation(CBrelActor& member);
    void EndRest();
    void HandleTreasure(const sGameMessage& message);
    // A new treasure pile at the point, in the registry; null when it cannot
    // be made.
    CTreasure* MakePile(const Vector3& point, int32_t networkHandle);
    void GiveTreasure(const sGameMessage& message);
    void OpenTreasure(int32_t senderId);
    // Control+C with the cheat keys on.
    void HandleSnapshotKey();
    // The cheat and developer keys of the play frame.
    void HandleDebugKeys();
    // The camera the world is drawn with, null when none.
    CCamera* GetWorldCamera() const;
    // The front end's update of characters, creatures, piles and items.
    void UpdateFrontEndThings(float dt);
    // The level's markers near the party, for the frames that hold play
    // (the front end over a level, a modal window).
    void UpdateMarkers();
    // Destroys the conversation voices' package once none of them plays.
    void ReleaseFinishedVoices();
    // Destroys the conversation voices' package now (the game ends).
    void ReleaseConversationVoices();
    // Plays the conversation's movie to its end, presenting each frame, then
    // resumes the sounds.
    void PlayConversationMovie();

    std::unique_ptr<CWorld> world_;
    std::unique_ptr<CWorld> cacheWorld_;
    std::unique_ptr<CGameMaster> gameMaster_;
    std::unique_ptr<CLoadingInterface> loadingScreen_;
    CGameClock gameClock_;
    uint8_t initialised_ = 0;
    uint32_t resumeTime_ = 0;
    std::unique_ptr<CTalkInterface> talkWindow_;
    std::unique_ptr<CPlayerInterface> partyPanel_;
    std::unique_ptr<CCharacterSheetInterface> characterSheet_;
    std::unique_ptr<CMainMenuInterface> mainMenu_;
    std::unique_ptr<CLevelUpInterface> levelUpScreen_;
    std::unique_ptr<CMappingModeInterface> automap_;
    std::unique_ptr<CGameInterface> gameBar_;
    std::unique_ptr<CTradeInterface> tradeWindow_;
    std::unique_ptr<CDebugVRXInterface> debugConsole_;
    std::unique_ptr<CLevelSelectInterface> levelSelect_;
    std::unique_ptr<CInitiativeInterface> initiativeStrip_;
    std::unique_ptr<CHotKeyInterface> hotKeyScreen_;
    uint8_t endLoadingPending_ = 0;
    int32_t loadingPictureWidget_ = -1;
    std::unique_ptr<cMovie> movie_;
    std::unique_ptr<cMovie> conversationMovie_;
    int32_t introIndex_ = 0;
    uint8_t tradeClosedByCombat_ = 0;
    uint8_t dialoguesNeedLoading_ = 1;
    uint32_t loadingFadeMs_ = 1000;
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> namedCharacters_{};
    uint8_t restartFrontEndClock_ = 1;
    int32_t pauseNoticeWidget_ = -1;
    uint8_t localControl_ = 0;
    // The combat turn as the session reports it, for the other machines.
    sCombatTurnMirror turnMirror_;
    // Actors taken out of the world for a fight, with the item things they
    // carry, held until the end of combat puts them back.
    cCombatantHolding heldCombatants_;
    std::array<int32_t, MAX_INITIATIVE> initiativeIds_{};
    int32_t initiativeCount_ = 0;
    uint8_t initiativeComplete_ = 1;
    std::unique_ptr<sGameState> gameState_;
    std::unique_ptr<std::array<int32_t, MOVIE_COUNT>> movieStatus_;
    std::unique_ptr<CGameClock> frontEndClock_;
    std::unique_ptr<CGameClock> modalClock_;
    std::array<uint32_t, 3> framesByMode_{};
    uint32_t snapshotCounter_ = 0;
    // The last pick ray met the level.
    bool groundHit_ = false;
    sCursorFeedback cursorFeedback_;
    std::string lastSnapshotName_;
    std::string lastSaveName_;
    std::vector<sSaveSectionMark> loadSections_;
    // A failed load asks the return to the main menu for a new main menu.
    uint8_t freshMainMenu_ = 0;
    // The string-table text the next main menu shows as a notice; -1 none.
    int32_t mainMenuNotice_ = -1;
};

// The one game object (null before the shell creates it and after it is
// deleted); tests install their own.
CGame* GetGame();
void SetGame(CGame* game);

// Set by the level change when a level load starts; cleared at the end of
// the frame after the one in which it was set.
bool IsLevelChanging();
void SetLevelChanging(bool changing);
