#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/math/CFacePlane.h"
#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "engine/scene/CCamera.h"
#include "world/CGroundColumns.h"
#include "world/markers/cMarkerHost.h"

class CCollisionMap;
class CMarkerManager;
class CPathNodeList;
class cFileHandle;
class CScene;
class CWorld;
class CWorldMapData;
class cSoundPackage;
struct LevelInfo;

// The one loaded level of a world, embedded in it for the world's lifetime.
// A level is made of files named after it: its strings (".str"), its
// world-map data (".wmd"), its collision map (".lcm"), its marker map
// (".lmm"), the scene every level shares ("scene.wsd") and its sounds. The
// level owns those objects from Init until Unload, turns the scene's first
// camera into the level camera with its limits, keeps the map-view frame
// (world point to painted-backdrop pixel), answers ground heights, runs the
// conversations that level messages ask for, and plays its music and
// ambience. Game thread only.
class CLevel : public cMarkerHost {
public:
    // The height the ground of dungeon maps stands at.
    static constexpr float DUNGEON_FLOOR_HEIGHT = -143.912f;
    // The dungeon level whose floor is not the fixed height.
    static constexpr int DUNGEON_LEVEL_WITH_OWN_FLOOR = 21;
    // A floor found this close (in whole units) to the asked height is taken.
    static constexpr int GROUND_HEIGHT_TOLERANCE = 24;
    // Conversations a level message can name (0 .. CONVERSATION_COUNT - 1).
    static constexpr int CONVERSATION_COUNT = 1500;
    // A blocked conversation message comes back after this many ms.
    static constexpr uint32_t CONVERSATION_RETRY_MS = 2000;

    // Sound slots of the level's package.
    static constexpr int ONE_SHOT_COUNT = 10;
    static constexpr int LOOP_COUNT = 4;
    static constexpr int STING_COUNT = 6;
    static constexpr int COMBAT_STREAM_COUNT = 10;
    static constexpr int MARKER_SOUND_COUNT = 10;
    enum AmbienceSet : int32_t { SET_DAY = 0, SET_NIGHT = 1, SET_COUNT = 2 };

    // Nothing loaded: level id 0, colour 0, no objects, every sound handle
    // -1, the conversation flags clear, the backdrop shown.
    CLevel();
    // Unload.
    ~CLevel() override;
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Keeps the world and creates the level's empty objects: scene,
    // world-map data, collision map, the two path-node lists, the marker
    // manager (with the system's partition cache and the world's registry)
    // and, when there is a sound system, the sound package. True at once
    // while initialised; false for a null world.
    bool Init(CWorld* world);
    // Loads level id (1 .. 45) in its fixed order: the shared random
    // generator is seeded (the session's world seed in a network game, the
    // system time otherwise), then the strings, the world-map data, the
    // scene, the collision map, the markers and the sounds, the level
    // camera with its limits, the level's colour and the cache things. A
    // reload of the loaded level outside a network game reloads only the
    // markers and the sounds. Progress goes to the loading screen. False
    // (logged) at the first failure, with what was loaded kept for Unload.
    bool LoadFile(int32_t id);
    // How many cache things of each kind a level keeps: the [platform]
    // setting "cachethings" when given, else 15 per 64,000,000 bytes of
    // physical memory; at most MAX_CACHE_THINGS.
    static int32_t CacheThingCount();
    static constexpr int32_t MAX_CACHE_THINGS = 45;
    // Frees what the level owns, forgets its strings and drains its
    // messages (conversation messages still run unless the game is being
    // closed for the main menu). Level id 0.
    void Unload();
    // The level's work of one frame (t in milliseconds): its messages, the
    // markers near the party, the ambience and the sound package, the
    // scene's lights.
    void Update(float t);

    // The ground under (x, y) near the height z: the floor a top-down cast
    // meets, unless a bottom-up cast meets another floor nearer z (both
    // within the level table's height bounds). The fixed dungeon floor on
    // dungeon maps except level 21; the lower bound without a collision map
    // or a floor.
    float GetGroundHeight(float x, float y, float z) override;
    // The same; hit is true for the dungeon floor and whenever the top-down
    // cast meets a floor.
    float GetGroundHeightEx(float x, float y, float z, bool& hit) const;
    // Where the ray (origin, then direction) first meets a floor or ceiling
    // within 100000 units; false without a collision map or a hit.
    bool IntersectRay(const Vector3 ray[2], Vector3& point) const;
    // Writes the level id (4 bytes); false for a null file or a short write.
    bool SaveFile(cFileHandle* file) const;

    // The map-view frame: rows a, -b, c of the basis, then scaled by
    // (sx, sy, 1) and moved by (u, v, 0); points are taken relative to the
    // origin.
    void SetMapViewFrame(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& origin, float u, float v,
                         float sx, float sy);
    // (p - origin) through the map-view matrix.
    void WorldToMapView(const Vector3& p, Vector3& out) const;
    // The camera limits of the level camera over the world-map data's units.
    void ComputeCameraLimits(float screenWidth, float screenHeight);

