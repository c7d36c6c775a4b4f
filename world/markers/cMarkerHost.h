#pragma once

#include <cstdint>

class CPathNodeList;
class CScene;
class CWorld;
class cSoundPackage;

// What the markers of a level need of the level that holds them: the world
// their things go into, the scene their lights go into, the two path-node
// lists, the ground height under a point, the level's sound package with its
// table of marker sounds and its music, and the world clock. The level
// installs itself in its marker manager; a manager without one makes
// nothing that needs the level.
class cMarkerHost {
public:
    virtual ~cMarkerHost() = default;

    virtual CWorld* GetWorld() = 0;
    // Null when the level has no scene.
    virtual CScene* GetScene() = 0;
    // List 0 or 1; null otherwise.
    virtual CPathNodeList* GetPathNodeList(int index) = 0;
    virtual float GetGroundHeight(float x, float y, float z) = 0;
    // The world clock in hours (0 to 24).
    virtual float GetWorldClockHours() const = 0;

    // Null when the level has no sound package.
    virtual cSoundPackage* GetSoundPackage() = 0;
    // Keeps a sound slot of the package under a marker key so that it stops
    // with its marker; a full table keeps nothing.
    virtual void RegisterMarkerSound(int32_t slot, uint32_t key) = 0;
    // Stops the sound kept under the key and frees its place.
    virtual void StopMarkerSound(uint32_t key) = 0;
    // The level's own music (slot -1 none) with its file name, and the
    // stream a music marker plays in its place (-1 none).
    virtual int32_t GetMusicSlot() const = 0;
    virtual const char* GetMusicName() const = 0;
    virtual void SetMusic(int32_t slot, const char* name) = 0;
    virtual int32_t GetMarkerMusicSlot() const = 0;
    virtual void SetMarkerMusicSlot(int32_t slot) = 0;
};
