#pragma once

class CD3DRenderer;
class CLight;

// What the screens that draw live figures themselves (the roster, the
// creation's figure page and the figure view of the sheet and the trade
// window) take alike: the display's renderer and the grey their lights
// shine in. The display's 3D device is ScreenQuadDevice(). Game thread only.

// The display's renderer, null without one.
CD3DRenderer* FigureRenderer();
// The light shines grey at the level (0 to 1); nothing without a light.
void SetGreyLight(CLight* light, float level);