    // Music and ambience.
    bool LoadLevelSounds(int32_t levelId);
    void UpdateAmbience(float t);
    void FadeMusic(bool fadeIn);
    void FadeOutAllSounds();
    void PlayCombatMusic(int n);
    void StopCombatMusic();
    // Keeps a sound slot under a marker key in the first free of the ten
    // places, so that it stops with its marker; a full table keeps nothing.
    void RegisterMarkerSound(int32_t slot, uint32_t key) override;
    // Stops the sound kept under the key and frees its place.
    void StopMarkerSound(uint32_t key) override;
    // The base name of the level's sound files (the level borrowed for the
    // multiplayer levels and the random dungeon's depths); empty when none
    // is defined (the random dungeon outside a campaign's site).
    static std::string SoundBaseName(int32_t levelId);
    // The ambience set the clock asks for: night on an outdoor level after
    // 18.0 or before 5.0 hours (bounds given by the caller), else day.
    bool IsNight(float clock, bool inclusive) const;

    // The level's objects; null while the level is not initialised.
    CScene* GetScene() override { return scene_.get(); }
    CWorldMapData* GetWorldMapData() const { return worldMapData_.get(); }
    CCollisionMap* GetCollisionMap() const { return collisionMap_.get(); }
    CMarkerManager* GetMarkerManager() const { return markerManager_.get(); }
    // List 0 or 1; null otherwise and while not initialised.
    CPathNodeList* GetPathNodeList(int index) override;
    cSoundPackage* GetSoundPackage() override { return soundPackage_; }
    CWorld* GetWorld() override { return world_; }
    // The world's clock in hours.
    float GetWorldClockHours() const override;
    // The music and the stream a music marker plays in its place.
    int32_t GetMusicSlot() const override { return musicHandle; }
    const char* GetMusicName() const override { return musicName.c_str(); }
    void SetMusic(int32_t slot, const char* name) override;
    int32_t GetMarkerMusicSlot() const override { return alternativeHandle; }
    void SetMarkerMusicSlot(int32_t slot) override { alternativeHandle = slot; }
    bool IsInitialised() const { return initialised_ != 0; }

    // 0 when no level is loaded; 1 .. 45 otherwise.
    int32_t levelId = 0;
    // The level table's indoor byte: 0 outdoor (day and night apply).
    uint8_t outdoorFlag = 0;
    // The level table's colour, for indoor lighting.
    ColorValue ambientColour;
    // The map-view frame.
    Matrix4 mapViewMatrix;
    Matrix4 inverseMapViewMatrix;
    Vector3 mapViewOrigin;
    // A copy of the scene's first camera, named "UnitCamera".
    CCamera levelCamera;
    // The focus of the camera stays on the inner side of both planes and
    // within the x range. Until a level computes them nothing is limited
    // (planes without a front, the whole x range).
    CFacePlane nearLimitPlane;
    CFacePlane farLimitPlane;
    float focusMinX = std::numeric_limits<float>::lowest();
    float focusMaxX = std::numeric_limits<float>::max();
    // The renderer draws the painted backdrop while set.
    uint8_t showBackdrop = 1;

    // Sound handles (slots of the package, -1 none).
    int32_t dlsHandle = -1;
    int32_t musicHandle = -1;
    std::string musicName;
    // A stream a music marker plays in place of the music.
    int32_t alternativeHandle = -1;
    std::array<std::array<int32_t, SET_COUNT>, ONE_SHOT_COUNT> oneShotHandles;
    std::array<std::array<int32_t, SET_COUNT>, LOOP_COUNT> loopHandles;
    std::array<int32_t, STING_COUNT> stingHandles;
    std::array<int32_t, COMBAT_STREAM_COUNT> combatHandles;
    struct MarkerSound {
        int32_t handle = -1;
        uint32_t key = 0;
    };
    std::array<MarkerSound, MARKER_SOUND_COUNT> markerSounds;
    // The ambience set of the moment (an AmbienceSet), one for the whole
    // game: it carries over from one level to the next.
    static int32_t ambienceSet;

    // One per conversation: set while a blocked conversation message waits
    // for its one retry.
    std::array<uint8_t, CONVERSATION_COUNT> conversationRetry{};

private:
    const LevelInfo* Info() const;
    // The scene's first camera copied into the level camera.
    void CopySceneCamera();
    void ProcessMessages();
    void ResetSoundHandles();
    void ResetMusicHandles();
    int32_t AddSound(const std::string& name, int32_t kind, int32_t channel, bool loop);
    void AddAmbienceSet(const std::string& ambienceName, int set, int currentSet);

    CWorld* world_ = nullptr;
    uint8_t initialised_ = 0;
    std::unique_ptr<CScene> scene_;
    std::unique_ptr<CWorldMapData> worldMapData_;
    std::unique_ptr<CCollisionMap> collisionMap_;
    // The ground searches' answers, kept for the points asked last.
    mutable CGroundColumns groundColumns_;
    std::unique_ptr<CPathNodeList> pathNodes_[2];
    std::unique_ptr<CMarkerManager> markerManager_;
    cSoundPackage* soundPackage_ = nullptr;
};
