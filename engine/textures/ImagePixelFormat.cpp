/*
 * Defines the constant pixel layouts shared by images, textures and surfaces, each a plain record
 * whose id equals its place in the list.
 */
#include "engine/textures/ImagePixelFormat.h"

// Fields: id, bits, masks X A R G B, shifts X A R G B.
const ImagePixelFormat gX16PixelFormat{0, 16, 0xFFFF, 0, 0, 0, 0, 0, 16, 16, 16, 16};
const ImagePixelFormat g1555PixelFormat{1, 16, 0, 0x8000, 0x7C00, 0x03E0, 0x001F, 16, 15, 10, 5, 0};
// A mask moved right by its shift gives the channel's highest value: green 0x07E0 >> 5 is 63.
const ImagePixelFormat g565PixelFormat{2, 16, 0, 0, 0xF800, 0x07E0, 0x001F, 16, 16, 11, 5, 0};
const ImagePixelFormat g4444PixelFormat{3, 16, 0, 0xF000, 0x0F00, 0x00F0, 0x000F, 16, 12, 8, 4, 0};
const ImagePixelFormat gX24PixelFormat{4, 24, 0xFFFFFF, 0, 0, 0, 0, 0, 24, 24, 24, 24};
const ImagePixelFormat g888PixelFormat{5, 24, 0, 0, 0xFF0000, 0x00FF00, 0x0000FF, 24, 24, 16, 8, 0};
const ImagePixelFormat gX32PixelFormat{6, 32, 0xFFFFFFFF, 0, 0, 0, 0, 0, 32, 32, 32, 32};
const ImagePixelFormat g8888PixelFormat{7, 32, 0, 0xFF000000, 0xFF0000, 0x00FF00, 0x0000FF, 32, 24, 16, 8, 0};
