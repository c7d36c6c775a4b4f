#pragma once

#include <cstdint>
#include <functional>

#include "core/math/ColorValue.h"
#include "core/math/Vector3.h"

class CBackdropTiles;
class CD3DRenderer;
class CDrawnThing;
class CPathNodeDisplay;
class Matrix4;
struct NodeListElement;
namespace platform::gfx {
class RenderDevice;
}

// A level marker as the marker display shows it: where it stands, what
// kind it is and its trigger radius.
struct sDebugMarker {
    enum class Kind { PathNode, Encounter, Dialogue, Other };
    Vector3 position;
    Kind kind = Kind::Other;
    uint32_t radius = 0;
};

// What the renderer's frame asks of the world it draws: its painted
// backdrop and lights, its things in registry order, the destination
// markers of its group, and what the debug displays show. The world
// implements it; the renderer only calls it.
class CDrawnWorld {
public:
    virtual ~CDrawnWorld();

    // The level's world-map data exists: without it no frame is drawn.
    virtual bool HasWorldMapData() const = 0;
    // The tile streamer of the level's world-map data; null without one.
    virtual CBackdropTiles* GetMapBackdrop() const = 0;
    // The level's backdrop flag: the painted backdrop is drawn.
    virtual bool ShowsBackdrop() const = 0;
    // The light the painted backdrop takes, and the world-point-to-pixel
    // matrix of the frame by which the point lights find their place on it.
    virtual ColorValue GetBackdropLight() const = 0;
    virtual const Matrix4& GetScreenMatrix() const = 0;
    // The head of the level scene's light list, or null without a scene.
    virtual const NodeListElement* GetLightList() const = 0;

    // The first thing of the registry, null when there is none; the rest
    // follow through CDrawnThing::GetNextDrawnThing.
    virtual CDrawnThing* GetFirstDrawnThing() = 0;
    // After a figure's ring: a player character that leads (or walks alone)
    // shows the pulsing marker at its path's destination, brighter as it
    // comes closer. Nothing for other things.
    virtual void DrawDestinationMarker(CD3DRenderer& renderer, CDrawnThing& thing) = 0;

    // The level's path-node lists (index 0 or 1); null otherwise.
    virtual const CPathNodeDisplay* GetPathNodeDisplay(int index) const = 0;
    // Hands every marker near each player character to the visitor, the
    // characters in registry order; nothing without a marker manager.
    virtual void VisitDebugMarkers(const std::function<void(const sDebugMarker&)>& visit) = 0;
    // The level has a collision map, and its debug drawing: the candidates
    // of its last query, or its whole geometry (nothing without the map).
    virtual bool HasCollisionMap() const = 0;
    virtual void DrawCollisionDebug(platform::gfx::RenderDevice& device, bool candidates, bool depthTest) = 0;
};
