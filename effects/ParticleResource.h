#pragma once

#include <cstdint>

class CModelCache;
class CTextureManager;

// One particle texture or mesh file: its name and, once loaded, its handle.
// The handle is written only by the code that loads or releases the file (the
// visual effects, the shadow drawing); the particle drawing only reads it.
struct ParticleResource {
    static constexpr int NAME_SIZE = 16;

    // File name with its extension, at most 15 characters, zero-padded.
    char name[NAME_SIZE] = {};
    // Texture table: the texture id, -1 while not loaded. Mesh table: the
    // model id, -1 as defined and 0 after a failed load or a release.
    int32_t handle = -1;
};

// Index 0 of both tables has no name and stands for none.
inline constexpr int PARTICLE_TEXTURE_COUNT = 709;
inline constexpr int PARTICLE_MESH_COUNT = 17;
extern ParticleResource gParticleTextures[PARTICLE_TEXTURE_COUNT];
extern ParticleResource gParticleMeshes[PARTICLE_MESH_COUNT];

// The texture record of an index, null outside the table.
ParticleResource* GetParticleTexture(int32_t index);
// The mesh record of an index, null outside the table.
ParticleResource* GetParticleMesh(int32_t index);

// The texture manager and model cache through which the records' files are
// loaded, released and drawn (not owned; null when there are none). The
// system object sets them after creating the particle engine and clears them
// before it releases them; tests set their own.
void SetParticleResourceManagers(CTextureManager* textures, CModelCache* models);
CTextureManager* GetParticleTextureManager();
CModelCache* GetParticleModelCache();
