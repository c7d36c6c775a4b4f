#pragma once

struct NodeListElement;
class CLight;

// Light types of the scene's lights as the skins read them.
inline constexpr int SKIN_LIGHT_DIRECTIONAL = 0;
inline constexpr int SKIN_LIGHT_POINT = 1;
inline constexpr int SKIN_LIGHT_AMBIENT = 2;

// The light held by a light-list element; null for any other node.
CLight* AsSkinLight(const NodeListElement* element);

// How much of a point light reaches a point: 1 - distance / range (at most
// 1), with the unit direction from the light toward the point. A light with
// no range, or one exactly at the point (no direction), reaches nothing (0).
float PointLightFalloff(const float point[3], const float lightPosition[3], float range, float direction[3]);

// The value clamped to 0..1.
float ClampedUnit(float value);
