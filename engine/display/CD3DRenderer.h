#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/KeptWorldPicture.h"
#include "platform/gfx/RenderTypes.h"

class CCamera;
class CD3DDisplay;
class CDrawnThing;
class CDrawnWorld;
class CModelCache;
class CPathNodeDisplay;
class CTextureManager;
class Matrix4;
struct NodeListElement;
namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
}  // namespace platform::gfx

// Draws one frame of the 3D world: viewport, camera matrices, the world's
// things in their draw passes, the particles. Presenting is the caller's.
// What it asks of the world and its things goes through CDrawnWorld and
// CDrawnThing, which the world side implements; the particles through the
// installed particle pass (ParticlePass.h).
// It also owns the depth conversion table through which the painted
// backdrop's linear depth codes become depth-buffer words.
class CD3DRenderer {
public:
    static constexpr int DRAW_LIST_SIZE = 100;
    static constexpr float DEPTH_TABLE_NEAR = 1000.0f;
    static constexpr float DEPTH_TABLE_FAR = 19000.0f;
    static constexpr uint32_t DEPTH_TABLE_SIZE = 65536;

    // Draws through the display's device into its render target, reading its
    // viewport values every frame (not owned).
    explicit CD3DRenderer(CD3DDisplay* display);
    // Draws through a device (not owned) into a render area of width x
    // height. The depth buffer, when given, is what the depth table is
    // measured from; the hardware identifier picks the formula instead.
    CD3DRenderer(platform::gfx::RenderDevice* device, uint32_t width, uint32_t height,
                 platform::gfx::Surface* depthBuffer = nullptr, uint32_t vendorId = 0, uint32_t deviceId = 0);
    ~CD3DRenderer();
    CD3DRenderer(const CD3DRenderer&) = delete;
    CD3DRenderer& operator=(const CD3DRenderer&) = delete;

    // Builds the depth table for near 1000 and far 19000; false when it
    // cannot be allocated or measured.
    bool Init();
    // The caches the draws take models and textures from (not owned).
    void SetModelCache(CModelCache* cache) { modelCache_ = cache; }
    void SetTextureManager(CTextureManager* textures) { textures_ = textures; }
    CModelCache* GetModelCache() const { return modelCache_; }
    CTextureManager* GetTextureManager() const { return textures_; }
    platform::gfx::RenderDevice* GetDevice() const { return device_; }

    // Draws one frame of the world as the camera sees it.
    void RenderFrame(CDrawnWorld* world, CCamera* camera);
    // Lights the painted backdrop of the world's level: every vertex of its
    // grid takes the world's ambient colour, then each point light of the
    // scene that is marked to light the backdrop adds its colour around its
    // screen position (the light's position through the world's screen
    // matrix).
    void LightBackdrop(CDrawnWorld* world);

    // Timed full-screen fades through the display; both block for the
    // duration (0 counts as 1 ms) and present every step. FadeDown shows the
    // back buffer's image rising from black to full brightness; FadeDownFront
    // shows the image on screen sinking to black, updating the sounds after
    // each step so their fades go on. True when the fade ran to its end;
    // false (logged) when there is no display or a surface step fails.
    bool FadeDown(uint32_t durationMs);
    bool FadeDownFront(uint32_t durationMs);

    // Debug overlays, drawn only while the game state's render-debug flag is
    // set. The path-node display shows each node of a list as the marker
    // model (magenta for the list's marked node, green otherwise) with a line
    // to each linked node. The marker display shows the markers near each
    // player character as spinning marker models (encounters red, path nodes
    // none, others blue), with trigger circles under encounter markers while
    // Alt is held and under dialogue markers while Control is held.
    void DrawPathNodes(const CPathNodeDisplay& list);
    void DrawMarkers(CDrawnWorld& world);
    // Turns of the marker display's models so far (radians).
    float GetMarkerSpin() const { return markerSpin_; }
    // Sets the particle render states and runs the installed particle pass.
    void DrawParticles();
    // Kind 0 sets the device's world matrix, 1 the view, 2 the projection;
    // any other kind does nothing.
    void SetTransform(int kind, const Matrix4& matrix);
    // The device's matrix of the same kinds (identity for other kinds).
    void GetTransform(int kind, Matrix4& matrix) const;

    // Entry i is the depth-buffer word for the view depth
    // near + i / 65535 x (far - near). Computed by formula on the one device
    // known to need it (and without a depth buffer to read), else measured
    // by drawing points and reading the depth buffer back.
    bool BuildDepthTable(float nearPlane, float farPlane);
    // Fills the table by the formula trunc((i / 65535 x (far - near) + near)
    // x 65535 / far).
    bool BuildDepthTableByFormula(float nearPlane, float farPlane);
    // Null until built.
    const uint16_t* GetDepthTable() const { return depthTable_.get(); }

    // The six passes over the world's visible things.
    void DrawScene(CDrawnWorld& world, CCamera& camera);
    // Inserts by key (the y of the position, plus 20000 for translucent
    // things, else plus 10000 for characters, creatures and equipment); a new
    // thing goes before equal keys. Nothing happens once count reaches 100.
    void InsertIntoDrawList(CDrawnThing* thing, int count);
    int GetDrawCount() const { return drawCount_; }
    CDrawnThing* GetDrawListEntry(int index) const { return drawList_[index]; }
    float GetDrawKey(int index) const { return drawKeys_[index]; }

    // Debug toggles, flipped by key chords during frames (Alt+M with the
    // render-debug keys on; Alt+G, Alt+W, Alt+Z always) on every frame the
    // keys are down; they keep their values for the whole run.
    bool IsNodeAndMarkerDisplayOn() const { return nodeAndMarkerDisplay_; }
    bool IsCollisionDisplayOn() const { return collisionDisplay_; }
    bool IsCollisionCandidatesOn() const { return collisionCandidates_; }
    bool IsCollisionDepthTestOn() const { return collisionDepthTest_; }

    // Keeping the world's picture (on unless switched off). A frame whose
    // world, signed by the device without drawing, would draw what the
    // last drawn frame's did, over a backdrop that writes every pixel of the
    // render target and its depth buffer, gets that frame's world colour and
    // depth back instead of drawing it again. The debug displays are always
    // drawn. Checking (for tests) draws such a frame all the same and
    // compares its pixels with the kept ones.
    void SetKeepsWorldPicture(bool keeps) { keepsWorld_ = keeps; }
    void SetChecksKeptWorld(bool checks) { checksKeptWorld_ = checks; }
    // Frames whose world signed as the kept picture (put back, or checked).
    int GetWorldFramesKept() const { return worldFramesKept_; }
    // Checked frames whose drawing differed from the kept picture.
    int GetKeptWorldMismatches() const { return keptWorldMismatches_; }

    // The model drawing the thing's draw operations call back into.
    void DrawModelOpaque(CDrawnThing& thing);
    void DrawModelOccluded(CDrawnThing& thing);
    // Vertex colours of the thing's model from the lights (ambient, and for
    // lighting mode 1 point and directional lights), times its brightness.
    void LightThingModel(CDrawnThing& thing, const NodeListElement* lights);
    // The texture of the things' blob shadows, "shadow02.ink", asked of the
    // texture manager on first use and kept; -1 when it cannot be had.
    int GetBlobShadowTexture();

private:
    // Takes the device, size, depth buffer and hardware identifier from the
    // display, which may have been opened since the last call.
    void BindDisplay();
    bool MeasureDepthTable(float nearPlane, float farPlane);
    bool Fade(uint32_t durationMs, bool fromFront);
    void BuildDrawList(CDrawnWorld& world);
    // The key chords of the debug toggles, read once a frame.
    void ReadDebugToggles();
    bool DebugDisplaysOn() const;
    // The world's part of the frame: backdrop, things, debug displays,
    // particles. True when the backdrop wrote every pixel of the target and
    // its depth before the rest.
    bool DrawWorld(CDrawnWorld& world, CCamera& camera, const Matrix4& view, const Matrix4& projection);
    // The world's part drawn, or the kept picture put back in its place.
    void DrawOrKeepWorld(CDrawnWorld& world, CCamera& camera, const Matrix4& view, const Matrix4& projection);

    CD3DDisplay* display_ = nullptr;
    platform::gfx::RenderDevice* device_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    platform::gfx::Surface* depthBuffer_ = nullptr;
    uint32_t vendorId_ = 0;
    uint32_t deviceId_ = 0;
    CModelCache* modelCache_ = nullptr;
    CTextureManager* textures_ = nullptr;
    std::unique_ptr<uint16_t[]> depthTable_;
    CDrawnThing* drawList_[DRAW_LIST_SIZE] = {};
    float drawKeys_[DRAW_LIST_SIZE] = {};
    int drawCount_ = 0;
    bool nodeAndMarkerDisplay_ = false;
    // The overlays' marker model and circle texture, each asked for once on
    // first use (NOT_LOADED until then; 0 and -1 mean the load failed) and
    // kept, and the marker models' spin.
    static constexpr int32_t NOT_LOADED = -2;
    int32_t pathNodeModelId_ = NOT_LOADED;
    int32_t markerModelId_ = NOT_LOADED;
    int circleTextureId_ = NOT_LOADED;
    int blobShadowTextureId_ = NOT_LOADED;
    float markerSpin_ = 0.0f;
    bool collisionDisplay_ = false;
    bool collisionCandidates_ = false;
    bool collisionDepthTest_ = false;
    bool keepsWorld_ = true;
    bool checksKeptWorld_ = false;
    KeptWorldPicture keptWorld_;
    int worldFramesKept_ = 0;
    int keptWorldMismatches_ = 0;
};

// Every vertex of the thing's model gets the colour's red, green and blue
// with the thing's alpha.
void SetThingModelColour(CD3DRenderer& renderer, CDrawnThing& thing, uint32_t colour);
// The model's normals follow the thing's placement.
void UpdateThingModelNormals(CD3DRenderer& renderer, CDrawnThing& thing);
